/*
 * Rewrites an XML property list as one line per element in a single forward pass. run() pulls
 * tokens from nextToken(), which reads through a block buffer, and hands tags to handleTag(). That
 * moves m_stage forward from prolog to epilog and leaves the content of the plist element to
 * handleValue(), which keeps a stack of open containers and pulls further tokens through
 * readScalar(). Lines reach the sink as soon as they are complete, so a run that fails may already
 * have delivered some. Failures go through refuse(), whose false travels up the call chain and
 * ends the run.
 */
#include "update/PlistLineNormaliser.h"

namespace {

constexpr std::size_t kBlock = 64 * 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Empty text counts as blank, which lets "<true></true>" pass as a Boolean.
bool allBlank(std::string_view text)
{
    for (char c : text) {
        if (!isBlank(c))
            return false;
    }
    return true;
}

// The result is a view into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Follows the quoted literals of markup ("..." or '...'), one character at
// a time.
class Quotes {
public:
    // Whether the character stands outside every literal; the quotes that
    // open and close a literal belong to it.
    bool outside(char c)
    {
        // Only the quote that opened the literal closes it: in "it's" the apostrophe is ordinary
        // content, because m_quote holds the double quote.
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
// blank right after "<" or "</" or right before ">", "/>" or "?>".
std::string canonicalMarkup(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    Quotes quotes;
    for (char c : raw) {
        if (!quotes.outside(c)) {
            out.push_back(c);
            continue;
        }
        if (isBlank(c)) {
            // At this point the output is the whole markup so far, so comparing all of it finds
            // the blanks directly after the opening: "</ dict>" becomes "</dict>".
            const bool afterOpening = out == "<" || out == "</";
            if (!afterOpening && !out.empty() && out.back() != ' ')
                out.push_back(' ');
            continue;
        } else if (c == '>' && !out.empty() && out.back() == ' ') {
            out.pop_back();
        }
        // A blank before the slash or question mark shows itself as unwanted only once ">"
        // arrives. For "<string / >" the output stands at "<string / "; the step above drops the
        // last blank, this one the blank before "/", and the result is "<string/>".
        if (c == '>' && out.size() >= 2 && (out.back() == '/' || out.back() == '?') && out[out.size() - 2] == ' ')
            out.erase(out.size() - 2, 1);
        out.push_back(c);
    }
    return out;
}

bool isScalar(std::string_view name)
{
    return name == "string" || name == "integer" || name == "real" || name == "date" || name == "data";
}

bool isBoolean(std::string_view name)
{
    return name == "true" || name == "false";
}

} // namespace

PlistLineNormaliser::PlistLineNormaliser(LineSink sink, int64_t maxElementBytes)
    : m_sink(std::move(sink))
    , m_maxElementBytes(maxElementBytes)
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
    // An error counts only when no byte came with it, so bytes read before the failure are still
    // handed out. The flag is what lets callers tell a failed read from the end of the file, since
    // peek() gives -1 for both.
    if (m_end == 0 && std::ferror(m_in))
        m_readFailed = true;
    return m_end > 0;
}

int PlistLineNormaliser::peek()
{
    if (m_pos == m_end && !fill())
        return -1;
    // The cast keeps bytes from 0x80 up positive, so that none of them can be mistaken for the -1
    // that means no more input.
    return static_cast<unsigned char>(m_buffer[m_pos]);
}

int PlistLineNormaliser::get()
{
    const int c = peek();
    if (c >= 0)
        ++m_pos;
    return c;
}

bool PlistLineNormaliser::append(std::string& text, char c)
{
    // The test comes before the push, so a text can reach the bound exactly but not pass it.
    // Markup is measured as read, with its "<" and with blanks that are dropped later.
    if (static_cast<int64_t>(text.size()) >= m_maxElementBytes)
        return refuse("an element or a run of text past the size bound");
    text.push_back(c);
    return true;
}

// Returns false in every case, so that callers can write "return refuse(...)" or "ok ||
// refuse(...)". The first reason stays: a later call on the way out does not overwrite it.
bool PlistLineNormaliser::refuse(const std::string& why)
{
    if (!m_problem.empty())
        return false;
    // The reason quotes the input, which may hold anything: it is shown as
    // printable ASCII only, and short.
    constexpr std::size_t kShown = 160;
    for (std::size_t i = 0; i < why.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(why[i]);
        m_problem.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
    }
    if (why.size() > kShown)
        m_problem += "...";
    return false;
}

// ---------------------------------------------------------------------------
// Tokens

bool PlistLineNormaliser::nextToken(Token& token)
{
    token.text.clear();
    token.name.clear();
    // One character decides the kind of token. Text stops before "<" without consuming it, so the
    // next call starts exactly at the markup.
    const int c = peek();
    if (c < 0) {
        token.kind = TokenKind::End;
        return !m_readFailed || refuse("the file could not be read");
    }
    return c == '<' ? readMarkup(token) : readText(token);
}

// Text up to the next "<" or the end, its line ends made LF.
bool PlistLineNormaliser::readText(Token& token)
{
    token.kind = TokenKind::Text;
    for (int c = peek(); c >= 0 && c != '<'; c = peek()) {
        get();
        if (c == '\r') {
            // CR LF becomes one LF and a lone CR becomes LF too. Looking ahead with peek() also
            // joins a pair split over two blocks, as it refills the buffer when needed.
            if (peek() == '\n')
                get();
            c = '\n';
        }
        if (!append(token.text, static_cast<char>(c)))
            return false;
    }
    // The loop also stops when a read fails; without this test a partial text would pass as
    // complete.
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
        return token.text.find_first_of("\r\n") == std::string::npos || refuse("a line end inside quoted markup");
    };

    if (peek() == '?') {
        // A processing instruction (the XML declaration): up to "?>".
        for (;;) {
            const int c = get();
            if (c < 0)
                return ended("a processing instruction");
            if (!append(raw, static_cast<char>(c)))
                return false;
            if (c == '>' && raw.size() >= 4 && raw[raw.size() - 2] == '?')
                break;
        }
        token.kind = TokenKind::Instruction;
        return keepMarkup();
    }

    if (peek() == '!') {
        raw.push_back(static_cast<char>(get()));
        if (peek() == '-') {
            // A comment: up to "-->"; not kept.
            for (;;) {
                const int c = get();
                if (c < 0)
                    return ended("a comment");
                if (!append(raw, static_cast<char>(c)))
                    return false;
                // The shortest comment, "<!---->", has 7 characters. The length test keeps the
                // dashes of the opening from counting as those of the end, so "<!-->" reads on.
                if (raw.size() >= 7 && raw.compare(raw.size() - 3, 3, "-->") == 0)
                    break;
            }
            // Only the first dash was seen before the loop; the second is checked here, so
            // "<!-x-->" is refused.
            if (raw.compare(0, 4, "<!--") != 0)
                return refuse("a malformed comment");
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
                // A ">" inside the brackets belongs to the internal subset. In <!DOCTYPE plist
                // [<!ENTITY a "b">]> the first ">" is met at depth 1 and passed over, the second
                // at depth 0 and ends the declaration. Brackets within quotes do not count.
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                break;
            }
        }
        // The character after the word must be a blank, so that a longer word such as "<!DOCTYPES"
        // is not taken for the document type.
        if (raw.compare(0, 9, "<!DOCTYPE") != 0 || raw.size() < 10 || !isBlank(raw[9]))
            return refuse("a declaration other than the document type");
        token.kind = TokenKind::Doctype;
        return keepMarkup();
    }

    // A tag: up to the ">" outside quoted attribute values.
    Quotes quotes;
    for (;;) {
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
    // Must come before the name is cut out: the steps below rely on the markup having no blank
    // next to its brackets and slash, and on each remaining run outside quotes being one plain
    // blank.
    if (!keepMarkup())
        return false;
    // This is a view into token.text, which must stay unchanged while it is in use. Without the
    // brackets, "/dict" gives an end tag, "string/" an empty tag and "dict" a start tag.
    std::string_view inner(token.text);
    inner.remove_prefix(1);
    inner.remove_suffix(1);
    if (!inner.empty() && inner.front() == '/') {
        token.kind = TokenKind::EndTag;
        inner.remove_prefix(1);
    } else if (!inner.empty() && inner.back() == '/') {
        token.kind = TokenKind::EmptyTag;
        inner.remove_suffix(1);
    } else {
        token.kind = TokenKind::StartTag;
    }
    const std::size_t blank = inner.find(' ');
    // Without a blank the search gives npos, and substr then takes the whole rest as the name.
    token.name.assign(inner.substr(0, blank));
    if (token.name.empty())
        return refuse("a tag without a name");
    // Only the plist element carries attributes (its version).
    if (blank != std::string_view::npos && (token.kind == TokenKind::EndTag || token.name != "plist"))
        return refuse("a tag with attributes: " + token.text);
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
    // With no container open, the value just finished was the root. An end tag must therefore pop
    // its container before this call, so that the flag cleared below is that of the dictionary
    // around it.
    if (m_containers.empty()) {
        m_stage = Stage::AfterRoot;
        return;
    }
    Container& top = m_containers.back();
    if (!top.isArray)
        top.awaitsValue = false;
}

// The text of a value up to its end tag; nothing else may stand in it.
bool PlistLineNormaliser::readScalar(const std::string& name, std::string& content)
{
    // A token of its own is used because the caller's token, whose name is still needed, is passed
    // on as const.
    Token token;
    for (;;) {
        if (!nextToken(token))
            return false;
        switch (token.kind) {
        case TokenKind::Text:
            // Content is added to what the caller passes in, so callers start with an empty
            // string.
            if (static_cast<int64_t>(content.size() + token.text.size()) > m_maxElementBytes)
                return refuse("an element or a run of text past the size bound");
            content += token.text;
            break;
        case TokenKind::EndTag:
            if (token.name == name)
                return true;
            return refuse("</" + token.name + "> inside <" + name + ">");
        case TokenKind::End:
            return refuse("the file ends inside <" + name + ">");
        // Comments and instructions end up here too: run() skips them between elements, but inside
        // a key or a scalar value they are refused.
        default:
            return refuse("markup inside <" + name + ">");
        }
    }
}

// Handles one tag inside the plist element. The top of the stack decides what may come: an array
// takes values, a dictionary takes a key and a value in turn, and an empty stack takes only the
// root dictionary.
bool PlistLineNormaliser::handleValue(const Token& token)
{
    const std::string& name = token.name;
    if (!m_containers.empty()) {
        Container& top = m_containers.back();
        const char* own = top.isArray ? "array" : "dict";
        if (token.kind == TokenKind::EndTag) {
            if (name != own)
                return refuse("</" + name + "> where </" + own + "> belongs");
            // The dictionary may close only between pairs: "<key>a</key></dict>" is refused here.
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
            // Looking for LF is enough, since readText() has already turned every CR into one.
            if (key.find('\n') != std::string::npos)
                return refuse("a key over several lines");
            m_containers.back().awaitsValue = true;
            return putLine("<key>" + key + "</key>");
        }
        if (!top.isArray && name == "key")
            return refuse("a key without its value");
    } else {
        // Reached when "</plist>" directly follows the plist start tag.
        if (token.kind == TokenKind::EndTag)
            return refuse("a plist element without a value");
        if (name != "dict")
            return refuse("the root is no dictionary");
    }

    // A value is due.
    if (token.kind == TokenKind::EmptyTag) {
        // A number or a date needs content, so "<integer/>" is refused, while the empty forms of
        // strings, data and containers are values. A root written as "<dict/>" is complete at once
        // and moves the stage on.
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
        // The value is not done yet: a dictionary around it keeps awaitsValue set until the
        // matching end tag calls valueDone().
        m_containers.push_back({name == "array", false});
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
        // The long form "<true></true>" goes out as "<true/>", so both spellings give the same
        // line.
        line = "<" + name + "/>";
    } else if (name == "string") {
        // The content goes out as read, with its blanks and entities, because they are part of the
        // string; only its line ends were made LF.
        line = "<string>" + content + "</string>";
    } else if (name == "data") {
        // Base64 text: its blanks and line ends carry nothing.
        std::string packed;
        packed.reserve(content.size());
        for (char c : content) {
            if (!isBlank(c))
                packed.push_back(c);
        }
        line = "<data>" + packed + "</data>";
    } else {
        // Line ends around the value are trimmed first, so a number on a line of its own between
        // its tags is accepted; one that is left stands within the value.
        const std::string_view value = trimmed(content);
        if (value.find('\n') != std::string_view::npos)
            return refuse("<" + name + "> over several lines");
        line = "<" + name + ">" + std::string(value) + "</" + name + ">";
    }
    if (!putLine(line))
        return false;
    valueDone();
    return true;
}

bool PlistLineNormaliser::handleTag(const Token& token)
{
    // The stages only move forward. Root is left by valueDone() and not here, once the root
    // dictionary is complete.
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

// Resets the state left by an earlier run, so one object can read several files in turn. The file
// stays the caller's to close.
bool PlistLineNormaliser::run(std::FILE* in)
{
    m_in = in;
    m_buffer.assign(kBlock, '\0');
    m_pos = m_end = 0;
    m_readFailed = false;
    m_stage = Stage::Prolog;
    m_containers.clear();
    m_problem.clear();

    // A UTF-8 byte-order mark carries nothing.
    if (peek() == 0xEF && m_end - m_pos >= 3 && m_buffer[m_pos + 1] == '\xBB' && m_buffer[m_pos + 2] == '\xBF')
        m_pos += 3;

    Token token;
    for (;;) {
        if (!nextToken(token))
            return false;
        switch (token.kind) {
        case TokenKind::End:
            // The end of the input is good only after "</plist>"; any other stage means that
            // something is missing.
            if (m_stage == Stage::Epilog)
                return true;
            return refuse(m_stage == Stage::Prolog ? "no plist element" : "the file ends before </plist>");
        case TokenKind::Text:
            // Blank runs are the layout between elements and are dropped here, which removes
            // indentation and empty lines.
            if (!allBlank(token.text))
                return refuse("text outside the elements");
            break;
        case TokenKind::Comment:
            break;
        case TokenKind::Instruction:
            // The XML declaration stays; an instruction in the body carries nothing.
            if (m_stage == Stage::Prolog && !putLine(token.text))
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
