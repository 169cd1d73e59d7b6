// Loading of the interface language and the lookup of its texts.
//
// Every load puts the default language (English) in place first and then, for
// another language of the table, replaces the five language trees by that
// language's. One language pass writes the decoded language data to the
// transient file in the data folder, reads it with the property-list store
// and deletes it again.
#include "app/App.h"

#include "localization/BuiltInLanguages.h"
#include "localization/LanguageDataTable.h"
#include "app/TAK_Debug.h"
#include "platform/Dialogs.h"
#include "platform/FileReplacement.h"
#include "platform/Folders.h"
#include "plist/plist.h"
#include "plist/plistDict.h"

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

const std::string kLanguageLabelKey = "kOptionsViewLanguageLabel";

QString textOf(const App::Node& tree, const std::string& key)
{
    return tree->Exists(key) ? QString::fromStdString(tree->GetString(key)) : QString();
}

// One language pass for a code of the table. The decoded data go through the
// transient file of the data folder, which is read only when this pass wrote
// it: a file of the same name left by an earlier run would hold some other
// language and must never be taken for this one. A folder that cannot take
// the file (read-only, full or gone) does not keep the user from the
// language: the data are then read from memory.
void runLanguagePass(App& app, const QString& code, const LanguageEntry& entry, const QString& creationMessage)
{
    const auto decoded = QByteArray::fromBase64Encoding(entry.DATA, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        platform::messageBox(creationMessage);
        platform::messageBox(QStringLiteral("Language file not parsed"));
        return;
    }
    const std::string_view bytes(decoded.decoded.constData(), size_t(decoded.decoded.size()));
    const fs::path file = app.dataFile(app.DBFile_Language);
    std::unique_ptr<plist> languageFile;
    if (!file.empty() &&
        platform::replaceFile(file, bytes, std::nullopt, platform::FileReplacement::Durability::Transient)) {
        languageFile = std::make_unique<plist>(file);
        platform::deleteFileIfExists(file);
    }
    if (!languageFile || languageFile->error()) {
        TAK_Debug::log(QStringLiteral("language data: read from memory, the data folder takes no transient file"));
        languageFile = std::make_unique<plist>(plist::Text{bytes});
    }
    if (languageFile->damaged()) {
        platform::messageBox(QStringLiteral("Language file not parsed"));
        return;
    }

    const App::Node root = languageFile->root;
    languageFile.reset();
    app.language = root->childOrEmpty("Language");
    app.uiStrings = root->childOrEmpty("UIStrings");
    app.teams = root->childOrEmpty("Teams");
    app.stages = root->childOrEmpty("Stages");
    app.locations = root->childOrEmpty("Locations");
    app.currentLanguageLabel = textOf(app.uiStrings, kLanguageLabelKey);
    app.currentLanguageCredits = textOf(app.language, "Credits");
    app.pref_CurrentLanguageID = code;
}

} // namespace

void App::setLocalizationData()
{
    auto table = std::make_shared<LanguageDataTable>();
    LanguageDataDict = table;
    const BuiltInLanguage* languages = builtInLanguages();
    for (std::size_t i = 0; i < builtInLanguageCount(); ++i) {
        const BuiltInLanguage& language = languages[i];
        LanguageEntry entry;
        entry.NAME = QString::fromUtf8(language.name);
        entry.ENGLISH_NAME = QString::fromUtf8(language.englishName);
        // The Base64 text stays where the program holds it; the entry only refers to it.
        entry.DATA = QByteArray::fromRawData(language.base64Data, static_cast<qsizetype>(qstrlen(language.base64Data)));
        table->insert(QString::fromLatin1(language.code), std::move(entry));
    }
}

void App::loadLocalizationData(const QString& languageCode)
{
    // Callers pass the language preference itself, which the default pass
    // overwrites: keep the code asked for.
    const QString requested = languageCode;
    if (!LanguageDataDict)
        setLocalizationData();
    const LanguageDataTable& table = *LanguageDataDict;

    if (const LanguageEntry* english = table.find(defaultLanguageID))
        runLanguagePass(*this, table.key(defaultLanguageID), *english,
                        QStringLiteral("error while creating default language data"));

    const QString code = table.key(requested);
    if (code.isEmpty() || code.compare(defaultLanguageID, Qt::CaseInsensitive) == 0)
        return;
    runLanguagePass(*this, code, *table.find(code), QStringLiteral("error while creating language data"));
}

QString App::getLocalizedString(const QString& key)
{
    if (!uiStrings)
        return key;
    const std::string name = key.toStdString();
    if (!uiStrings->Exists(name))
        return key;
    return QString::fromStdString(uiStrings->GetString(name));
}
