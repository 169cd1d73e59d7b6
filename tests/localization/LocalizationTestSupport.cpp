/*
 * Takes Base64 text through a temporary file into a property-list tree, and flattens such a tree
 * into its strings by recursion.
 */
#include "LocalizationTestSupport.h"

#include "TestSupport.h"
#include "plist/plist.h"
#include "plist/plistDict.h"

#include <QByteArray>

namespace localizationtest {

Localization::Node readLanguage(const LanguageEntry& entry, const std::filesystem::path& folder)
{
    // Without the abort option Qt skips invalid characters, so damaged data would still decode to
    // something rather than give a null tree.
    const auto decoded = QByteArray::fromBase64Encoding(entry.DATA, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return nullptr;
    const std::filesystem::path file = folder / "decoded.plist";
    testsupport::writeFile(file, decoded.decoded.toStdString());
    plist data(file);
    std::filesystem::remove(file);
    return data.root;
}

std::vector<std::string> textsOf(const Localization::Node& tree)
{
    std::vector<std::string> texts;
    if (!tree || tree->count() == 0)
        return texts;
    // The walk moves the tree's own cursor, so a caller's position in it is lost.
    for (tree->MoveFirst(); !tree->eof; tree->MoveNext()) {
        const std::string key = tree->CurrentKey();
        const std::string type = tree->GetType(key);
        // Nested strings take their container's place: "x", ["y", "z"], "w" gives x, y, z, w.
        // Other types are dropped.
        if (type == "dict" || type == "array") {
            for (std::string& text : textsOf(tree->child(key)))
                texts.push_back(std::move(text));
        } else if (type == "string") {
            texts.push_back(tree->GetString(key));
        }
    }
    return texts;
}

} // namespace localizationtest
