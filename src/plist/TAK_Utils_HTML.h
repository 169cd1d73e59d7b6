#pragma once

#include <string>

namespace TAK_Utils {

// Turns "&amp;", "&apos;", "&quot;", "&lt;" and "&gt;" back into their
// characters, one entity after the other in that order, each over the result
// of the one before (so "&amp;lt;" becomes "<"). Other text is unchanged.
std::string HTMLEntitiesDecode(const std::string& text);

} // namespace TAK_Utils
