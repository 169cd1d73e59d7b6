// Feeds arbitrary bytes to the property-list line reader, then writes, dumps,
// walks, reads typed values from (with the getters and the read-only
// readers) and copies the tree it built. Nothing may
// crash, hang, leak or trip a sanitizer, and the tree written and read back
// is the tree that was read: the same nodes, keys, types and stored values
// (array elements compared in order, as the writer numbers them anew; data
// without the blanks and control characters that Base64 does not have and
// that the writer's indentation of data lines mixes with). The
// comparison covers trees of the property-list types; an element name the
// format does not have is kept as a type as it stands, and what the writer
// makes of such a name is not read back as the same thing. It leaves out
// trees where two containers stood on one line of an array: the reader keeps
// both under the one element number, the writer puts each on a line of its
// own, and they read back as two elements. What XML cannot hold (control
// characters other than TAB, LF and CR, bytes that are no UTF-8 of a
// character XML allows) is written as U+FFFD, so keys and values are compared
// as the writer must write them.

#include "plist/plistDict.h"
#include "plist/plistLineReader.h"
#include "plist/plistText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

void exercise(const std::shared_ptr<plistDict>& root)
{
    std::vector<std::shared_ptr<plistDict>> pending{root};
    std::size_t visited = 0;
    while (!pending.empty() && visited < 2000) {
        std::shared_ptr<plistDict> node = pending.back();
        pending.pop_back();
        ++visited;
        node->MoveFirst();
        while (!node->eof) {
            const std::string key = node->CurrentKey();
            const std::string type = node->GetType(key);
            if (type == "dict" || type == "array") {
                pending.push_back(node->child(key));
            } else if (!key.empty()) {
                // The readers answer as the getters do for a key that
                // exists, and every rule set reads any text.
                const std::string text = node->readValue(key);
                if (node->readString(key) != node->GetString(key))
                    std::abort();
                if (type != "date" && node->readInteger(key) != node->GetInteger(key))
                    std::abort();
                for (const plistText::NumberForm form :
                     {plistText::NumberForm::Whole, plistText::NumberForm::Decimal, plistText::NumberForm::Scientific}) {
                    for (const plistText::LeadingBlanks blanks : {plistText::LeadingBlanks::SpaceAndTab,
                             plistText::LeadingBlanks::Ascii, plistText::LeadingBlanks::Unicode})
                        (void)plistText::leadingNumber(text, {form, blanks});
                }
                (void)node->GetDouble(key);
                (void)node->GetDate(key, plistDate{});
                if (type == "boolean")
                    (void)node->GetBoolean(key);
            }
            node->MoveNext();
        }
        (void)node->AbsolutePath();
    }
}

bool onlyPropertyListTypes(plistDict& node, int depth = 0)
{
    static const std::string kTypes[] = {"string", "integer", "real", "date", "data", "boolean", "dict", "array"};
    node.MoveFirst();
    for (int32_t i = 0; i < node.count(); ++i) {
        const std::string key = node.CurrentKey();
        node.MoveNext();
        const std::string type = node.GetType(key);
        if (std::find(std::begin(kTypes), std::end(kTypes), type) == std::end(kTypes))
            return false;
        if (type == "dict" || type == "array") {
            const auto child = node.findChild(key);
            if (child && !onlyPropertyListTypes(*child, depth + 1))
                return false;
        }
    }
    return true;
}

// Container entries of the tree (a key that holds more than one child counts once).
int containerEntries(plistDict& node)
{
    int count = 0;
    node.MoveFirst();
    for (int32_t i = 0; i < node.count(); ++i) {
        const std::string key = node.CurrentKey();
        node.MoveNext();
        if (const auto child = node.findChild(key))
            count += 1 + containerEntries(*child);
    }
    return count;
}

// Containers the writer wrote, every child of a key counted.
int containerLines(const std::string& written)
{
    int count = 0;
    for (std::size_t start = 0; start < written.size();) {
        std::size_t end = written.find('\n', start);
        if (end == std::string::npos)
            end = written.size();
        std::string_view line(written.data() + start, end - start);
        while (!line.empty() && line.front() == '\t')
            line.remove_prefix(1);
        count += line == "<dict>" || line == "<array>" || line == "<dict/>" || line == "<array/>";
        start = end + 1;
    }
    return count;
}

// The text with every byte that does not start a character XML allows
// replaced by U+FFFD, as the writer writes it.
std::string asWritten(const std::string& text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = byte < 0x80                    ? 1
                             : byte >= 0xC2 && byte <= 0xDF ? 2
                             : byte >= 0xE0 && byte <= 0xEF ? 3
                             : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                            : 0;
        uint32_t c = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
        if (length == 0 || i + length > text.size())
            length = 0;
        for (std::size_t k = 1; length != 0 && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                length = 0;
            else
                c = (c << 6) | (next & 0x3F);
        }
        const bool allowed = length != 0 &&
                             (c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                              (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF)) &&
                             c >= (length == 2 ? 0x80u : length == 3 ? 0x800u : length == 4 ? 0x10000u : 0u);
        if (!allowed) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

// Whether the keys of each dict stay apart as written (two keys that differ
// only in what XML cannot hold are written as one, and read back as one).
bool keysStayApart(plistDict& node)
{
    std::vector<std::string> written;
    node.MoveFirst();
    for (int32_t i = 0; i < node.count(); ++i) {
        const std::string key = node.CurrentKey();
        node.MoveNext();
        if (!node.isArray()) {
            std::string folded = asWritten(key);
            for (char& c : folded)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            if (std::find(written.begin(), written.end(), folded) != written.end())
                return false;
            written.push_back(folded);
        }
        if (const auto child = node.findChild(key); child && !keysStayApart(*child))
            return false;
    }
    return true;
}

// The first difference between two trees; empty when there is none.
std::string difference(plistDict& read, plistDict& again, const std::string& path)
{
    if (read.isArray() != again.isArray())
        return path + " changed between dict and array";
    if (read.count() != again.count())
        return path + " holds " + std::to_string(read.count()) + " entries, read back " +
               std::to_string(again.count());
    read.MoveFirst();
    again.MoveFirst();
    for (int32_t i = 0; i < read.count(); ++i) {
        const std::string key = read.CurrentKey();
        const std::string keyAgain = again.CurrentKey();
        read.MoveNext();
        again.MoveNext();
        if (!read.isArray() && asWritten(key) != keyAgain)
            return path + " key \"" + key + "\" read back as \"" + keyAgain + "\"";
        const std::string at = path + ":" + key;
        const std::string type = read.GetType(key);
        if (again.GetType(keyAgain) != type)
            return at + " of type " + type + " read back as " + again.GetType(keyAgain);
        if (type == "dict" || type == "array") {
            const auto child = read.findChild(key);
            const auto childAgain = again.findChild(keyAgain);
            if (!child || !childAgain)
                return at + " lost its node";
            if (std::string found = difference(*child, *childAgain, at); !found.empty())
                return found;
        } else {
            std::string value = asWritten(read.GetValue(key));
            std::string valueAgain = again.GetValue(keyAgain);
            if (type == "boolean") {
                // An element named "boolean" can give any text; the value is
                // whether it reads as true.
                const auto truth = [](const std::string& text) {
                    return text.size() == 4 && (text[0] | 0x20) == 't' && (text[1] | 0x20) == 'r' &&
                           (text[2] | 0x20) == 'u' && (text[3] | 0x20) == 'e';
                };
                value = truth(value) ? "true" : "false";
                valueAgain = truth(valueAgain) ? "true" : "false";
            } else if (type == "data") {
                const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
                value.erase(std::remove_if(value.begin(), value.end(), blank), value.end());
                valueAgain.erase(std::remove_if(valueAgain.begin(), valueAgain.end(), blank), valueAgain.end());
            }
            if (value != valueAgain)
                return at + " value \"" + value + "\" read back as \"" + valueAgain + "\"";
        }
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto errors = std::make_shared<plistErrorState>();
    auto root = std::make_shared<plistDict>();
    {
        plistLineReader in(text);
        root->Load(&in, "root", false, nullptr, errors, true);
    }

    // Write and read back what was written.
    const std::string written = root->WriteText(1);
    std::string dump;
    root->Dump(1, dump);
    auto again = std::make_shared<plistDict>();
    {
        plistLineReader in(written);
        again->Load(&in, "root", false, nullptr, errors, true);
    }
    if (onlyPropertyListTypes(*root) && containerEntries(*root) == containerLines(written) && keysStayApart(*root)) {
        if (const std::string found = difference(*root, *again, "root"); !found.empty()) {
            std::string shown;
            for (char c : found) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
                shown += static_cast<unsigned char>(c) >= 0x20 && c != 0x7f ? std::string(1, c) : std::string(escaped);
            }
            std::fprintf(stderr, "round trip: %s\n", shown.c_str());
            std::abort();
        }
    }

    // Copy every entry into a fresh tree, walk both with typed reads, then
    // edit the copy.
    auto copy = std::make_shared<plistDict>();
    for (int32_t i = 0; i < root->count() && i < 64; ++i) {
        root->MoveFirst();
        root->currentIndex = i;
        root->Copy(root->CurrentKey(), copy);
    }
    exercise(root);
    exercise(copy);
    if (copy->count() > 0) {
        copy->MoveFirst();
        const std::string key = copy->CurrentKey();
        copy->Rename(key, key + "_renamed");
        copy->Move(key + "_renamed", again);
    }
    for (int32_t i = 0; i < again->count() && i < 16; ++i) {
        again->MoveFirst();
        again->currentIndex = i;
        auto node = again->index(i);
        if (node && node->isArray() && node->count() > 0)
            node->Remove(0);
    }
    return 0;
}
