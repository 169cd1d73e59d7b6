#pragma once

// Reading helpers of the tournament queries. They never change the tree they
// read: a query answers the same whatever other queries ran before it. A key
// that is missing, or that holds a plain value where a node is expected (or a
// node where a value is expected), reads as absent.

#include "plist/plistDict.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tournament {

using Node = std::shared_ptr<plistDict>;

inline std::string key(const QString& text)
{
    return text.toStdString();
}

inline QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// Texts and codes compare as keys do: ignoring letter case.
inline bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether the node holds a plain value (not a child node) under the key.
bool hasValue(const Node& node, const std::string& key);
// The child node under the key; null when the key is missing or holds a plain value.
Node childNode(const Node& node, const std::string& key);
// The child node of element `index` (0-based, addressed by its decimal text);
// null when the index is outside 0 to count - 1 or the element is no node.
Node elementNode(const Node& node, int32_t index);
// The text under the key with its entities decoded; empty when the key is
// missing or holds a node.
QString stringValue(const Node& node, const std::string& key);
// The whole number under the key; 0 when the key is missing or holds a node
// or a date.
int32_t integerValue(const Node& node, const std::string& key);
inline int32_t count(const Node& node)
{
    return node ? node->count() : 0;
}

// Runs visit(event, own) for every entry of a match's event list that
// belongs to a side, in list order: own is 0 for side 1 and 1 for any other
// side. Entries without a side (the phases) and plain values are passed over.
template <typename Visit>
void forEachSideEvent(const Node& events, Visit&& visit)
{
    for (int32_t position = 0; position < count(events); ++position) {
        const Node event = elementNode(events, position);
        const int32_t side = integerValue(event, "T");
        if (event && side != 0)
            visit(event, side == 1 ? std::size_t{0} : std::size_t{1});
    }
}

} // namespace tournament
