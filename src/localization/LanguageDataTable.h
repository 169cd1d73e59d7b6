#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// One interface language of the language table.
struct LanguageEntry {
    QString NAME;         // the language's name in its own language
    QString ENGLISH_NAME; // its English name
    QByteArray DATA;      // its property list as standard Base64 text (one line, padded)
    QString LOCALE;       // the locale of Qt's own texts in the language (BuiltInLanguage::locale)

    // The text of the language's item in the language menu: NAME (ENGLISH_NAME).
    QString menuText() const;
};

// The table of interface languages: language code -> entry, in insertion
// order, which is the order of the language menu. Codes compare
// case-insensitively, like every key of the program's data.
class LanguageDataTable {
public:
    struct Item {
        QString code;
        LanguageEntry entry;
    };

    // Adds the entry at the end, or replaces the entry of an existing code in place.
    void insert(const QString& code, LanguageEntry entry);

    bool contains(const QString& code) const { return find(code) != nullptr; }
    // The entry of a code; null when the table has none.
    const LanguageEntry* find(const QString& code) const;
    // The code as the table spells it; empty when the table has no entry for it.
    QString key(const QString& code) const;

    int count() const { return static_cast<int>(m_items.size()); }
    // The code and the entry at a position in insertion order (0-based, below count()).
    const QString& keyAt(int position) const { return m_items.at(static_cast<size_t>(position)).code; }
    const LanguageEntry& valueAt(int position) const { return m_items.at(static_cast<size_t>(position)).entry; }

    std::vector<Item>::const_iterator begin() const { return m_items.begin(); }
    std::vector<Item>::const_iterator end() const { return m_items.end(); }

private:
    const Item* findItem(const QString& code) const;

    std::vector<Item> m_items;
};
