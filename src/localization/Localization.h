#pragma once

#include <QString>

#include <filesystem>
#include <memory>

class LanguageDataTable;
class plistDict;

// The interface languages: the table of the built-in languages, the trees
// of the language loaded now, and the lookup of interface texts.
//
// Every load puts the default language in place first and then, for another
// language of the table, replaces the five language trees by that
// language's. One language pass writes the decoded language data to the
// transient file, reads it with the property-list store and deletes it again.
class Localization {
public:
    using Node = std::shared_ptr<plistDict>;

    Localization();
    ~Localization();
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The language table: code -> entry, in the order of the language menu.
    std::shared_ptr<LanguageDataTable> LanguageDataDict;
    // The code of the default language, loaded first at every load.
    QString defaultLanguageID;
    // The code of the language loaded now, as the table spells it, and its
    // trees.
    QString currentLanguageID;
    Node language;
    Node uiStrings;
    Node teams;
    Node stages;
    Node locations;
    // Its options-page label and its translators' credits.
    QString currentLanguageLabel;
    QString currentLanguageCredits;
    // The locale of Qt's own texts in it (LanguageEntry::LOCALE).
    QString currentLanguageLocale;

    // Builds the language table of the built-in languages.
    void setLocalizationData();
    // Loads the default language and then, when the table has another
    // language of that code, replaces the language trees by its own; a code
    // the table lacks leaves the default language loaded. The transient file
    // is the one of the data folder (an empty path reads from memory).
    // Returns the code of the language loaded (currentLanguageID): empty
    // when no language could be loaded.
    QString loadLocalizationData(const QString& languageCode, const std::filesystem::path& transientFile);
    // The text of an interface key in the loaded language; the key itself
    // when the language lacks it or none is loaded.
    QString getLocalizedString(const QString& key) const;
};
