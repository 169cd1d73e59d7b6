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
#include "platform/Dialogs.h"
#include "plist/plist.h"
#include "plist/plistDict.h"

#include <memory>


namespace {

const std::string kLanguageLabelKey = "kOptionsViewLanguageLabel";

QString textOf(const App::Node& tree, const std::string& key)
{
    return tree->Exists(key) ? QString::fromStdString(tree->GetString(key)) : QString();
}

// One language pass for a code of the table. The decoded data go through the
// transient file of the data folder, which is read only when this pass wrote
// it: a file of the same name left by an earlier run would hold some other
// language and must never be taken for this one.
void runLanguagePass(App& app, const QString& code, const LanguageEntry& entry, const QString& creationMessage)
{
    const auto decoded = QByteArray::fromBase64Encoding(entry.DATA, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        platform::messageBox(creationMessage);
        platform::messageBox(QStringLiteral("Language file not parsed"));
        return;
    }
    const std::string_view bytes(decoded.decoded.constData(), size_t(decoded.decoded.size()));
    std::unique_ptr<plist> languageFile =
        app.readBuiltInData(app.DBFile_Language, bytes, QStringLiteral("language data"));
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
