#include "plist/PlistLineNormaliser.h"

#include "plist/plistText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kBlock = 64 * 1024;

using plistText::isXmlBlank;
using plistText::trimmedXmlBlanks;

bool allBlank(std::string_view text)
{
    for (char c : text) {
        if (!isXmlBlank(c))
            return false;
    }
    return true;
}

std::string_view skipBlanks(std::string_view text)
{
    while (!text.empty() && isXmlBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Names of elements, attributes, instructions and the document type. Only
// ASCII names without a namespace prefix are taken: a property list has no
// other.
bool isNameStart(char c)
{
    return isAsciiLetter(c) || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || isDigit(c) || c == '.' || c == '-';
}

// The name at the start of the text; empty when it starts with none.
std::string_view leadingName(std::string_view text)
{
    if (text.empty() || !isNameStart(text.front()))
        return {};
    std::size_t length = 1;
    while (length < text.size() && isNameChar(text[length]))
        ++length;
    return text.substr(0, length);
}

// A character that XML 1.0 allows in a document.
bool isXmlCharacter(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The text as the property-list reader takes it back: "&", "<" and ">"
// escaped, nothing else.
std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// The key as the store compares keys: ASCII letters in lower case.
std::size_t keyHash(std::string_view key)
{
    std::string folded(key);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return std::hash<std::string>{}(folded);
}

// Follows the quoted literals of markup ("..." or '...'), one character at
// a time.
class Quotes {
public:
    // Whether the character stands outside every literal; the quotes that
    // open and close a literal belong to it.
    bool outside(char c)
    {
        if (m_quote) {
            if (c == m_quote)
                m_quote = 0;
            return false;
        }
        if (c == '"' || c == '\'') {
            m_quote = c;
            return false;
        }
        return true;
    }
    bool inLiteral() const { return m_quote != 0; }

private:
    char m_quote = 0;
};

// The markup with every run of blanks outside quotes made one blank, and no
// blank right before ">", "/>" or "?>".
std::string canonicalMarkup(std::string_view raw)
{
    // Most markup ("<key>", "</string>") has neither blanks nor quotes and
    // stays as it is.
    if (std::none_of(raw.begin(), raw.end(), [](char c) { return isXmlBlank(c) || c == '"' || c == '\''; }))
        return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    Quotes quotes;
    for (char c : raw) {
        if (!quotes.outside(c)) {
            out.push_back(c);
            continue;
        }
        if (isXmlBlank(c)) {
            if (!out.empty() && out.back() != ' ')
                out.push_back(' ');
            continue;
        } else if (c == '>' && !out.empty() && out.back() == ' ') {
            out.pop_back();
        }
        if (c == '>' && out.size() >= 2 && (out.back() == '/' || out.back() == '?') && out[out.size() - 2] == ' ')
            out.erase(out.size() - 2, 1);
        out.push_back(c);
    }
    return out;
}

// Attributes of a tag or pseudo-attributes of the XML declaration: each
// after at least one blank, a name, "=" with blanks around it or not, and a
// value in single or double quotes. Blanks may end the list. False when the
// text is no such list.
struct Attribute {
    std::string_view name;
    std::string_view value;
};
bool parseAttributes(std::string_view text, std::vector<Attribute>& attributes)
{
    for (;;) {
        const std::string_view afterBlanks = skipBlanks(text);
        if (afterBlanks.empty())
            return true;
        if (afterBlanks.size() == text.size())
            return false; // no blank before the attribute
        text = afterBlanks;
        const std::string_view name = leadingName(text);
        if (name.empty())
            return false;
        text = skipBlanks(text.substr(name.size()));
        if (text.empty() || text.front() != '=')
            return false;
        text = skipBlanks(text.substr(1));
        if (text.empty() || (text.front() != '"' && text.front() != '\''))
            return false;
        const std::size_t close = text.find(text.front(), 1);
        if (close == std::string_view::npos)
            return false;
        attributes.push_back({name, text.substr(1, close - 1)});
        text = text.substr(close + 1);
    }
}

bool isScalar(std::string_view name)
{
    return name == "string" || name == "integer" || name == "real" || name == "date" || name == "data";
}

bool isBoolean(std::string_view name)
{
    return name == "true" || name == "false";
}

bool isPublicIdCharacter(char c)
{
    return isAsciiLetter(c) || isDigit(c) || std::strchr(" \r\n-'()+,./:=?;!*#@$_%", c) != nullptr;
}

} // namespace

PlistLineNormaliser::PlistLineNormaliser(LineSink sink, int64_t maxElementBytes, int64_t maxElements,
                                         RepeatedKeys repeatedKeys)
    : m_sink(std::move(sink))
    , m_maxElementBytes(maxElementBytes)
    , m_maxElements(maxElements)
    , m_repeatedKeys(repeatedKeys)
{
}

// ---------------------------------------------------------------------------
// Reading the input

bool PlistLineNormaliser::fill()
{
    if (!m_in || m_readFailed)
        return false;
    m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_in);
    m_pos = 0;
    if (m_end == 0 && std::ferror(m_in))
        m_readFailed = true;
    return m_end > 0;
}

int PlistLineNormaliser::peek()
{
    // After a refusal the input reads as ended.
    if (!m_problem.empty() || (m_pos == m_end && !fill()))
        return -1;
    return static_cast<unsigned char>(m_buffer[m_pos]);
}

int PlistLineNormaliser::get()
{
    const int c = peek();
    if (c < 0)
        return c;
    ++m_pos;
    return checkCharacter(static_cast<unsigned char>(c)) ? c : -1;
}

// Every byte taken passes here: the input must be UTF-8 (no overlong forms,
// no surrogates) of characters that XML allows.
bool PlistLineNormaliser::checkCharacter(unsigned char byte)
{
    if (m_sequenceLeft == 0) {
        if (byte < 0x80) {
            return byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r' ||
                   refuse("a control character (" + std::to_string(byte) + ") in the text");
        }
        if (byte >= 0xC2 && byte <= 0xDF) {
            m_sequenceLeft = 1;
            m_codePoint = byte & 0x1Fu;
            m_sequenceMinimum = 0x80;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            m_sequenceLeft = 2;
            m_codePoint = byte & 0x0Fu;
            m_sequenceMinimum = 0x800;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            m_sequenceLeft = 3;
            m_codePoint = byte & 0x07u;
            m_sequenceMinimum = 0x10000;
        } else {
            return refuse("text that is not UTF-8");
        }
        return true;
    }
    if ((byte & 0xC0) != 0x80)
        return refuse("text that is not UTF-8");
    m_codePoint = (m_codePoint << 6) | (byte & 0x3Fu);
    if (--m_sequenceLeft > 0)
        return true;
    if (m_codePoint < m_sequenceMinimum || m_codePoint > 0x10FFFF || (m_codePoint >= 0xD800 && m_codePoint <= 0xDFFF))
        return refuse("text that is not UTF-8");
    return isXmlCharacter(m_codePoint) || refuse("a character that XML does not allow");
}

// Takes the run of plain ASCII characters at the reading position (tab, LF
// and the printable ones, none of `stops`) into `text` at once, as far as the
// buffer and the size bound go: characters that get() and append() would
// each take unchanged. What ends the run is read one byte at a time.
void PlistLineNormaliser::takePlainRun(std::string& text, std::string_view stops)
{
    if (m_sequenceLeft != 0 || !m_problem.empty() || static_cast<int64_t>(text.size()) >= m_maxElementBytes)
        return;
    const std::size_t room = static_cast<std::size_t>(m_maxElementBytes - static_cast<int64_t>(text.size()));
    const std::size_t limit = m_pos + std::min(m_end - m_pos, room);
    std::size_t end = m_pos;
    while (end < limit) {
        const unsigned char byte = static_cast<unsigned char>(m_buffer[end]);
        if (byte >= 0x80 || (byte < 0x20 && byte != '\t' && byte != '\n'))
            break;
        bool stop = false;
        for (const char c : stops)
            stop = stop || c == static_cast<char>(byte);
        if (stop)
            break;
        ++end;
    }
    text.append(m_buffer.data() + m_pos, end - m_pos);
    m_pos = end;
}

bool PlistLineNormaliser::append(std::string& text, char c)
{
    if (static_cast<int64_t>(text.size()) >= m_maxElementBytes)
        return refuse("an element or a run of text past the size bound");
    text.push_back(c);
    return true;
}

bool PlistLineNormaliser::refuse(const std::string& why)
{
    if (!m_problem.empty())
        return false;
    // The reason may quote the input, which may hold anything: it is kept
    // short (cut between characters), and whoever prints it escapes it.
    constexpr std::size_t kShown = 160;
    if (why.size() <= kShown) {
        m_problem = why;
        return false;
    }
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(why[cut]) & 0xC0) == 0x80)
        --cut;
    m_problem = why.substr(0, cut) + "\xe2\x80\xa6";
    return false;
}

// ---------------------------------------------------------------------------
// Tokens

bool PlistLineNormaliser::nextToken(Token& token)
{
    token.text.clear();
    token.name.clear();
    const int c = peek();
    if (c < 0) {
        token.kind = TokenKind::End;
        if (!m_problem.empty())
            return false;
        if (m_readFailed)
            return refuse("the file could not be read");
        return m_sequenceLeft == 0 || refuse("the file ends inside a UTF-8 character");
    }
    return c == '<' ? readMarkup(token) : readText(token);
}

// Text up to the next "<" or the end, its line ends made LF.
bool PlistLineNormaliser::readText(Token& token)
{
    token.kind = TokenKind::Text;
    for (;;) {
        takePlainRun(token.text, "<");
        int c = peek();
        if (c < 0 || c == '<')
            break;
        if (get() < 0)
            return false;
        if (c == '\r') {
            if (peek() == '\n')
                get();
            c = '\n';
        }
        if (!append(token.text, static_cast<char>(c)))
            return false;
    }
    if (!m_problem.empty())
        return false;
    return !m_readFailed || refuse("the file could not be read");
}

bool PlistLineNormaliser::readMarkup(Token& token)
{
    std::string raw;
    raw.push_back(static_cast<char>(get())); // '<'
    const auto ended = [this](const char* where) {
        return refuse(m_readFailed ? std::string("the file could not be read")
                                   : std::string("the file ends inside ") + where);
    };
    // Markup goes out on one line: a line end can stand only inside a quoted
    // literal (blanks outside them are made single), which no property list
    // of ours has.
    const auto keepMarkup = [this, &token, &raw] {
        token.text = canonicalMarkup(raw);
        const bool oneLine = std::none_of(token.text.begin(), token.text.end(), [](char c) { return c == '\r' || c == '\n'; });
        return oneLine || refuse("a line end inside quoted markup");
    };

    // Takes the markup up to and with `end`, which counts from `least`
    // characters on (so that "<!-->" is no comment).
    const auto takeUpTo = [&](std::string_view end, std::size_t least, const char* where) {
        for (;;) {
            const int c = get();
            if (c < 0)
                return ended(where);
            if (!append(raw, static_cast<char>(c)))
                return false;
            if (c == '>' && raw.size() >= least && raw.compare(raw.size() - end.size(), end.size(), end) == 0)
                return true;
        }
    };

    if (peek() == '?') {
        // A processing instruction (the XML declaration): up to "?>".
        if (!takeUpTo("?>", 4, "a processing instruction"))
            return false;
        token.kind = TokenKind::Instruction;
        token.name = leadingName(std::string_view(raw).substr(2));
        return checkInstruction(raw) && keepMarkup();
    }

    if (peek() == '!') {
        raw.push_back(static_cast<char>(get()));
        if (peek() == '[') {
            // A CDATA section: text taken as it stands, up to "]]>". It
            // becomes text with its markup characters escaped, so it reads
            // as the same characters wherever text may stand.
            if (!takeUpTo("]]>", 12, "a CDATA section"))
                return false;
            if (raw.compare(0, 9, "<![CDATA[") != 0)
                return refuse("a malformed CDATA section");
            // Its line ends are made LF, as those of other text.
            std::string content;
            const std::string_view inside = std::string_view(raw).substr(9, raw.size() - 12);
            for (std::size_t i = 0; i < inside.size(); ++i) {
                if (inside[i] != '\r')
                    content.push_back(inside[i]);
                else if (i + 1 == inside.size() || inside[i + 1] != '\n')
                    content.push_back('\n');
            }
            token.kind = TokenKind::Text;
            token.text = escaped(content);
            return true;
        }
        if (peek() == '-') {
            // A comment: up to "-->"; not kept.
            if (!takeUpTo("-->", 7, "a comment"))
                return false;
            if (raw.compare(0, 4, "<!--") != 0)
                return refuse("a malformed comment");
            const std::string_view content = std::string_view(raw).substr(4, raw.size() - 7);
            if (content.find("--") != std::string_view::npos || (!content.empty() && content.back() == '-'))
                return refuse("\"--\" inside a comment");
            token.kind = TokenKind::Comment;
            return true;
        }
        // A markup declaration: the document type, with quoted literals and
        // an internal subset in brackets.
        Quotes quotes;
        int brackets = 0;
        for (;;) {
            const int c = get();
            if (c < 0)
                return ended("a declaration");
            if (!append(raw, static_cast<char>(c)))
                return false;
            if (!quotes.outside(static_cast<char>(c)))
                continue;
            if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                break;
            }
        }
        if (raw.compare(0, 9, "<!DOCTYPE") != 0 || raw.size() < 10 || !isXmlBlank(raw[9]))
            return refuse("a declaration other than the document type");
        token.kind = TokenKind::Doctype;
        return checkDoctype(raw) && keepMarkup();
    }

    // A tag: up to the ">" outside quoted attribute values.
    Quotes quotes;
    for (;;) {
        // Nothing but quotes changes the state of the quotes.
        takePlainRun(raw, "<>\"'");
        const int c = get();
        if (c < 0)
            return ended("a tag");
        if (c == '<' && !quotes.inLiteral())
            return refuse("a \"<\" inside a tag");
        if (!append(raw, static_cast<char>(c)))
            return false;
        if (quotes.outside(static_cast<char>(c)) && c == '>')
            break;
    }
    return checkTag(raw, token) && keepMarkup();
}

// "<?" target, then a blank or "?>". The target "xml" is the XML
// declaration, which only the very start of the file may hold: version 1.0,
// then optionally the encoding (UTF-8) and standalone, in this order.
bool PlistLineNormaliser::checkInstruction(const std::string& raw)
{
    std::string_view rest = std::string_view(raw).substr(2, raw.size() - 4); // between "<?" and "?>"
    const std::string_view target = leadingName(rest);
    if (target.empty())
        return refuse("a processing instruction without a name");
    rest.remove_prefix(target.size());
    if (!rest.empty() && !isXmlBlank(rest.front()))
        return refuse("a processing instruction without a name");
    const auto isXml = [](std::string_view name) {
        return name.size() == 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l';
    };
    if (!isXml(target))
        return true;
    if (target != "xml")
        return refuse("a processing instruction named " + std::string(target));
    if (!m_atStart)
        return refuse("an XML declaration that is not the first thing in the file");

    std::vector<Attribute> attributes;
    if (!parseAttributes(rest, attributes) || attributes.empty())
        return refuse("a malformed XML declaration");
    std::size_t next = 0;
    if (attributes[next].name != "version" || attributes[next].value != "1.0")
        return refuse("an XML declaration of a version other than 1.0");
    ++next;
    if (next < attributes.size() && attributes[next].name == "encoding") {
        const std::string_view encoding = attributes[next].value;
        const bool utf8 = encoding.size() == 5 && (encoding[0] | 0x20) == 'u' && (encoding[1] | 0x20) == 't' &&
                          (encoding[2] | 0x20) == 'f' && encoding[3] == '-' && encoding[4] == '8';
        if (!utf8)
            return refuse("an encoding other than UTF-8: " + std::string(encoding));
        ++next;
    }
    if (next < attributes.size() && attributes[next].name == "standalone") {
        if (attributes[next].value != "yes" && attributes[next].value != "no")
            return refuse("a malformed XML declaration");
        ++next;
    }
    return next == attributes.size() || refuse("a malformed XML declaration");
}

// "<!DOCTYPE" name, optionally SYSTEM "literal" or PUBLIC "id" "literal",
// and no declarations of its own (they could define entities).
bool PlistLineNormaliser::checkDoctype(const std::string& raw)
{
    if (m_doctypeSeen)
        return refuse("a second document type");
    m_doctypeSeen = true;
    std::string_view rest = std::string_view(raw).substr(9, raw.size() - 10); // between "<!DOCTYPE" and ">"
    const auto malformed = [this] { return refuse("a malformed document type"); };
    rest = skipBlanks(rest);
    const std::string_view name = leadingName(rest);
    if (name.empty())
        return malformed();
    rest.remove_prefix(name.size());
    const auto literal = [&rest](std::string_view& value) {
        std::string_view text = skipBlanks(rest);
        if (text.size() == rest.size() || text.empty() || (text.front() != '"' && text.front() != '\''))
            return false;
        const std::size_t close = text.find(text.front(), 1);
        if (close == std::string_view::npos)
            return false;
        value = text.substr(1, close - 1);
        rest = text.substr(close + 1);
        return true;
    };
    const std::string_view afterBlanks = skipBlanks(rest);
    if (afterBlanks.size() < rest.size()) {
        const std::string_view keyword = leadingName(afterBlanks);
        std::string_view publicId, systemId;
        if (keyword == "SYSTEM") {
            rest = afterBlanks.substr(keyword.size());
            if (!literal(systemId))
                return malformed();
        } else if (keyword == "PUBLIC") {
            rest = afterBlanks.substr(keyword.size());
            if (!literal(publicId) || !literal(systemId))
                return malformed();
            for (char c : publicId) {
                if (!isPublicIdCharacter(c))
                    return malformed();
            }
        } else if (!keyword.empty()) {
            return malformed();
        }
        // Taken as an address: no reference or markup in it.
        if (systemId.find_first_of("&<") != std::string_view::npos)
            return malformed();
    }
    rest = skipBlanks(rest);
    if (!rest.empty() && rest.front() == '[')
        return refuse("a document type with declarations of its own");
    return rest.empty() || malformed();
}

// "<" name attributes ">", "<" name attributes "/>" or "</" name ">", with
// blanks allowed before the ">" and between attributes only; attributes
// stand only on the plist element (its version).
bool PlistLineNormaliser::checkTag(const std::string& raw, Token& token)
{
    std::string_view inner = std::string_view(raw).substr(1, raw.size() - 2);
    if (!inner.empty() && inner.front() == '/') {
        token.kind = TokenKind::EndTag;
        inner.remove_prefix(1);
    } else if (!inner.empty() && inner.back() == '/') {
        token.kind = TokenKind::EmptyTag;
        inner.remove_suffix(1);
    } else {
        token.kind = TokenKind::StartTag;
    }
    const std::string_view name = leadingName(inner);
    if (name.empty())
        return refuse("a tag without a name");
    token.name.assign(name);
    const std::string_view rest = inner.substr(name.size());
    if (token.kind == TokenKind::EndTag)
        return allBlank(rest) || refuse("an end tag with more than its name: " + canonicalMarkup(raw));
    std::vector<Attribute> attributes;
    if (!parseAttributes(rest, attributes))
        return refuse("a malformed tag: " + canonicalMarkup(raw));
    if (attributes.empty())
        return true;
    if (token.name != "plist" || token.kind != TokenKind::StartTag)
        return refuse("a tag with attributes: " + canonicalMarkup(raw));
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const Attribute& attribute = attributes[i];
        std::string value;
        if (attribute.value.find('<') != std::string_view::npos || !decodeText(attribute.value, value))
            return refuse("a malformed tag: " + canonicalMarkup(raw));
        for (std::size_t j = 0; j < i; ++j) {
            if (attributes[j].name == attribute.name)
                return refuse("an attribute twice: " + canonicalMarkup(raw));
        }
    }
    return true;
}

// The text with its references decoded: the five named ones and the numeric
// ones, each once. A CR made by a reference becomes a line end.
bool PlistLineNormaliser::decodeText(std::string_view raw, std::string& out)
{
    out.clear();
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == ']' && raw.compare(i, 3, "]]>") == 0)
            return refuse("\"]]>\" in a text");
        if (c != '&') {
            out.push_back(c);
            continue;
        }
        const std::size_t semicolon = raw.find(';', i + 1);
        if (semicolon == std::string_view::npos)
            return refuse("a bare \"&\" in a text");
        const std::string_view reference = raw.substr(i + 1, semicolon - i - 1);
        i = semicolon;
        if (reference.empty() || reference.front() != '#') {
            static constexpr std::pair<std::string_view, char> kNamed[] = {
                {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''}, {"quot", '"'}};
            bool known = false;
            for (const auto& [name, character] : kNamed) {
                if (reference == name) {
                    out.push_back(character);
                    known = true;
                    break;
                }
            }
            if (!known)
                return refuse("an unknown entity &" + std::string(reference) + ";");
            continue;
        }
        const bool hex = reference.size() > 1 && reference[1] == 'x';
        const std::string_view digits = reference.substr(hex ? 2 : 1);
        uint32_t value = 0;
        bool valid = !digits.empty();
        for (char d : digits) {
            int digit = -1;
            if (isDigit(d))
                digit = d - '0';
            else if (hex && d >= 'a' && d <= 'f')
                digit = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F')
                digit = d - 'A' + 10;
            if (digit < 0 || value > 0x10FFFF) {
                valid = false;
                break;
            }
            value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        }
        if (!valid || !isXmlCharacter(value))
            return refuse("a character reference to no character XML allows: &" + std::string(reference) + ";");
        appendUtf8(out, value == '\r' ? uint32_t('\n') : value);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Structure

bool PlistLineNormaliser::putLine(std::string_view line)
{
    return m_sink(line) || refuse("the rewritten file could not be written");
}

void PlistLineNormaliser::valueDone()
{
    if (m_containers.empty()) {
        m_stage = Stage::AfterRoot;
        return;
    }
    Container& top = m_containers.back();
    if (!top.isArray)
        top.awaitsValue = false;
}

// The text of a value up to its end tag, references decoded; nothing else
// may stand in it.
bool PlistLineNormaliser::readScalar(const std::string& name, std::string& content)
{
    std::string raw;
    Token token;
    for (;;) {
        if (!nextToken(token))
            return false;
        switch (token.kind) {
        case TokenKind::Text:
            if (static_cast<int64_t>(raw.size() + token.text.size()) > m_maxElementBytes)
                return refuse("an element or a run of text past the size bound");
            raw += token.text;
            break;
        case TokenKind::EndTag:
            if (token.name == name)
                return decodeText(raw, content);
            return refuse("</" + token.name + "> inside <" + name + ">");
        case TokenKind::End:
            return refuse("the file ends inside <" + name + ">");
        case TokenKind::Comment:
            // Not part of the text, as between elements.
            break;
        default:
            return refuse("markup inside <" + name + ">");
        }
    }
}

bool PlistLineNormaliser::handleValue(const Token& token)
{
    const std::string& name = token.name;
    if (!m_containers.empty()) {
        Container& top = m_containers.back();
        const char* own = top.isArray ? "array" : "dict";
        if (token.kind == TokenKind::EndTag) {
            if (name != own)
                return refuse("</" + name + "> where </" + own + "> belongs");
            if (top.awaitsValue)
                return refuse("a key without its value");
            m_containers.pop_back();
            if (!putLine(name == "array" ? "</array>" : "</dict>"))
                return false;
            valueDone();
            return true;
        }
        if (!top.isArray && !top.awaitsValue) {
            if (token.kind == TokenKind::EndTag || name != "key")
                return refuse("<" + name + "> where a key belongs");
            std::string key; // "<key/>" is the empty key
            if (token.kind == TokenKind::StartTag && !readScalar(name, key))
                return false;
            if (key.find('\n') != std::string::npos)
                return refuse("a key over several lines");
            Container& dict = m_containers.back();
            if (m_repeatedKeys == RepeatedKeys::Refused && !dict.keys.insert(keyHash(key)).second)
                return refuse("the key \"" + key + "\" twice in one dictionary");
            dict.awaitsValue = true;
            return putLine("<key>" + escaped(key) + "</key>");
        }
        if (!top.isArray && name == "key")
            return refuse("a key without its value");
    } else {
        if (token.kind == TokenKind::EndTag)
            return refuse("a plist element without a value");
        if (name != "dict")
            return refuse("the root is no dictionary");
    }

    // A value is due.
    if (token.kind == TokenKind::EmptyTag) {
        if (name != "dict" && name != "array" && name != "string" && name != "data" && !isBoolean(name))
            return refuse("<" + name + "/> is no value");
        if (!putLine("<" + name + "/>"))
            return false;
        valueDone();
        return true;
    }
    if (token.kind != TokenKind::StartTag)
        return refuse("an unexpected end tag </" + name + ">");
    if (name == "dict" || name == "array") {
        m_containers.push_back({name == "array", false, {}});
        return putLine("<" + name + ">");
    }
    if (!isScalar(name) && !isBoolean(name))
        return refuse("<" + name + "> is no value");

    std::string content;
    if (!readScalar(name, content))
        return false;
    std::string line;
    if (isBoolean(name)) {
        if (!allBlank(content))
            return refuse("text inside <" + name + ">");
        line = "<" + name + "/>";
    } else if (name == "string") {
        line = "<string>" + escaped(content) + "</string>";
    } else if (name == "data") {
        // Base64 text: its blanks and line ends carry nothing.
        std::string packed;
        packed.reserve(content.size());
        for (char c : content) {
            if (!isXmlBlank(c))
                packed.push_back(c);
        }
        line = "<data>" + escaped(packed) + "</data>";
    } else {
        const std::string_view value = trimmedXmlBlanks(content);
        if (value.find('\n') != std::string_view::npos)
            return refuse("<" + name + "> over several lines");
        line = "<" + name + ">" + escaped(value) + "</" + name + ">";
    }
    if (!putLine(line))
        return false;
    valueDone();
    return true;
}

bool PlistLineNormaliser::handleTag(const Token& token)
{
    // Every element costs the tree that is read from the result: a small
    // download must not be able to ask for millions of them.
    if (token.kind != TokenKind::EndTag && ++m_elements > m_maxElements)
        return refuse("more than " + std::to_string(m_maxElements) + " elements");
    switch (m_stage) {
    case Stage::Prolog:
        if (token.kind == TokenKind::StartTag && token.name == "plist") {
            m_stage = Stage::Root;
            return putLine(token.text);
        }
        return refuse("no plist element");
    case Stage::Root:
        return handleValue(token);
    case Stage::AfterRoot:
        if (token.kind == TokenKind::EndTag && token.name == "plist") {
            m_stage = Stage::Epilog;
            return putLine("</plist>");
        }
        return refuse("more than one value in the plist element");
    case Stage::Epilog:
        break;
    }
    return refuse("markup after </plist>");
}

bool PlistLineNormaliser::run(std::FILE* in)
{
    m_in = in;
    m_buffer.assign(kBlock, '\0');
    m_pos = m_end = 0;
    m_readFailed = false;
    m_sequenceLeft = 0;
    m_stage = Stage::Prolog;
    m_atStart = true;
    m_doctypeSeen = false;
    m_elements = 0;
    m_containers.clear();
    m_problem.clear();

    // A UTF-8 byte-order mark carries nothing.
    if (peek() == 0xEF && m_end - m_pos >= 3 && m_buffer[m_pos + 1] == '\xBB' && m_buffer[m_pos + 2] == '\xBF')
        m_pos += 3;
    if (peek() == 'b' && m_end - m_pos >= 6 && std::memcmp(m_buffer.data() + m_pos, "bplist", 6) == 0)
        return refuse("binary property list, not XML");

    Token token;
    for (;; m_atStart = false) {
        if (!nextToken(token))
            return false;
        switch (token.kind) {
        case TokenKind::End:
            if (m_stage == Stage::Epilog)
                return true;
            return refuse(m_stage == Stage::Prolog ? "no plist element" : "the file ends before </plist>");
        case TokenKind::Text:
            if (!allBlank(token.text))
                return refuse("text outside the elements");
            break;
        case TokenKind::Comment:
            break;
        case TokenKind::Instruction:
            // The XML declaration stays; another instruction carries nothing.
            if (token.name == "xml" && !putLine(token.text))
                return false;
            break;
        case TokenKind::Doctype:
            if (m_stage != Stage::Prolog)
                return refuse("a document type inside the document");
            if (!putLine(token.text))
                return false;
            break;
        case TokenKind::StartTag:
        case TokenKind::EndTag:
        case TokenKind::EmptyTag:
            if (!handleTag(token))
                return false;
            break;
        }
    }
}
