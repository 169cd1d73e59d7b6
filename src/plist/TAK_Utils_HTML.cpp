/*
 * Decodes five named XML entities in successive passes over a copy, each rebuilding the string
 * only when its entity occurs.
 */
#include "plist/TAK_Utils_HTML.h"

#include <string_view>

namespace TAK_Utils {

namespace {

void replaceAll(std::string& text, std::string_view entity, char replacement)
{
    std::size_t at = text.find(entity);
    if (at == std::string::npos)
        return;
    std::string out;
    // The output never outgrows the input, since one character replaces each longer entity.
    out.reserve(text.size());
    std::size_t from = 0;
    for (; at != std::string::npos; at = text.find(entity, from)) {
        out.append(text, from, at - from);
        out.push_back(replacement);
        // Resuming behind the entity keeps a pass from rescanning its own output: "&amp;amp;"
        // becomes "&amp;", not "&".
        from = at + entity.size();
    }
    out.append(text, from, std::string::npos);
    text.swap(out);
}

} // namespace

std::string HTMLEntitiesDecode(const std::string& text)
{
    std::string result = text;
    if (result.find('&') == std::string::npos)
        return result;
    replaceAll(result, "&amp;", '&');
    replaceAll(result, "&apos;", '\'');
    replaceAll(result, "&quot;", '"');
    replaceAll(result, "&lt;", '<');
    replaceAll(result, "&gt;", '>');
    return result;
}

} // namespace TAK_Utils
