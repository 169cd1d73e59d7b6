// Writes a node tree in the one-element-per-line layout (one TAB of
// indentation per level), and the diagnostic dump, which has the same shape
// plus search markers. Containers are written with an explicit stack, so deep
// trees cannot exhaust the call stack.

#include "plist/plistDict.h"

#include "plist/plistLineWriter.h"
#include "plist/plistText.h"

#include <cstdint>
#include <vector>

using plistText::ieq;
using plistText::xmlSequenceLength;

namespace {

// Appends `text` with "&", "<" and ">" escaped, so the output is well-formed
// XML that the binary converter and every XML reader accept. What XML cannot
// hold at all (control characters other than TAB, LF and CR, bytes that are
// no UTF-8) is written as U+FFFD, the replacement character.
void appendEscaped(plistLineWriter& out, std::string_view text)
{
    std::size_t from = 0;
    std::size_t i = 0;
    const auto replace = [&](std::size_t length, std::string_view with) {
        out.put(text.substr(from, i - from));
        out.put(with);
        i += length;
        from = i;
    };
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = xmlSequenceLength(text.substr(i));
            if (length == 0)
                replace(1, "\xEF\xBF\xBD");
            else
                i += length;
        } else if (c == '<') {
            replace(1, "&lt;");
        } else if (c == '>') {
            replace(1, "&gt;");
        } else if (c == '&') {
            replace(1, "&amp;");
        } else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            replace(1, "\xEF\xBF\xBD");
        } else {
            ++i;
        }
    }
    out.put(text.substr(from));
}

// The element name a value of this type is written with: the type's name
// when it is a plain name, the name it starts with when it holds more (the
// reader keeps a tag's attributes with its name), else "string".
std::string_view elementName(std::string_view type)
{
    const auto isNameStart = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
    };
    const auto isNameChar = [&](char c) {
        return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
    };
    if (type.empty() || !isNameStart(type[0]))
        return "string";
    std::size_t length = 1;
    while (length < type.size() && isNameChar(type[length]))
        ++length;
    return type.substr(0, length);
}

bool isTrueText(std::string_view value)
{
    // The writer tests the escaped text; "true" holds no bracket, so the
    // escaped text equals "true" exactly when the text itself does.
    return ieq(value, "true");
}

} // namespace

std::string plistDict::BracketsToCode(std::string_view text)
{
    plistLineWriter out;
    appendEscaped(out, text);
    return out.text();
}

class plistTreeWriter {
public:
    plistTreeWriter(plistLineWriter& out, bool dump)
        : m_out(out)
        , m_dump(dump)
    {
    }

    void run(const plistDict& top, int32_t depth)
    {
        struct Frame {
            const plistDict* node;
            std::size_t next;
            int32_t depth;
            // The next child still to write for the entry just started.
            const plistDict* pending;
            bool pendingArray;
            // The kind of this frame's own node, for its closing tag.
            bool closeArray;
        };
        std::vector<Frame> stack;
        stack.push_back({&top, 0, depth, nullptr, false, false});
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.pending) {
                const plistDict* c = f.pending;
                const bool array = f.pendingArray;
                f.pending = c->m_nextSameKey.get();
                if (c->m_entries.empty()) {
                    m_out.indent(f.depth);
                    m_out.put(array ? "<array/>" : "<dict/>");
                    m_out.endLine();
                } else {
                    m_out.indent(f.depth);
                    m_out.put(array ? "<array>" : "<dict>");
                    m_out.endLine();
                    const int32_t childDepth = f.depth + 1;
                    stack.push_back({c, 0, childDepth, nullptr, false, array});
                }
                continue;
            }
            if (f.next >= f.node->m_entries.size()) {
                const bool array = f.closeArray;
                stack.pop_back();
                if (!stack.empty()) {
                    m_out.indent(stack.back().depth);
                    m_out.put(array ? "</array>" : "</dict>");
                    m_out.endLine();
                }
                continue;
            }
            const plistDict::Entry& e = f.node->m_entries[f.next++];
            const int32_t d = f.depth;
            if (!f.node->m_isArray) {
                m_out.indent(d);
                m_out.put("<key>");
                appendEscaped(m_out, e.key);
                m_out.put("</key>");
                m_out.endLine();
                if (m_dump) {
                    m_out.indent(d);
                    m_out.put(e.searched >= 0 ? "<search/>" : "<nosearch/>");
                    m_out.endLine();
                }
            }
            if (e.isContainer()) {
                f.pending = e.child.get();
                f.pendingArray = e.type == plistDict::Type::Array;
                if (f.pending)
                    continue;
                // A container entry without a node is written empty.
                m_out.indent(d);
                m_out.put(f.pendingArray ? "<array/>" : "<dict/>");
                m_out.endLine();
                continue;
            }
            writeScalar(e, d);
        }
    }

private:
    void writeScalar(const plistDict::Entry& e, int32_t d)
    {
        const std::string_view type = e.typeName();
        if (e.type == plistDict::Type::Boolean) {
            m_out.indent(d);
            m_out.put(isTrueText(e.value) ? "<true/>" : "<false/>");
            m_out.endLine();
            return;
        }
        if (e.type == plistDict::Type::Data) {
            m_out.indent(d);
            m_out.put("<data>");
            m_out.endLine();
            m_out.indent(d);
            appendEscaped(m_out, e.value);
            m_out.endLine();
            m_out.indent(d);
            m_out.put("</data>");
            m_out.endLine();
            return;
        }
        const std::string_view name = elementName(type);
        m_out.indent(d);
        m_out.put('<');
        m_out.put(name);
        m_out.put('>');
        appendEscaped(m_out, e.value);
        m_out.put("</");
        m_out.put(name);
        m_out.put('>');
        m_out.endLine();
    }

    plistLineWriter& m_out;
    bool m_dump;
};

void plistDict::Write(plistLineWriter& out, int32_t depth) const
{
    plistTreeWriter(out, false).run(*this, depth < 0 ? 0 : depth);
}

std::string plistDict::WriteText(int32_t depth) const
{
    plistLineWriter out;
    Write(out, depth);
    return out.text();
}

void plistDict::Dump(int32_t depth, std::string& out) const
{
    plistLineWriter writer("\r");
    plistTreeWriter(writer, true).run(*this, depth < 0 ? 0 : depth);
    out += writer.text();
}
