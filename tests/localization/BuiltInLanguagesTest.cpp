/*
 * Compares the compiled-in language table with the .plist files in the folder
 * VEREVU_LANGUAGES_DIR. The first test checks the number of entries, some fixed places in the menu
 * order and that no code repeats. The second decodes each entry and expects the exact bytes of the
 * file named after its code, so a changed language file fails here until the table is brought in
 * line with it.
 */
#include "localization/BuiltInLanguages.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

std::string readLanguageFile(const std::string& code)
{
    // Binary mode keeps line ends as stored, since the result is compared byte for byte. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(std::string(VEREVU_LANGUAGES_DIR) + "/" + code + ".plist", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t languageFileCount()
{
    std::size_t count = 0;
    // The iterator does not enter subfolders.
    for (const auto& file : std::filesystem::directory_iterator(VEREVU_LANGUAGES_DIR))
        count += file.path().extension() == ".plist" ? 1 : 0;
    return count;
}

std::string menuText(const BuiltInLanguage& language)
{
    return std::string(language.name) + " (" + language.englishName + ")";
}

} // namespace

TEST(BuiltInLanguages, TableHoldsTheLanguagesInMenuOrder)
{
    // One entry for each language file.
    ASSERT_EQ(builtInLanguageCount(), languageFileCount());
    const BuiltInLanguage* table = builtInLanguages();
    EXPECT_STREQ(table[0].code, "en");
    EXPECT_EQ(menuText(table[0]), "English (English)");
    EXPECT_STREQ(table[6].code, "esm");
    EXPECT_EQ(menuText(table[6]), "Español - Mexico (Spanish - Mexico)");
    EXPECT_STREQ(table[15].code, "pt");
    EXPECT_EQ(menuText(table[15]), "Português (Portuguese/Zodadaian)");
    EXPECT_STREQ(table[33].code, "zh");
    EXPECT_EQ(menuText(table[33]), "中文(简体) (Chinese Simplified)");
    EXPECT_STREQ(table[34].code, "zht");
    EXPECT_EQ(menuText(table[34]), "中文(繁體) (Chinese Traditional)");

    std::set<std::string> codes;
    // insert reports false in second when the code is already in the set.
    for (std::size_t i = 0; i < builtInLanguageCount(); ++i)
        EXPECT_TRUE(codes.insert(table[i].code).second) << "repeated code " << table[i].code;
}

TEST(BuiltInLanguages, DataIsTheBase64OfEachLanguageFile)
{
    for (std::size_t i = 0; i < builtInLanguageCount(); ++i) {
        const BuiltInLanguage& language = builtInLanguages()[i];
        SCOPED_TRACE(language.code);
        const QByteArray encoded(language.base64Data);
        ASSERT_EQ(encoded.size() % 4, 0) << "Base64 must be padded";
        ASSERT_FALSE(encoded.contains('\n'));
        // Without the abort option Qt skips characters outside the Base64 alphabet, and damaged
        // data could still decode.
        auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
        ASSERT_TRUE(decoded) << "not standard Base64";
        const std::string bytes = decoded.decoded.toStdString();
        EXPECT_EQ(bytes, readLanguageFile(language.code));
        EXPECT_NE(bytes.find("<key>Code</key>\n<string>" + std::string(language.code) + "</string>\n"),
                  std::string::npos);
    }
}
