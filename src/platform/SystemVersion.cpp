/*
 * Maps three exact, case-sensitive selectors to fixed numbers; any other string gets no value.
 */
#include "platform/SystemVersion.h"

namespace platform {

std::optional<int> standInSystemVersion(const std::string& selector)
{
    if (selector == "sys1")
        return 10;
    if (selector == "sys2")
        return 9;
    if (selector == "sys3")
        return 5;
    return std::nullopt;
}

} // namespace platform
