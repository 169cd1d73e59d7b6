#pragma once

#include <string>
#include <string_view>
#include <vector>

// What stands in a property-list file before its root dictionary: the XML
// declaration, the document type, comments and the plist start tag.
namespace plistProlog {

// Whether a line read before the root dictionary may stand there: a blank
// line, a declaration, document type, comment or processing instruction
// ("<?", "<!"), or a plist start tag. Any other line (an "<array>", text)
// means the file's root is not a dictionary laid out one element per line.
bool mayPrecedeRoot(std::string_view line);

// Whether the lines, written in this order before the root element, make a
// well-formed start of an XML document in UTF-8 that opens a plist element:
// an optional XML declaration of version 1.0 in UTF-8 first, then blank
// lines, single-line comments and document types of the plist element
// without declarations of their own, then exactly one plist start tag, last.
bool isWellFormed(const std::vector<std::string>& lines);

} // namespace plistProlog
