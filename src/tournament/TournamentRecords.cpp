/*
 * Reads typed values and keeps small keyed records for match and group data. A read that does not
 * fit the stored kind, key or side gives an empty result instead of failing. Both statistics
 * classes search a vector from the front, ignoring case, and their inserts search before they
 * append; so a key occurs once and entries stay in the order of their first insertion.
 */
#include "tournament/TournamentRecords.h"

#include "plist/plistDict.h"

QString TournamentValue::text() const
{
    if (const QString* text = std::get_if<QString>(&m_value))
        return *text;
    return QString();
}

std::optional<TournamentDateTime> TournamentValue::date() const
{
    if (const TournamentDateTime* date = std::get_if<TournamentDateTime>(&m_value))
        return *date;
    return std::nullopt;
}

std::shared_ptr<plistDict> TournamentValue::node() const
{
    if (const auto* node = std::get_if<std::shared_ptr<plistDict>>(&m_value))
        return *node;
    return nullptr;
}

void GroupStatistics::insert(const QString& key, int32_t value)
{
    for (Entry& entry : m_entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            // Only the number changes: inserting "pt" after "PT" keeps the entry's place and its
            // first spelling, "PT".
            entry.second = value;
            return;
        }
    }
    m_entries.emplace_back(key, value);
}

int32_t GroupStatistics::value(const QString& key) const
{
    for (const Entry& entry : m_entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    // A stored 0 reads the same as a missing key; entries() tells them apart.
    return 0;
}

int MatchStatistics::find(const QString& key) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void MatchStatistics::insert(const QString& key, std::shared_ptr<const StatisticValues> values)
{
    const int at = find(key);
    if (at >= 0)
        m_entries[static_cast<std::size_t>(at)].second = std::move(values);
    else
        m_entries.emplace_back(key, std::move(values));
}

void MatchStatistics::insert(const QString& key, const StatisticValues& values)
{
    // The values are copied into a new shared object, so later changes to the caller's struct do
    // not reach the record.
    insert(key, std::make_shared<const StatisticValues>(values));
}

bool MatchStatistics::has(const QString& key) const
{
    return find(key) >= 0;
}

std::shared_ptr<const StatisticValues> MatchStatistics::value(const QString& key) const
{
    const int at = find(key);
    return at >= 0 ? m_entries[static_cast<std::size_t>(at)].second : nullptr;
}

QStringList MatchStatistics::keys() const
{
    QStringList result;
    for (const Entry& entry : m_entries)
        result << entry.first;
    return result;
}

FormationsRecord::FormationsRecord(QStringList side1, QStringList side2)
{
    // A line-up row pairs one player of each side: lists of different
    // lengths, or of a single entry, are no line-ups.
    if (side1.size() == side2.size() && side1.size() >= 2) {
        m_lineUps[0] = std::move(side1);
        m_lineUps[1] = std::move(side2);
    }
}

const std::optional<QStringList>& FormationsRecord::lineUp(int32_t key) const
{
    // The function returns a reference, so the absent result needs an object that outlives the
    // call; all calls share this one.
    static const std::optional<QStringList> absent;
    if (key < 0 || key > 1)
        return absent;
    return m_lineUps[static_cast<std::size_t>(key)];
}
