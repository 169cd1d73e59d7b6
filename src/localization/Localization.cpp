// Loading of the interface language and the lookup of its texts.
#include "localization/Localization.h"

#include "localization/BuiltInLanguages.h"
#include "localization/LanguageDataTable.h"
#include "platform/system/Diagnostics.h"
#include "platform/system/FileLimits.h"
#include "platform/windows/Dialogs.h"
#include "plist/plist.h"
#include "plist/plistDict.h"

namespace {

const std::string kLanguageLabelKey = "kOptionsViewLanguageLabel";

QString textOf(const Localization::Node& tree, const std::string& key)
{
    return QString::fromStdString(tree->readString(key));
}

// One language pass for an entry of the table; true when the language loaded.
// The decoded data go through the transient file of the data folder, which
// is read only when this pass wrote it: a file of the same name left by an
// earlier run would hold some other language and must never be taken for
// this one.
bool runLanguagePass(Localization& localization, const QString& code, const LanguageEntry& entry,
                     const QString& creationMessage, const std::filesystem::path& transientFile)
{
    const auto decoded = QByteArray::fromBase64Encoding(entry.DATA, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        platform::messageBox(creationMessage);
        platform::messageBox(QStringLiteral("Language file not parsed"));
        return false;
    }
    const std::string_view bytes(decoded.decoded.constData(), size_t(decoded.decoded.size()));
    bool fromMemory = false;
    int writeError = 0;
    std::unique_ptr<plist> languageFile =
        plist::readThroughTransientFile(transientFile, bytes, &fromMemory, &writeError);
    if (fromMemory)
        platform::noteWriteRefused(writeError, QStringLiteral("language data: read from memory, the data folder "
                                                              "takes no transient file"));
    if (languageFile->damaged()) {
        platform::messageBox(QStringLiteral("Language file not parsed"));
        return false;
    }

    const Localization::Node root = languageFile->root;
    languageFile.reset();
    localization.language = root->childOrEmpty("Language");
    localization.uiStrings = root->childOrEmpty("UIStrings");
    localization.teams = root->childOrEmpty("Teams");
    localization.stages = root->childOrEmpty("Stages");
    localization.locations = root->childOrEmpty("Locations");
    localization.currentLanguageLabel = textOf(localization.uiStrings, kLanguageLabelKey);
    localization.currentLanguageCredits = textOf(localization.language, "Credits");
    localization.currentLanguageID = code;
    localization.currentLanguageLocale = entry.LOCALE;
    return true;
}

} // namespace

Localization::Localization() = default;
Localization::~Localization() = default;

void Localization::setLocalizationData()
{
    auto table = std::make_shared<LanguageDataTable>();
    LanguageDataDict = table;
    const BuiltInLanguage* languages = builtInLanguages();
    for (std::size_t i = 0; i < builtInLanguageCount(); ++i) {
        const BuiltInLanguage& language = languages[i];
        LanguageEntry entry;
        entry.NAME = QString::fromUtf8(language.name);
        entry.ENGLISH_NAME = QString::fromUtf8(language.englishName);
        entry.LOCALE = QString::fromLatin1(language.locale);
        // The Base64 text stays where the program holds it; the entry only refers to it.
        entry.DATA = QByteArray::fromRawData(language.base64Data, static_cast<qsizetype>(qstrlen(language.base64Data)));
        table->insert(QString::fromLatin1(language.code), std::move(entry));
    }
}

QString Localization::loadLocalizationData(const QString& languageCode, const std::filesystem::path& transientFile)
{
    if (!LanguageDataDict)
        setLocalizationData();
    const LanguageDataTable& table = *LanguageDataDict;

    // The code asked for is read before the default pass changes anything:
    // a caller may pass currentLanguageID itself.
    const QString code = table.key(languageCode);
    QString loaded;
    if (const LanguageEntry* english = table.find(defaultLanguageID)) {
        const QString defaultCode = table.key(defaultLanguageID);
        if (runLanguagePass(*this, defaultCode, *english,
                            QStringLiteral("error while creating default language data"), transientFile))
            loaded = defaultCode;
    }

    if (code.isEmpty() || code.compare(defaultLanguageID, Qt::CaseInsensitive) == 0)
        return loaded;
    if (runLanguagePass(*this, code, *table.find(code), QStringLiteral("error while creating language data"),
                        transientFile))
        loaded = code;
    return loaded;
}

QString Localization::getLocalizedString(const QString& key) const
{
    if (!uiStrings)
        return key;
    const std::string name = key.toStdString();
    if (!uiStrings->Exists(name))
        return key;
    return QString::fromStdString(uiStrings->readString(name));
}
