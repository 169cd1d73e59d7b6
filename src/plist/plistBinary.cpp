#include "plist/plistBinary.h"

// libplist's header has the same relative name as the store's own; it comes
// by its full path.
#include LIBPLIST_HEADER

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <locale.h>

namespace plistBinary {

namespace {

constexpr std::size_t kHeaderSize = 8;  // "bplist00"
constexpr std::size_t kTrailerSize = 32;

uint64_t readBigEndian(const unsigned char* p, std::size_t length)
{
    uint64_t value = 0;
    for (std::size_t i = 0; i < length; ++i)
        value = (value << 8) | p[i];
    return value;
}

// The shape of a binary property list: its object table and, for every
// container, the references to its elements. libplist builds its tree by
// recursion, once for every place an object is referenced from; this walk
// looks at the same references without recursion and without building
// anything, so that a file nested too deep (which would exhaust the stack)
// or one whose shared containers would multiply into an enormous tree is
// refused while it is still just bytes.
class Shape {
public:
    explicit Shape(std::string_view bytes)
        : m_data(reinterpret_cast<const unsigned char*>(bytes.data()))
        , m_size(bytes.size())
    {
    }

    Outcome check(std::size_t maxDepth)
    {
        if (!readTrailer())
            return Outcome::NotAPropertyList;
        // Written out once, a tree has one element for every reference in
        // the file, and every reference takes at least a byte.
        const uint64_t maxNodes = m_size;
        enum : uint8_t { Unseen, Open, Done };
        std::vector<uint8_t> state(m_objects, Unseen);
        // For the containers done: their elements written out, and the
        // levels of containers below them.
        struct Measure {
            uint64_t nodes;
            std::size_t height;
        };
        std::unordered_map<uint64_t, Measure> done;
        struct Frame {
            uint64_t object;
            std::size_t next;      // offset of the next reference
            uint64_t remaining;    // references still to follow
            uint64_t nodes;        // elements below and including this one
            std::size_t height;    // levels of containers below this one
        };
        std::vector<Frame> stack;

        Container top;
        if (!container(m_top, top))
            return Outcome::NotAPropertyList;
        if (!top.isContainer)
            return Outcome::Converted;
        stack.push_back({m_top, top.refsAt, top.refCount, 1, 0});
        state[m_top] = Open;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.remaining == 0) {
                const Frame finished = frame;
                stack.pop_back();
                state[finished.object] = Done;
                done[finished.object] = {finished.nodes, finished.height};
                if (!stack.empty()) {
                    Frame& parent = stack.back();
                    parent.nodes += finished.nodes;
                    parent.height = std::max(parent.height, finished.height + 1);
                    if (parent.nodes > maxNodes)
                        return Outcome::TooLarge;
                }
                continue;
            }
            const uint64_t child = readBigEndian(m_data + frame.next, m_refSize);
            frame.next += m_refSize;
            --frame.remaining;
            if (child >= m_objects)
                return Outcome::NotAPropertyList;
            // The depth the child stands at, below the top container.
            const std::size_t depth = stack.size();
            if (state[child] == Open)
                return Outcome::NotAPropertyList; // a container within itself
            if (state[child] == Done) {
                const Measure& measure = done[child];
                if (depth + measure.height > maxDepth)
                    return Outcome::TooDeep;
                frame.nodes += measure.nodes;
                frame.height = std::max(frame.height, measure.height + 1);
                if (frame.nodes > maxNodes)
                    return Outcome::TooLarge;
                continue;
            }
            Container element;
            if (!container(child, element))
                return Outcome::NotAPropertyList;
            // An empty container holds nothing to nest, as in the XML reader.
            if (!element.isContainer || element.refCount == 0) {
                if (++frame.nodes > maxNodes)
                    return Outcome::TooLarge;
                continue;
            }
            if (depth > maxDepth)
                return Outcome::TooDeep;
            state[child] = Open;
            stack.push_back({child, element.refsAt, element.refCount, 1, 0});
        }
        return Outcome::Converted;
    }

private:
    struct Container {
        bool isContainer = false;
        std::size_t refsAt = 0;
        uint64_t refCount = 0;
    };

    bool readTrailer()
    {
        if (m_size < kHeaderSize + kTrailerSize + 1)
            return false;
        const unsigned char* trailer = m_data + m_size - kTrailerSize;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_objects = readBigEndian(trailer + 8, 8);
        m_top = readBigEndian(trailer + 16, 8);
        const uint64_t table = readBigEndian(trailer + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return false;
        const uint64_t objectsEnd = m_size - kTrailerSize;
        if (m_objects == 0 || m_top >= m_objects || table < kHeaderSize || table > objectsEnd)
            return false;
        if (m_objects > (objectsEnd - table) / m_offsetSize)
            return false;
        m_table = static_cast<std::size_t>(table);
        return true;
    }

    // The object's marker and, for an array, set or dict, where its
    // references stand; false when the object does not fit the file.
    bool container(uint64_t object, Container& out) const
    {
        const uint64_t offset = readBigEndian(m_data + m_table + object * m_offsetSize, m_offsetSize);
        if (offset < kHeaderSize || offset >= m_table)
            return false;
        std::size_t at = static_cast<std::size_t>(offset);
        const unsigned marker = m_data[at++];
        const unsigned type = marker >> 4;
        const bool array = type == 0xA || type == 0xC;
        const bool dict = type == 0xD;
        out.isContainer = array || dict;
        if (!out.isContainer)
            return true;
        uint64_t count = marker & 0x0F;
        if (count == 0x0F) {
            // The count follows as an integer object of 1, 2, 4 or 8 bytes.
            if (at >= m_table || (m_data[at] >> 4) != 0x1 || (m_data[at] & 0x0F) > 3)
                return false;
            const std::size_t length = std::size_t(1) << (m_data[at] & 0x0F);
            ++at;
            if (length > m_table - at)
                return false;
            count = readBigEndian(m_data + at, length);
            at += length;
        }
        const uint64_t room = (m_table - at) / m_refSize;
        if (count > room || (dict && count > room / 2))
            return false;
        out.refsAt = at;
        out.refCount = dict ? count * 2 : count;
        return true;
    }

    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_offsetSize = 0;
    std::size_t m_refSize = 0;
    uint64_t m_objects = 0;
    uint64_t m_top = 0;
    std::size_t m_table = 0;
};

// A libplist tree, freed with the object.
struct Tree {
    plist_t node = nullptr;
    ~Tree()
    {
        if (node)
            plist_free(node);
    }
};

// Reads `input` into a libplist tree with `parse` and writes the tree out
// again with `write`, whose text `release` frees.
template <typename Parse, typename Write, typename Release>
Conversion reencode(std::string_view input, Parse parse, Write write, Release release)
{
    Tree tree;
    parse(input.data(), static_cast<uint32_t>(input.size()), &tree.node);
    if (!tree.node)
        return Conversion{Outcome::NotAPropertyList, {}};
    char* text = nullptr;
    uint32_t length = 0;
    write(tree.node, &text, &length);
    const std::unique_ptr<char, Release> owned(text, release);
    if (!text || length == 0)
        return Conversion{Outcome::OutOfMemory, {}};
    return Conversion{Outcome::Converted, std::string(text, length)};
}

// Runs a conversion of `input` (whose size libplist takes as 32 bits) with
// running out of memory as an outcome, never an exception.
template <typename Convert>
Conversion guardedConversion(std::string_view input, Convert convert)
{
    if (input.size() > std::numeric_limits<uint32_t>::max())
        return Conversion{Outcome::TooLarge, {}};
    try {
        return convert();
    } catch (const std::bad_alloc&) {
        return Conversion{Outcome::OutOfMemory, {}};
    } catch (const std::length_error&) {
        return Conversion{Outcome::OutOfMemory, {}};
    }
}

// For its lifetime, the C library formats and reads numbers of the calling
// thread as the C locale does; other threads and the rest of the locale are
// left as they are.
class NumbersInCLocale {
public:
    NumbersInCLocale()
        : m_locale(numbersInC())
        , m_previous(m_locale ? ::uselocale(m_locale) : static_cast<locale_t>(nullptr))
    {
    }
    ~NumbersInCLocale()
    {
        if (m_previous)
            ::uselocale(m_previous);
        if (m_locale)
            ::freelocale(m_locale);
    }
    NumbersInCLocale(const NumbersInCLocale&) = delete;
    NumbersInCLocale& operator=(const NumbersInCLocale&) = delete;

private:
    // The thread's current locale with the C locale's numbers.
    static locale_t numbersInC()
    {
        const locale_t current = ::duplocale(::uselocale(static_cast<locale_t>(nullptr)));
        if (!current)
            return nullptr;
        const locale_t changed = ::newlocale(LC_NUMERIC_MASK, "C", current);
        if (!changed)
            ::freelocale(current);
        return changed;
    }

    locale_t m_locale;
    locale_t m_previous;
};

} // namespace

bool looksBinary(std::string_view bytes)
{
    static constexpr std::string_view kMagic = "bplist";
    if (bytes.size() < kMagic.size())
        return false;
    for (std::size_t i = 0; i < kMagic.size(); ++i) {
        char c = bytes[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kMagic[i])
            return false;
    }
    return true;
}

Conversion toXml(std::string_view binary, std::size_t maxDepth)
{
    return guardedConversion(binary, [&] {
        const Outcome shape = Shape(binary).check(maxDepth);
        if (shape != Outcome::Converted)
            return Conversion{shape, {}};
        return reencode(binary, plist_from_bin, plist_to_xml, plist_to_xml_free);
    });
}

Conversion fromXml(std::string_view xml)
{
    // libplist reads the text of a <real> with the C library's number
    // parsing, which follows the user's locale: under one whose decimal
    // separator is a comma, "2.5" would be written back as 2. This thread
    // reads numbers in the C locale while the file is converted.
    const NumbersInCLocale numbers;
    return guardedConversion(xml, [&] { return reencode(xml, plist_from_xml, plist_to_bin, plist_to_bin_free); });
}

} // namespace plistBinary
