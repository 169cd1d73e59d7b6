/*
 * Searches a vector linearly by case-insensitive code; insert keeps codes unique, so the first
 * match is the only one.
 */
#include "localization/LanguageDataTable.h"

QString LanguageEntry::menuText() const
{
    return NAME + QStringLiteral(" (") + ENGLISH_NAME + QLatin1Char(')');
}

void LanguageDataTable::insert(const QString& code, LanguageEntry entry)
{
    for (Item& item : m_items) {
        if (item.code.compare(code, Qt::CaseInsensitive) == 0) {
            // The code keeps its first spelling: after "en", inserting "EN" leaves key returning
            // "en".
            item.entry = std::move(entry);
            return;
        }
    }
    // Growth can move the items, so pointers from an earlier find may dangle.
    m_items.push_back({code, std::move(entry)});
}

const LanguageDataTable::Item* LanguageDataTable::findItem(const QString& code) const
{
    for (const Item& item : m_items) {
        if (item.code.compare(code, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

const LanguageEntry* LanguageDataTable::find(const QString& code) const
{
    const Item* item = findItem(code);
    return item ? &item->entry : nullptr;
}

QString LanguageDataTable::key(const QString& code) const
{
    const Item* item = findItem(code);
    return item ? item->code : QString();
}
