/*
 * Judges the lines that stand before a property list's root dictionary. mayPrecedeRoot looks only
 * at how one line begins, while isWellFormed takes the whole list and holds each line that is not
 * blank against strict matchers, keeping track of what came earlier. Several matchers step a
 * Scanner through the line from left to right and give up at the first part that does not fit.
 * Each line is matched alone, so a comment or tag that runs over two lines fails isWellFormed.
 */
#include "plist/plistProlog.h"

#include "plist/plistText.h"

#include <cstdint>

using plistText::ieq;
using plistText::istartsWith;

namespace {

using plistText::isXmlBlank;
using plistText::trimmedXmlBlanks;

std::string_view withoutByteOrderMark(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return text;
}

// Only ASCII letters count, so names with other letters are refused.
bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// Whether every byte is UTF-8 of a character XML allows (TAB, but no other
// control character, no surrogate, neither U+FFFE nor U+FFFF).
bool isXmlText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            // Line ends fall under this too, so a string that holds two lines is refused.
            if (byte < 0x20 && byte != '\t')
                return false;
            ++i;
            continue;
        }
        const std::size_t length = plistText::xmlSequenceLength(text.substr(i));
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// A small reader of markup, one construct at a time; every step answers
// whether it found what it was asked for.
class Scanner {
public:
    explicit Scanner(std::string_view text)
        : m_text(text)
    {
    }

    bool atEnd() const { return m_pos == m_text.size(); }
    // True only when at least one blank was passed, so callers can demand blanks or ignore the
    // answer where they are optional.
    bool blanks()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && isXmlBlank(m_text[m_pos]))
            ++m_pos;
        return m_pos > start;
    }
    // A failed match leaves the position alone, so the caller can try another word at the same
    // place.
    bool literal(std::string_view expected)
    {
        if (m_text.substr(m_pos, expected.size()) != expected)
            return false;
        m_pos += expected.size();
        return true;
    }
    bool name(std::string_view* found = nullptr)
    {
        if (m_pos >= m_text.size() || !isNameStart(m_text[m_pos]))
            return false;
        const std::size_t start = m_pos++;
        while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
            ++m_pos;
        if (found)
            *found = m_text.substr(start, m_pos - start);
        return true;
    }
    // "=" with optional blanks around it.
    bool equals()
    {
        blanks();
        if (!literal("="))
            return false;
        blanks();
        return true;
    }
    // A quoted value holding none of the forbidden characters.
    bool quoted(std::string_view forbidden, std::string_view* found = nullptr)
    {
        if (m_pos >= m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\''))
            return false;
        const char quote = m_text[m_pos];
        // The first quote of the same kind ends the value; the other kind may stand inside.
        const std::size_t close = m_text.find(quote, m_pos + 1);
        if (close == std::string_view::npos)
            return false;
        const std::string_view value = m_text.substr(m_pos + 1, close - m_pos - 1);
        if (value.find_first_of(forbidden) != std::string_view::npos)
            return false;
        if (found)
            *found = value;
        m_pos = close + 1;
        return true;
    }
    // The character just ahead, or NUL at the end.
    char ahead() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

bool isPubidLiteralText(std::string_view text)
{
    for (char c : text) {
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum && std::string_view(" \r\n-'()+,./:=?;!*#@$_%").find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

// <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, the encoding and
// standalone parts optional; the file is written in UTF-8, so no other
// encoding may be declared.
bool isXmlDeclaration(std::string_view line)
{
    Scanner s(line);
    std::string_view value;
    if (!s.literal("<?xml") || !s.blanks() || !s.literal("version") || !s.equals() || !s.quoted("<&", &value) ||
        value != "1.0")
        return false;
    // Tells whether a blank came last, which a further part needs. In
    // version="1.0"encoding="UTF-8" it is false, both optional parts are skipped and the test for
    // ?> fails.
    bool spaced = s.blanks();
    if (spaced && s.literal("encoding")) {
        if (!s.equals() || !s.quoted("<&", &value) || !ieq(value, "UTF-8"))
            return false;
        spaced = s.blanks();
    }
    if (spaced && s.literal("standalone")) {
        if (!s.equals() || !s.quoted("<&", &value) || (value != "yes" && value != "no"))
            return false;
        s.blanks();
    }
    return s.literal("?>") && s.atEnd();
}

// A processing instruction other than the XML declaration.
bool isInstruction(std::string_view line)
{
    Scanner s(line);
    std::string_view target;
    // The target xml in any letter case is refused, so a misplaced declaration cannot pass as an
    // instruction.
    if (!s.literal("<?") || !s.name(&target) || ieq(target, "xml"))
        return false;
    const std::string_view rest = line.substr(2 + target.size());
    if (rest.size() < 2 || rest.substr(rest.size() - 2) != "?>")
        return false;
    const std::string_view content = rest.substr(0, rest.size() - 2);
    // The content must be empty or start with a blank: <?a b?> passes with " b", while <?a+b?>
    // fails.
    return content.find("?>") == std::string_view::npos && (content.empty() || isXmlBlank(content.front()));
}

bool isComment(std::string_view line)
{
    // Seven is the length of both marks together, so in <!--> the dashes cannot serve as start and
    // end at once.
    if (line.size() < 7 || line.substr(0, 4) != "<!--" || line.substr(line.size() - 3) != "-->")
        return false;
    const std::string_view inner = line.substr(4, line.size() - 7);
    // <!--a---> leaves "a-" as the inner text, and its last dash would make a double one with the
    // end mark.
    return inner.find("--") == std::string_view::npos && (inner.empty() || inner.back() != '-');
}

// <!DOCTYPE plist>, or with a PUBLIC or SYSTEM identifier, and nothing
// declared within.
bool isDocumentType(std::string_view line)
{
    Scanner s(line);
    if (!s.literal("<!DOCTYPE") || !s.blanks() || !s.name())
        return false;
    if (s.blanks()) {
        if (s.literal("PUBLIC")) {
            std::string_view publicId;
            if (!s.blanks() || !s.quoted("", &publicId) || !isPubidLiteralText(publicId) || !s.blanks() ||
                !s.quoted(""))
                return false;
        } else if (s.literal("SYSTEM")) {
            if (!s.blanks() || !s.quoted(""))
                return false;
        }
        s.blanks();
    }
    // Declarations in square brackets fail here, as only > may follow.
    return s.literal(">") && s.atEnd();
}

// <plist>, or with attributes, each once.
bool isPlistStartTag(std::string_view line)
{
    Scanner s(line);
    if (!s.literal("<plist"))
        return false;
    std::vector<std::string_view> names;
    for (;;) {
        const bool spaced = s.blanks();
        // The end is tried before an attribute, so blanks before > are allowed. A slash fits
        // neither, so <plist/> fails.
        if (s.literal(">"))
            return s.atEnd();
        std::string_view attribute;
        if (!spaced || !s.name(&attribute) || !s.equals() || !s.quoted("<&"))
            return false;
        for (std::string_view earlier : names) {
            // Names are compared by exact case, so version and Version are two attributes.
            if (earlier == attribute)
                return false;
        }
        names.push_back(attribute);
    }
}

} // namespace

namespace plistProlog {

bool mayPrecedeRoot(std::string_view line)
{
    line = trimmedXmlBlanks(withoutByteOrderMark(line));
    if (line.empty() || istartsWith(line, "<?") || istartsWith(line, "<!"))
        return true;
    if (!istartsWith(line, "<plist"))
        return false;
    // The character after the name keeps out longer names such as <plists>. A line of just <plist
    // gives NUL and is refused.
    const char after = line.size() > 6 ? line[6] : '\0';
    return after == '>' || after == '/' || isXmlBlank(after);
}

bool isWellFormed(const std::vector<std::string>& lines)
{
    bool plistOpened = false;
    // Blank lines count here too, so a declaration after an empty first line is refused.
    bool anythingBefore = false;
    bool documentTypeSeen = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The file may start with a byte order mark.
        const std::string_view raw = i == 0 ? withoutByteOrderMark(lines[i]) : std::string_view(lines[i]);
        if (!isXmlText(raw))
            return false;
        const std::string_view line = trimmedXmlBlanks(raw);
        if (line.empty()) {
            anythingBefore = true;
            continue;
        }
        // After the plist start tag only blank lines may follow.
        if (plistOpened)
            return false;
        // The character after <?xml tells the declaration from a target such as xml-stylesheet,
        // which is matched as an instruction. The second test uses raw, which still has its
        // leading blanks, so an indented declaration fails.
        if (line.substr(0, 5) == "<?xml" && (line.size() == 5 || isXmlBlank(line[5]) || line[5] == '?')) {
            // Only the very first thing of the file.
            if (anythingBefore || raw.substr(0, 5) != "<?xml" || !isXmlDeclaration(line))
                return false;
        } else if (isDocumentType(line)) {
            if (documentTypeSeen)
                return false;
            documentTypeSeen = true;
        } else if (!isInstruction(line) && !isComment(line)) {
            if (!isPlistStartTag(line))
                return false;
            plistOpened = true;
        }
        anythingBefore = true;
    }
    // An empty list, or one without a start tag, gives false.
    return plistOpened;
}

} // namespace plistProlog
