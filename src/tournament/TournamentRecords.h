#pragma once

#include "tournament/TournamentDateTime.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class plistDict;

// One value read from a match record: nothing, or a Boolean, whole number,
// real number, text, date-time or the record's own child node.
class TournamentValue {
public:
    using Value =
        std::variant<std::monostate, bool, int32_t, double, QString, TournamentDateTime, std::shared_ptr<plistDict>>;

    TournamentValue() = default;
    template <typename T>
    TournamentValue(T value)
        : m_value(std::move(value))
    {
    }

    bool isNothing() const { return std::holds_alternative<std::monostate>(m_value); }
    // The text; empty for any other kind of value.
    QString text() const;
    // The date-time, when the value is one.
    std::optional<TournamentDateTime> date() const;
    // The child node, when the value is one.
    std::shared_ptr<plistDict> node() const;
    const Value& value() const { return m_value; }

private:
    Value m_value;
};

// The group statistics of one team: MP, MW, MD, ML, GF, GA and PT, always
// all seven and in this order.
class GroupStatistics {
public:
    using Entry = std::pair<QString, int32_t>;

    void insert(const QString& key, int32_t value);
    // The value under the key (compared ignoring case); 0 for any other key.
    int32_t value(const QString& key) const;
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

// One statistic of a match: the first value of each side and, for penalty
// kicks, shoot-out kicks and shots, a second value of each side.
struct StatisticValues {
    int32_t team1_v1 = 0;
    int32_t team2_v1 = 0;
    std::optional<int32_t> team1_v2;
    std::optional<int32_t> team2_v2;

    bool hasSecondValues() const { return team1_v2.has_value() && team2_v2.has_value(); }
    bool operator==(const StatisticValues&) const = default;
};

// The statistics of a match by statistic key, in insertion order. Values are
// shared: a copy or a reordered record holds the same value objects.
class MatchStatistics {
public:
    using Entry = std::pair<QString, std::shared_ptr<const StatisticValues>>;

    // Adds the key at the end, or replaces the value of a key already held.
    void insert(const QString& key, std::shared_ptr<const StatisticValues> values);
    void insert(const QString& key, const StatisticValues& values);
    bool has(const QString& key) const;
    // The values under the key (compared ignoring case), null when absent.
    std::shared_ptr<const StatisticValues> value(const QString& key) const;
    int32_t count() const { return static_cast<int32_t>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    QStringList keys() const;
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    int find(const QString& key) const;
    std::vector<Entry> m_entries;
};

// The line-ups of a match: under 0 side 1's shirt numbers, under 1 side 2's,
// both lists or both absent. Present lists have the same length, at least 2.
class FormationsRecord {
public:
    FormationsRecord() = default;
    // Both lists when they have the same length of at least 2, else neither.
    FormationsRecord(QStringList side1, QStringList side2);

    bool hasLineUps() const { return m_lineUps[0].has_value(); }
    // The list under 0 (side 1) or 1 (side 2); absent for any other key.
    const std::optional<QStringList>& lineUp(int32_t key) const;
    // The number of line-up rows: 0 when absent.
    int32_t rowCount() const { return hasLineUps() ? static_cast<int32_t>(m_lineUps[0]->size()) : 0; }

private:
    std::array<std::optional<QStringList>, 2> m_lineUps;
};
