// Feeds arbitrary bytes to the conversion of binary property lists (the
// walk over their references, then libplist), and converts what comes out
// back to the binary format. Nothing may crash, hang, leak or trip a
// sanitizer.

#include "plist/plistBinary.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const plistBinary::Conversion xml = plistBinary::toXml(bytes, 16);
    if (xml.outcome == plistBinary::Outcome::Converted)
        (void)plistBinary::fromXml(xml.text);
    return 0;
}
