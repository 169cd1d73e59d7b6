// The language table, loading a language over English and the text lookup,
// with a data folder in a temporary folder.
#include "LocalizationTestSupport.h"
#include "TestSupport.h"

#include "localization/BuiltInLanguages.h"
#include "localization/LanguageDataTable.h"
#include "localization/Localization.h"
#include "platform/text/QtTranslation.h"
#include "platform/windows/Dialogs.h"
#include "plist/plistDict.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <map>
#include <set>

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

// The tests share their name with the class they test: they live in this
// namespace, where the fixture's name comes first.
namespace localizationtest {

namespace {

// The texts of the language menu's items, one per entry in table order.
QStringList menuTextsOf(const LanguageDataTable& table)
{
    QStringList texts;
    for (const LanguageDataTable::Item& item : table)
        texts << item.entry.menuText();
    return texts;
}

// The interface keys the program shows; every language must have them.
const char* const kReadKeys[] = {
    "kOk", "kOnlineUpdateError", "kOnlineUpdateNotSaved", "kOnlineUpdateNotSavedDiskFull", "kMatchDetailsViewTitle", "kMatchesViewTitle",
    "kMatchesbyDate", "kMatchesbyStage", "kGroupsViewTitle", "kGroupsViewMP", "kGroupsViewMW", "kGroupsViewMD",
    "kGroupsViewML", "kGroupsViewGF", "kGroupsViewGA", "kGroupsViewPT", "kStage2ViewTitle", "kOptionsViewTitle",
    "kOptionsViewLanguageLabel", "kOptionsViewUpdateOnStartLabel", "kOptionsViewUpdateOnStartText",
    "kOptionsViewRestoreLastTabLabel", "kOptionsViewRestoreLastTabText", "kOptionsViewTimezoneConversionLabel",
    "kOptionsViewTimezoneConversionText", "kOptionsViewResetDataLabel", "kOptionsViewResetDataTitle",
    "kOptionsViewResetDataMessage", "kScorersPaneTitle", "kFormationsPaneTitle", "kEventsPaneTitle",
    "kStatsPaneTitle", "kCoachLabel", "kDataNotYetAvailable", "kEventTxt_T1S", "kEventTxt_T1E", "kEventTxt_T2S",
    "kEventTxt_T2E", "kEventTxt_TE1S", "kEventTxt_TE1E", "kEventTxt_TE2S", "kEventTxt_TE2E", "kEventTxt_TEPS",
    "kEventTxt_TEPE", "kEventTxt_TME", "kStatGoals", "kStatPenalty", "kStatPenaltyStage", "kStatAutoGoals",
    "kStatShots", "kStatCornersKiks", "kStatFreeKiks", "kStatChanges", "kStatOffSides", "kStatFoulsCommitted",
    "kStatFoulsSuffered", "kStatYellows", "kStatYellowsReds", "kStatReds", "kStatPossession",
};

// Languages whose UIStrings lack the two keys that begin with kOptionsViewClassicApperance. They
// have 80 keys where the others have 82.
const std::set<std::string> kWithoutClassicKeys = {"da", "nb", "vi", "bg", "he", "zh", "zht"};

// Gives each test its own unloaded localization object, its own temporary folders and a record of
// the message boxes asked for. Inside this namespace the plain name means the fixture, so the
// class under test has to be written with a leading ::.
class Localization : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any load. The tests with unknown codes expect to end in this language.
        languages.defaultLanguageID = QStringLiteral("en");
        // Collects message texts so that a test can demand that a load reported nothing.
        platform::setMessageBoxObserver([this](const QString& text) { messages << text; });
    }

    // The observer captures this fixture, which is destroyed after the test. Left installed, it
    // would write into a dead object at the next message.
    void TearDown() override { platform::setMessageBoxObserver(nullptr); }

    // Always the path in the data folder, even after a test has pointed transientFile elsewhere.
    fs::path languageFile() const { return dataFolder / "language.xml"; }

    // A load through the transient file of the data folder.
    void load(const QString& code) { languages.loadLocalizationData(code, transientFile); }

    // Builds the table on first use, so a test may call this, or expectedLanguage, before any
    // load. The reference points into the table and is valid as long as the table keeps that
    // entry.
    const LanguageEntry& entry(const QString& code)
    {
        if (!languages.LanguageDataDict)
            languages.setLocalizationData();
        const LanguageEntry* found = languages.LanguageDataDict->find(code);
        // An exception is used because a function that returns a value cannot use the ASSERT
        // macros. GoogleTest reports it as a failure of the running test.
        if (!found)
            throw std::runtime_error("no language " + code.toStdString());
        return *found;
    }

    ::Localization::Node expectedLanguage(const QString& code) { return readLanguage(entry(code), scratch.path()); }

    // The five trees of the language loaded, in kTreeKeys order.
    std::vector<::Localization::Node> loadedTrees() const
    {
        // expectTreesOf pairs these with kTreeKeys by index. Changing the order in one place alone
        // would compare, for example, the teams with the stages.
        return {languages.language, languages.uiStrings, languages.teams, languages.stages, languages.locations};
    }

    // Whether the five loaded trees hold exactly the data of a language.
    void expectTreesOf(const QString& code)
    {
        // The expected data is read afresh from the table entry, apart from the trees that the
        // load produced. A failed ASSERT in here leaves this helper but not the calling test,
        // which goes on with its next line.
        SCOPED_TRACE("trees of " + code.toStdString());
        const ::Localization::Node expected = expectedLanguage(code);
        ASSERT_TRUE(expected);
        const auto trees = loadedTrees();
        for (size_t i = 0; i < trees.size(); ++i) {
            ASSERT_TRUE(trees[i]) << kTreeKeys[i];
            // Two empty trees would also compare equal, so each must hold something.
            EXPECT_GT(trees[i]->count(), 0) << kTreeKeys[i];
            // Comparing the written text covers nested values and the order of keys in one step,
            // and a failure prints both trees.
            EXPECT_EQ(trees[i]->WriteText(0), expected->child(kTreeKeys[i])->WriteText(0)) << kTreeKeys[i];
        }
    }

    // Must be declared before transientFile, whose initializer calls languageFile() and so reads
    // this member. Members are initialized in the order of declaration.
    TempFolder dataFolder;
    // Used when the expected data is read, so that this never creates or removes anything in the
    // data folder under test.
    TempFolder scratch;
    // The path that load() passes on. A test may change it to try places where no file can be
    // written.
    fs::path transientFile = languageFile();
    ::Localization languages;
    QStringList messages;
};

} // namespace

TEST_F(Localization, TableHoldsEveryBuiltInLanguageInMenuOrder)
{
    languages.setLocalizationData();
    ASSERT_TRUE(languages.LanguageDataDict);
    const LanguageDataTable& table = *languages.LanguageDataDict;
    ASSERT_EQ(table.count(), int(builtInLanguageCount()));
    // The table must keep the order of the built-in list, because the menu is made by walking it
    // from first to last.
    for (int i = 0; i < table.count(); ++i) {
        const BuiltInLanguage& builtIn = builtInLanguages()[i];
        EXPECT_EQ(table.keyAt(i), QString::fromLatin1(builtIn.code));
        EXPECT_EQ(table.valueAt(i).DATA, QByteArray(builtIn.base64Data)) << builtIn.code;
    }

    const QStringList menu = menuTextsOf(table);
    ASSERT_EQ(menu.size(), table.count());
    EXPECT_EQ(menu.first(), QStringLiteral("English (English)"));
    EXPECT_EQ(menu.last(), QStringLiteral("中文(繁體) (Chinese Traditional)"));
    EXPECT_EQ(menu.at(6), QStringLiteral("Español - Mexico (Spanish - Mexico)"));
    EXPECT_EQ(menu.at(15), QStringLiteral("Português (Portuguese/Zodadaian)"));
    EXPECT_EQ(menu.at(33), QStringLiteral("中文(简体) (Chinese Simplified)"));
    EXPECT_EQ(table.keyAt(15), QStringLiteral("pt"));
    // The menu's texts are NFC, as the language names are stored.
    for (const QString& text : menu)
        EXPECT_EQ(text, text.normalized(QString::NormalizationForm_C)) << text.toStdString();
}

// Each language brings Qt's catalogues of its own texts where Debian ships
// them (qt6-translations-l10n): the locale's, else its language's, of Qt's
// base texts (else Qt's older catalogue of all its texts) and of the web
// engine's; English and the languages Qt has no catalogue for bring none.
TEST_F(Localization, EachLanguageBringsQtsTranslationOfItsLocale)
{
    // Language code -> Qt's files.
    const std::map<QString, QStringList> translated {
        {"ar", {"qtbase_ar"}}, {"bg", {"qtbase_bg"}}, {"cs", {"qtbase_cs"}},
        {"da", {"qtbase_da"}}, {"de", {"qtbase_de", "qtwebengine_de"}}, {"es", {"qtbase_es", "qtwebengine_es"}},
        {"esa", {"qtbase_es", "qtwebengine_es"}}, {"esm", {"qtbase_es", "qtwebengine_es"}}, {"fa", {"qtbase_fa"}},
        {"fi", {"qtbase_fi"}}, {"fr", {"qtbase_fr"}}, {"he", {"qtbase_he"}},
        {"hr", {"qtbase_hr"}}, {"hu", {"qtbase_hu"}}, {"it", {"qtbase_it"}},
        {"nl", {"qtbase_nl"}}, {"pl", {"qtbase_pl", "qtwebengine_pl"}}, {"pt", {"qtbase_pt_BR"}},
        {"ru", {"qtbase_ru", "qtwebengine_ru"}}, {"sk", {"qtbase_sk"}}, {"sl", {"qt_sl"}},
        {"sv", {"qt_sv"}}, {"tr", {"qtbase_tr"}}, {"uk", {"qtbase_uk", "qtwebengine_uk"}},
        {"zh", {"qtbase_zh_CN", "qtwebengine_zh_CN"}}, {"zht", {"qtbase_zh_TW"}},
    };
    // The loop below needs the table before the first load would have built it.
    languages.setLocalizationData();
    // The loop walks the table while load() runs inside it. That works because loading does not
    // rebuild a table that exists, which TheTableIsBuiltOnceForEveryLoad checks.
    for (const auto& [code, entry] : *languages.LanguageDataDict) {
        SCOPED_TRACE(code.toStdString());
        load(code);
        ASSERT_EQ(languages.currentLanguageID, code);
        QStringList files;
        // The call takes the locale set by the load, not the language code, and returns the
        // catalogue files it uses. The base name drops folder and suffix: a path ending in
        // qtbase_pt_BR.qm becomes qtbase_pt_BR.
        for (const QString& file : platform::useQtTranslation(languages.currentLanguageLocale))
            files << QFileInfo(file).completeBaseName();
        const auto expected = translated.find(code);
        if (expected == translated.end()) {
            EXPECT_EQ(files, QStringList());
            // translate returns the source text when no catalogue has it. Nothing is reset between
            // the languages, so a catalogue left installed by a former one would show up here.
            EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
        } else {
            EXPECT_EQ(files, expected->second);
            EXPECT_NE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
        }
    }
    // Translations apply to the whole process, so the test ends by going back to English for
    // whatever runs next.
    EXPECT_EQ(platform::useQtTranslation(QStringLiteral("en")), QStringList());
}

TEST_F(Localization, TableFindsCodesWithoutRegardToCase)
{
    LanguageDataTable table;
    table.insert(QStringLiteral("en"), {QStringLiteral("English"), QStringLiteral("English"), "QQ==", {}});
    table.insert(QStringLiteral("esm"), {QStringLiteral("Español - Mexico"), QStringLiteral("Spanish - Mexico"), {}, {}});
    // Inserting a code that differs only in case replaces the value but keeps the first spelling
    // and its place. The count stays 2, the key stays en and the name becomes Anglais.
    table.insert(QStringLiteral("EN"), {QStringLiteral("Anglais"), QStringLiteral("English"), {}, {}});
    ASSERT_EQ(table.count(), 2);
    EXPECT_EQ(table.keyAt(0), QStringLiteral("en"));
    EXPECT_EQ(table.valueAt(0).NAME, QStringLiteral("Anglais"));
    // key answers the spelling stored in the table, not the one asked for.
    EXPECT_EQ(table.key(QStringLiteral("ESM")), QStringLiteral("esm"));
    EXPECT_TRUE(table.contains(QStringLiteral("Esm")));
    // Case is the only difference that is forgiven. The code es must not match esm as a prefix,
    // and the trailing space in the last one is not trimmed.
    for (const char* missing : {"", "es", "esmx", "en "})
        EXPECT_FALSE(table.contains(QString::fromLatin1(missing))) << '"' << missing << '"';
    EXPECT_EQ(menuTextsOf(table), QStringList({QStringLiteral("Anglais (English)"),
                                              QStringLiteral("Español - Mexico (Spanish - Mexico)")}));
}

TEST_F(Localization, EveryLanguageDecodesToCompleteLanguageData)
{
    // This call also builds the table, through entry(). The loop below dereferences
    // LanguageDataDict and depends on it having been made here.
    const ::Localization::Node english = expectedLanguage(QStringLiteral("en"));
    ASSERT_TRUE(english);
    const ::Localization::Node englishStrings = english->child("UIStrings");
    ASSERT_EQ(englishStrings->count(), 82);

    for (const auto& [code, entry] : *languages.LanguageDataDict) {
        SCOPED_TRACE(code.toStdString());
        const ::Localization::Node root = readLanguage(entry, scratch.path());
        ASSERT_TRUE(root);
        for (const char* key : kTreeKeys)
            EXPECT_EQ(root->GetType(key), "dict") << key;
        // The code inside the data must agree with the key under which the table lists it.
        EXPECT_EQ(root->child("Language")->GetString("Code"), code.toStdString());
        EXPECT_EQ(root->child("Teams")->count(), 32);
        EXPECT_EQ(root->child("Stages")->count(), 13);
        const ::Localization::Node locations = root->child("Locations");
        ASSERT_EQ(locations->count(), 12);
        // Walking a node moves a cursor kept in the node itself: MoveFirst starts it, MoveNext
        // advances it and eof ends the loop. CurrentKey is therefore valid only inside the loop.
        for (locations->MoveFirst(); !locations->eof; locations->MoveNext()) {
            const ::Localization::Node venue = locations->child(locations->CurrentKey());
            ASSERT_TRUE(venue);
            EXPECT_FALSE(venue->GetString("Stadium").empty()) << locations->CurrentKey();
            EXPECT_FALSE(venue->GetString("City").empty()) << locations->CurrentKey();
        }

        // The English keys in the English order; seven languages lack the two
        // classic-appearance keys.
        const bool withoutClassic = kWithoutClassicKeys.count(code.toStdString()) > 0;
        const ::Localization::Node strings = root->child("UIStrings");
        EXPECT_EQ(strings->count(), withoutClassic ? 80 : 82);
        std::vector<std::string> expectedKeys;
        // englishStrings is shared by all rounds of the outer loop, so its cursor has to be put
        // back to the start for each language.
        for (englishStrings->MoveFirst(); !englishStrings->eof; englishStrings->MoveNext()) {
            const std::string key = englishStrings->CurrentKey();
            // rfind with position 0 can match only at the start, which makes this a test for the
            // prefix.
            if (!withoutClassic || key.rfind("kOptionsViewClassicApperance", 0) != 0)
                expectedKeys.push_back(key);
        }
        std::vector<std::string> keys;
        for (strings->MoveFirst(); !strings->eof; strings->MoveNext())
            keys.push_back(strings->CurrentKey());
        // Comparing the lists checks both the names and their order. A missing, extra or moved key
        // fails even where the count above is right.
        EXPECT_EQ(keys, expectedKeys);

        for (const char* key : kReadKeys) {
            ASSERT_TRUE(strings->Exists(key)) << key;
            // A text made only of spaces counts as missing too.
            EXPECT_FALSE(QString::fromStdString(strings->GetString(key)).trimmed().isEmpty()) << key;
        }
    }
}

TEST_F(Localization, LoadingEnglishRunsOnePassAndRemovesTheTransientFile)
{
    load(QStringLiteral("en"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(languages.currentLanguageID, QStringLiteral("en"));
    EXPECT_EQ(languages.currentLanguageLabel, QStringLiteral("Language"));
    EXPECT_FALSE(languages.currentLanguageCredits.isEmpty());
    // The load goes through a file in the data folder, which must be gone when it returns.
    EXPECT_FALSE(fs::exists(languageFile()));
    expectTreesOf(QStringLiteral("en"));

    EXPECT_EQ(languages.getLocalizedString(QStringLiteral("kGroupsViewTitle")), QStringLiteral("Groups"));
    EXPECT_EQ(languages.getLocalizedString(QStringLiteral("kOptionsViewResetDataMessage")),
              QStringLiteral("Are you sure that you want to reset all data?"));
    // Lookup ignores the case of the key.
    EXPECT_EQ(languages.getLocalizedString(QStringLiteral("kgroupsviewtitle")), QStringLiteral("Groups"));
    EXPECT_EQ(languages.teams->GetString("CIV"), "Côte d'Ivoire");
    EXPECT_EQ(languages.stages->GetString("R_4"), "Quarter-finals");
}

TEST_F(Localization, EveryLanguageLoadsOverEnglishAndReplacesAllFiveTrees)
{
    languages.setLocalizationData();
    for (const auto& [code, entry] : *languages.LanguageDataDict) {
        SCOPED_TRACE(code.toStdString());
        // Emptied for each language, so that a message is reported under the one that caused it.
        messages.clear();
        load(code);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_EQ(languages.currentLanguageID, code);
        EXPECT_FALSE(fs::exists(languageFile()));
        expectTreesOf(code);
        const ::Localization::Node expected = expectedLanguage(code);
        // The label and the credits are copies taken from two different trees, the interface
        // strings and the language description. Both must follow every switch.
        EXPECT_EQ(languages.currentLanguageLabel.toStdString(), expected->child("UIStrings")->GetString("kOptionsViewLanguageLabel"));
        EXPECT_EQ(languages.currentLanguageCredits.toStdString(), expected->child("Language")->GetString("Credits"));
        EXPECT_EQ(languages.getLocalizedString(QStringLiteral("kGroupsViewTitle")).toStdString(),
                  expected->child("UIStrings")->GetString("kGroupsViewTitle"));
    }
    // The last language of the table, Chinese Traditional, is still loaded here. Its title must
    // differ from the English one, which rules out that the loop compared English with English.
    EXPECT_NE(languages.getLocalizedString(QStringLiteral("kGroupsViewTitle")), QStringLiteral("Groups"));

    // The files store an apostrophe as an entity; the lookup answers the text.
    load(QStringLiteral("fr"));
    EXPECT_EQ(languages.getLocalizedString(QStringLiteral("kHomeViewCounterToStart")),
              QStringLiteral("Coup d'envoi dans"));
}

TEST_F(Localization, SwitchingLanguagesLeavesNothingOfTheFormerOne)
{
    // The pairs go both ways between two languages, between the two Chinese forms, and back to
    // English. Since each load passes over English, the last pair ends on the base itself.
    const std::pair<const char*, const char*> switches[] = {{"fr", "de"}, {"de", "fr"}, {"zh", "zht"}, {"it", "en"}};
    for (const auto& [from, to] : switches) {
        SCOPED_TRACE(std::string(from) + " -> " + to);
        load(QString::fromLatin1(from));
        ASSERT_EQ(languages.currentLanguageID, QString::fromLatin1(from));
        load(QString::fromLatin1(to));
        EXPECT_EQ(languages.currentLanguageID, QString::fromLatin1(to));
        expectTreesOf(QString::fromLatin1(to));

        // No text that only the former language has remains in any tree.
        const ::Localization::Node former = expectedLanguage(QString::fromLatin1(from));
        const ::Localization::Node current = expectedLanguage(QString::fromLatin1(to));
        // The texts of all five trees go into one set, so a text that merely stands under another
        // key in the new language is not taken for a leftover.
        std::set<std::string> currentTexts;
        for (const char* key : kTreeKeys)
            for (const std::string& text : textsOf(current->child(key)))
                currentTexts.insert(text);
        std::set<std::string> loadedTexts;
        for (const ::Localization::Node& tree : loadedTrees())
            for (const std::string& text : textsOf(tree))
                loadedTexts.insert(text);
        for (const char* key : kTreeKeys) {
            for (const std::string& text : textsOf(former->child(key))) {
                // Texts that both languages share, such as a name spelled alike, are rightly
                // present and say nothing about leftovers.
                if (!currentTexts.count(text)) {
                    EXPECT_FALSE(loadedTexts.count(text)) << key << ": " << text;
                }
            }
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(Localization, CodesTheTableLacksLoadEnglishWithoutAMessage)
{
    // Besides an unknown and an empty code, these are near misses: a code with a trailing space,
    // the first letter of one, and a language name in place of a code.
    for (const char* code : {"xx", "", "de ", "d", "english"}) {
        SCOPED_TRACE('"' + std::string(code) + '"');
        // German is loaded first in each round, so that finding English afterwards proves the
        // second load replaced it and did not just leave the earlier state.
        load(QStringLiteral("de"));
        ASSERT_EQ(languages.currentLanguageID, QStringLiteral("de"));
        load(QString::fromLatin1(code));
        EXPECT_EQ(languages.currentLanguageID, QStringLiteral("en"));
        expectTreesOf(QStringLiteral("en"));
        EXPECT_FALSE(fs::exists(languageFile()));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(Localization, CodesInAnotherCaseLoadTheirLanguageUnderTheTablesCode)
{
    load(QStringLiteral("DE"));
    // The identifier takes the spelling of the table, whatever spelling was asked for.
    EXPECT_EQ(languages.currentLanguageID, QStringLiteral("de"));
    expectTreesOf(QStringLiteral("de"));
    load(QStringLiteral("En"));
    EXPECT_EQ(languages.currentLanguageID, QStringLiteral("en"));
    expectTreesOf(QStringLiteral("en"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(Localization, LookupAnswersTheKeyForTextsTheLanguageLacks)
{
    const QString classic = QStringLiteral("kOptionsViewClassicApperanceLabel");
    const QString unknown = QStringLiteral("kNoSuchText");
    // Nothing is loaded yet, and the lookup already answers with the key instead of failing. An
    // empty key gives an empty text.
    EXPECT_EQ(languages.getLocalizedString(QStringLiteral("kGroupsViewTitle")), QStringLiteral("kGroupsViewTitle"));
    EXPECT_EQ(languages.getLocalizedString(QString()), QString());

    load(QStringLiteral("de"));
    // German has this text, so the answer must differ from the key. This makes sure that the same
    // key coming back for Danish below is due to Danish and not to a misspelt key.
    EXPECT_NE(languages.getLocalizedString(classic), classic);
    EXPECT_EQ(languages.getLocalizedString(unknown), unknown);

    // Danish lacks the key; the English text is not taken instead.
    load(QStringLiteral("da"));
    EXPECT_EQ(languages.getLocalizedString(classic), classic);
    EXPECT_EQ(languages.getLocalizedString(unknown), unknown);
    // Asking does not add the key to the language.
    EXPECT_FALSE(languages.uiStrings->Exists(classic.toStdString()));
    EXPECT_FALSE(languages.uiStrings->Exists(unknown.toStdString()));
}

TEST_F(Localization, TheTableIsBuiltOnceForEveryLoad)
{
    load(QStringLiteral("de"));
    // Holding a second reference keeps the first table alive. A rebuilt one could then not take
    // the same address, so comparing the pointers below is conclusive.
    const std::shared_ptr<LanguageDataTable> table = languages.LanguageDataDict;
    ASSERT_TRUE(table);
    // Kept as an address without a type, so that the check below compares where the data lies and
    // not what it says.
    const void* germanData = table->find(QStringLiteral("de"))->DATA.constData();
    load(QStringLiteral("fr"));
    load(QStringLiteral("en"));
    EXPECT_EQ(languages.LanguageDataDict, table);
    EXPECT_EQ(languages.LanguageDataDict->count(), int(builtInLanguageCount()));
    // The entries refer to the built-in Base64 text rather than copying it.
    EXPECT_EQ(germanData, static_cast<const void*>(builtInLanguages()[4].base64Data));
}

TEST_F(Localization, WhereTheDataFolderTakesNoFileTheLanguageIsReadFromMemory)
{
    // An ordinary file under a folder-like name. No file can be created beneath it, so writing the
    // transient file there has to fail.
    writeFile(dataFolder / "not-a-folder", "x");
    // Three ways of having no usable place: no path at all, a path through an ordinary file, and a
    // folder that does not exist.
    const fs::path unusable[] = {fs::path(), dataFolder / "not-a-folder", dataFolder / "gone"};
    for (const fs::path& folder : unusable) {
        SCOPED_TRACE(folder.string());
        // An empty folder must stay an empty path. Joining the file name to it would give a
        // relative path, and the load could then write into the working directory.
        transientFile = folder.empty() ? fs::path() : folder / "language.xml";
        load(QStringLiteral("de"));
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_EQ(languages.currentLanguageID, QStringLiteral("de"));
        expectTreesOf(QStringLiteral("de"));
        EXPECT_EQ(languages.currentLanguageLabel, QStringLiteral("Sprache"));
        // The second load starts with a language already in place, so reading from memory must
        // also replace one and not only fill an empty object.
        load(QStringLiteral("en"));
        expectTreesOf(QStringLiteral("en"));
    }
    // A missing data folder is not created by the load, and the ordinary file keeps its content.
    EXPECT_FALSE(fs::exists(dataFolder / "gone"));
    EXPECT_EQ(readFile(dataFolder / "not-a-folder"), "x");
}

TEST_F(Localization, AFileLeftFromEarlierIsNeverTakenForTheLanguageAsked)
{
    // A French language file left behind by a crashed run.
    writeFile(languageFile(), QByteArray::fromBase64(entry(QStringLiteral("fr")).DATA).toStdString());
    // The leftover is valid language data, so reading it by mistake would raise no error. Only the
    // comparison with the German trees would reveal it.
    load(QStringLiteral("de"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    expectTreesOf(QStringLiteral("de"));
    EXPECT_FALSE(fs::exists(languageFile()));
}

} // namespace localizationtest
