#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The binary property-list format, converted to and from XML text in this
// process with libplist. The store itself reads and writes only XML.
namespace plistBinary {

enum class Outcome {
    Converted,
    // The bytes are no binary property list libplist can read.
    NotAPropertyList,
    // Containers nested deeper than the bound below the top one, or (through
    // containers shared between several places) a tree larger than the file
    // could hold written out once: refused before anything is built.
    TooDeep,
    TooLarge,
    // Memory ran out while converting.
    OutOfMemory,
};

struct Conversion {
    Outcome outcome = Outcome::NotAPropertyList;
    std::string text;
};

// Whether the bytes begin like a binary property list ("bplist", in any case).
bool looksBinary(std::string_view bytes);

// The XML text of a binary property list, as libplist writes it (one element
// a line, indented by TABs). maxDepth bounds the containers nested below the
// top container, as the store's XML reader bounds them.
Conversion toXml(std::string_view binary, std::size_t maxDepth);

// The binary form of a property list given as XML text.
Conversion fromXml(std::string_view xml);

} // namespace plistBinary
