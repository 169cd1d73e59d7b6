/*
 * Reads plist nodes for the tournament queries so that a null node answers null, empty text, 0 or
 * false, which lets lookups be chained without a check at each step.
 */
#include "tournament/TournamentNodes.h"

#include "plist/plistText.h"

namespace tournament {

namespace {

bool isContainerType(const std::string& typeName)
{
    return plistText::ieq(typeName, "dict") || plistText::ieq(typeName, "array");
}

} // namespace

bool hasValue(const Node& node, const std::string& key)
{
    // A key that holds a dict or array counts as having no value.
    return node && node->Exists(key) && !isContainerType(node->GetType(key));
}

Node childNode(const Node& node, const std::string& key)
{
    return node ? node->findChild(key) : nullptr;
}

Node elementNode(const Node& node, int32_t index)
{
    // With 3 elements, 0 to 2 pass; 3 and -1 give null.
    if (!node || index < 0 || index >= node->count())
        return nullptr;
    return node->index(index);
}

QString stringValue(const Node& node, const std::string& key)
{
    return node ? text(node->readString(key)) : QString();
}

int32_t integerValue(const Node& node, const std::string& key)
{
    return node ? node->readInteger(key) : 0;
}

} // namespace tournament
