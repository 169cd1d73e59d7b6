// The line-oriented reader of the one-element-per-line property-list layout.
//
// It is deliberately not an XML parser: it reads one line at a time, cuts it
// into element pieces and handles each piece by a small set of rules. Nested
// containers are read with an explicit stack instead of recursion, so no input
// can exhaust the call stack, and lines are scanned in place.

#include "plist/plistDict.h"

#include "plist/plistLineReader.h"
#include "plist/plistText.h"

#include <charconv>
#include <vector>

using plistText::ieq;

namespace {

// Appends `text` with the entities the writer makes ("&amp;", "&lt;",
// "&gt;") decoded in one pass, so "&amp;lt;" gives "&lt;". Any other "&",
// such as a bare one in files written before "&" was escaped, stays.
void appendDecoded(std::string& out, std::string_view text)
{
    std::size_t from = 0;
    for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
        const std::string_view rest = text.substr(at);
        char decoded = 0;
        std::size_t length = 0;
        if (rest.substr(0, 4) == "&lt;") {
            decoded = '<';
            length = 4;
        } else if (rest.substr(0, 4) == "&gt;") {
            decoded = '>';
            length = 4;
        } else if (rest.substr(0, 5) == "&amp;") {
            decoded = '&';
            length = 5;
        } else {
            continue;
        }
        out.append(text.substr(from, at - from));
        out.push_back(decoded);
        from = at + length;
        at = from - 1;
    }
    out.append(text.substr(from));
}

// Whether `piece` is "</" + tag + ">", letter case ignored.
bool isClosingTag(std::string_view piece, std::string_view tag)
{
    return piece.size() == tag.size() + 3 && piece[0] == '<' && piece[1] == '/' && piece.back() == '>'
        && ieq(piece.substr(2, tag.size()), tag);
}

// Position of "</" + tag + (">" when `withGreater`) in `text`, npos when absent.
std::size_t findClosingTag(std::string_view text, std::string_view tag, bool withGreater)
{
    const std::size_t length = tag.size() + 2 + (withGreater ? 1 : 0);
    for (std::size_t at = text.find("</"); at != std::string_view::npos; at = text.find("</", at + 1)) {
        if (text.size() - at < length)
            return std::string_view::npos;
        if (ieq(text.substr(at + 2, tag.size()), tag) && (!withGreater || text[at + 2 + tag.size()] == '>'))
            return at;
    }
    return std::string_view::npos;
}

// Position of "</" + tag in `text` as findClosingTag finds it, in one pass
// that also tells whether another "<" comes before it or stands without it
// (markup inside the value, which the writer never writes).
std::size_t findValueEnd(std::string_view text, std::string_view tag, bool* markupBefore)
{
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (text.size() - at >= tag.size() + 2 && text[at + 1] == '/' && ieq(text.substr(at + 2, tag.size()), tag))
            return at;
        *markupBefore = true;
    }
    return std::string_view::npos;
}

// What reading may still build: the values a file may hold.
struct ReadBudget {
    int64_t left = 0;
    bool bounded = false;
    bool exhausted = false;

    void take()
    {
        if (bounded && left-- <= 0)
            exhausted = true;
    }
};

} // namespace

std::string plistDict::CodeToBrackets(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    appendDecoded(out, text);
    return out;
}

std::string_view plistDict::LStripNonPrintingChars(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 32)
        ++i;
    return text.substr(i);
}

// The reading state of one node while its lines are read.
class plistReadState {
public:
    plistDict* node = nullptr;
    bool isArray = false;
    std::string currentKey;
    std::string currentType;
    std::string currentTag;
    std::string collected;
    bool multiLine = false;
    bool selfClosing = false;
    // The last piece handled, in the form its handling left it, ends the node.
    bool stop = false;
    // Position of currentKey's entry in the node, -1 when not looked up yet.
    int entry = -1;
    // Pieces of the line that still wait while a child reads its lines:
    // tail from tailPos on.
    std::string tail;
    std::size_t tailPos = 0;
    bool hasTail = false;
    ReadBudget* budget = nullptr;

    void reset(plistDict* target, bool array)
    {
        node = target;
        isArray = array;
        currentKey.clear();
        currentType.clear();
        currentTag.clear();
        collected.clear();
        multiLine = false;
        selfClosing = false;
        stop = false;
        entry = -1;
        tail.clear();
        tailPos = 0;
        hasTail = false;
    }

    std::string_view endTag() const { return isArray ? "</array>" : "</dict>"; }

    // The line holds what the writer never writes: the file is read again
    // as another layout.
    void markOtherLayout() const
    {
        if (node->m_errors)
            node->m_errors->otherLayout = true;
    }

    // Checks what follows a value's text in its piece, which starts with
    // "</" and the tag: the writer writes nothing after a value's end tag.
    void checkValueEnd(std::string_view end, std::string_view tag) const
    {
        if (end.size() != tag.size() + 3 || end.back() != '>')
            markOtherLayout();
    }

    // Whether the value over several lines is text whose lines are kept as
    // they stand: not Base64 data (whose lines the writer indents), nor the
    // rest of a comment or instruction taken for a value.
    bool keepsItsLines() const
    {
        return !currentTag.empty() && currentTag[0] != '!' && currentTag[0] != '?' && !ieq(currentTag, "data");
    }

    void setKey(std::string_view key)
    {
        currentKey.assign(key);
        entry = -1;
    }

    plistDict::Entry& keyEntry()
    {
        if (entry < 0) {
            const uint32_t hash = plistText::ihash(currentKey);
            entry = node->find(currentKey, hash);
            if (entry < 0) {
                node->insert(currentKey, hash);
                entry = static_cast<int>(node->m_entries.size()) - 1;
            } else if (!isArray && node->m_errors && !node->m_errors->repeatedKey) {
                // A value for a key the dict already holds.
                node->m_errors->repeatedKey = true;
                node->m_errors->firstRepeatedKey = currentKey;
            }
        }
        return node->m_entries[static_cast<std::size_t>(entry)];
    }

    plistDict::Entry* existingKeyEntry()
    {
        if (entry >= 0)
            return &keyEntry();
        const int at = node->find(currentKey);
        if (at < 0)
            return nullptr;
        entry = at;
        return &node->m_entries[static_cast<std::size_t>(at)];
    }

    // The current key gets the type (and loses a value or child of another kind).
    plistDict::Entry& setType(std::string_view typeName)
    {
        if (budget)
            budget->take();
        plistDict::Entry& e = keyEntry();
        const plistDict::Type type = plistDict::typeFromName(typeName);
        if (e.type != type || type == plistDict::Type::Other)
            node->setEntryType(e, type, typeName);
        return e;
    }

    // Stores the collected text of a value over several lines, decoded as
    // its lines were read, for the current key when it holds a plain value.
    void storeCollected()
    {
        plistDict::Entry* e = existingKeyEntry();
        if (!e || e->isContainer())
            return;
        e->value = collected;
        e->hasValue = true;
    }

    // Handles one piece of a line and sets `stop` from the piece's form
    // afterwards. Returns the child container the piece opened, which must
    // read its lines first.
    static plistDict* handlePiece(plistReadState& s, std::string_view piece);
    // Cuts the line into pieces (between "><" that does not begin a closing
    // tag) and handles them. Returns the child to read when a piece opened
    // one; the rest of the line then waits in the state's tail. `line` is a
    // view into the tail itself when `fromTail`.
    static plistDict* handlePieces(plistReadState& s, std::string_view line, bool fromTail);
};

plistDict* plistReadState::handlePiece(plistReadState& s, std::string_view piece)
{
    plistDict* result = nullptr;
    std::string_view after = piece;

    if (plistText::istartsWith(piece, "<key>")) {
        std::string_view key = piece.substr(5);
        if (plistText::iendsWith(key, "</key>"))
            key.remove_suffix(6);
        else
            s.markOtherLayout();
        if (key.find('&') == std::string_view::npos) {
            s.setKey(key);
        } else {
            std::string decoded;
            appendDecoded(decoded, key);
            s.setKey(decoded);
        }
        after = key;
    } else if (ieq(piece, s.endTag())) {
        // Ends the node when it is the last piece of its line.
    } else if (s.multiLine && !isClosingTag(piece, s.currentTag)) {
        // A further line of a value that spans several lines.
        const std::size_t close = findClosingTag(piece, s.currentTag, true);
        std::string_view kept = piece;
        if (close != std::string_view::npos) {
            kept = piece.substr(0, close);
            s.multiLine = false;
            after = kept;
            s.checkValueEnd(piece.substr(close), s.currentTag);
        }
        if (kept.find('<') != std::string_view::npos)
            s.markOtherLayout();
        appendDecoded(s.collected, kept);
        if (!ieq(s.currentTag, "data"))
            s.collected.push_back('\r');
        if (!s.multiLine)
            s.storeCollected();
    } else {
        const std::size_t gt = piece.find('>');
        if (gt != std::string_view::npos) {
            std::string_view name = piece.substr(0, gt);
            if (!name.empty() && name[0] == '<')
                name.remove_prefix(1);
            const bool closing = !name.empty() && name[0] == '/';
            if (ieq(name, "false/") || ieq(name, "true/")) {
                s.currentTag.assign(name);
                plistDict::Entry& e = s.setType("boolean");
                e.value.assign(ieq(name, "true/") ? "true" : "false");
                e.hasValue = true;
                s.currentType.assign("boolean");
            } else if ((closing && ieq(name.substr(1), s.currentType)) || ieq(name, "/key")) {
                // A closing tag on a line of its own ends a value that spans lines.
                s.currentTag.assign(name);
                s.multiLine = false;
                s.storeCollected();
                s.collected.clear();
            } else if (closing || name.empty() || name[0] == '!' || name[0] == '?') {
                // Stray closing tags, comments and processing instructions
                // carry no value; they never become a type.
            } else {
                s.currentTag.assign(name);
                s.selfClosing = name.back() == '/';
                if (s.selfClosing)
                    name.remove_suffix(1);
                s.currentType.assign(name);
                plistDict::Entry& e = s.setType(name);
                if (!e.isContainer()) {
                    std::string_view rest = piece.substr(gt + 1);
                    after = rest;
                    bool markup = false;
                    const std::size_t close =
                        s.selfClosing ? std::string_view::npos : findValueEnd(rest, name, &markup);
                    if (markup)
                        s.markOtherLayout();
                    if (s.selfClosing) {
                        // "<string/>" and the like: an empty value.
                        e.value.clear();
                        e.hasValue = true;
                    } else if (close != std::string_view::npos) {
                        e.value.clear();
                        appendDecoded(e.value, rest.substr(0, close));
                        e.hasValue = true;
                        s.checkValueEnd(rest.substr(close), name);
                    } else {
                        s.multiLine = true;
                        s.collected.clear();
                        if (rest.find('>') == std::string_view::npos) {
                            appendDecoded(s.collected, rest);
                            if (e.type != plistDict::Type::Data)
                                s.collected.push_back('\r');
                        }
                    }
                } else {
                    // A child container under the current key.
                    const bool array = e.type == plistDict::Type::Array;
                    auto childNode = s.node->makeChild(s.currentKey, array);
                    if (!e.child || !s.isArray) {
                        // A key that the dict held before takes the later
                        // container, as it takes a later plain value.
                        e.child = childNode;
                        e.child->m_lastSameKey = nullptr;
                    } else {
                        // Two containers on one line of an array share its
                        // element number: both are kept, and written back.
                        plistDict* last = e.child->m_lastSameKey ? e.child->m_lastSameKey : e.child.get();
                        last->m_nextSameKey = childNode;
                        e.child->m_lastSameKey = childNode.get();
                    }
                    if (!s.selfClosing)
                        result = childNode.get();
                    else if (!array)
                        after = std::string_view();
                }
            }
        } else if (piece[0] == '<') {
            // A tag that goes on on the next line.
            s.markOtherLayout();
        }
    }

    s.stop = ieq(after, s.endTag()) || ieq(after, "<dict/>");
    return result;
}

plistDict* plistReadState::handlePieces(plistReadState& s, std::string_view line, bool fromTail)
{
    std::size_t start = 0;
    const std::size_t n = line.size();
    while (start < n) {
        std::size_t end = start;
        for (;;) {
            const void* found = std::char_traits<char>::find(line.data() + end, n - end, '>');
            if (!found) {
                end = n;
                break;
            }
            end = static_cast<std::size_t>(static_cast<const char*>(found) - line.data()) + 1;
            if (end < n && line[end] == '<' && !(end + 1 < n && line[end + 1] == '/'))
                break;
        }
        plistDict* childNode = handlePiece(s, line.substr(start, end - start));
        if (s.budget && s.budget->exhausted)
            return nullptr;
        if (childNode) {
            s.hasTail = end < n;
            if (s.hasTail && fromTail) {
                // Only the place moves on: no copy per opened child.
                s.tailPos = static_cast<std::size_t>(line.data() + end - s.tail.data());
            } else if (s.hasTail) {
                s.tail.assign(line.substr(end));
                s.tailPos = 0;
            }
            return childNode;
        }
        start = end;
    }
    return nullptr;
}

bool plistDict::Load(plistLineReader* in, const std::string& name, bool isArray,
    const std::shared_ptr<plistDict>& parent, const std::shared_ptr<plistErrorState>& owner, bool read)
{
    m_entries.clear();
    m_slots.clear();
    m_name = name;
    m_parent = parent;
    m_errors = owner;
    m_isArray = isArray;
    indexOf = -1;
    if (!read || !in)
        return true;
    if (owner)
        owner->otherLayout = false;

    ReadBudget budget;
    budget.bounded = owner && owner->maxValues > 0;
    budget.left = budget.bounded ? owner->maxValues : 0;
    const auto pastBudget = [&] {
        owner->pastMaxValues = true;
        return false;
    };
    std::vector<plistReadState> stack(1);
    std::size_t depth = 0;
    stack[0].reset(this, isArray);
    stack[0].budget = &budget;
    char number[16];
    // Reading goes on in a child that a line opened; false past the nesting bound.
    const auto enter = [&](plistDict* child) {
        if (depth == kMaxNestingDepth)
            return false;
        if (++depth == stack.size())
            stack.emplace_back();
        stack[depth].reset(child, child->m_isArray);
        stack[depth].budget = &budget;
        return true;
    };

    for (;;) {
        plistReadState& s = stack[depth];
        if (s.hasTail) {
            // Go on with the pieces that followed the child's opening tag.
            s.hasTail = false;
            const std::string_view rest = std::string_view(s.tail).substr(s.tailPos);
            plistDict* childNode = plistReadState::handlePieces(s, rest, true);
            if (budget.exhausted)
                return pastBudget();
            if (childNode) {
                if (!enter(childNode))
                    return false;
                continue;
            }
        }
        if (s.stop || in->atEnd()) {
            // The node is complete: give back what its key list over-allocated.
            s.node->m_entries.shrink_to_fit();
            // A value still waiting for its end tag when its node ends, or
            // lines that run out before the end tag of the node read, are
            // no layout of the writer's.
            if (owner && (s.multiLine || (depth == 0 && !s.stop)))
                owner->otherLayout = true;
            if (depth == 0)
                break;
            --depth;
            continue;
        }
        if (s.isArray && !s.multiLine) {
            // Array elements are numbered by the lines the array reads.
            ++s.node->indexOf;
            auto r = std::to_chars(number, number + sizeof number, s.node->indexOf);
            s.setKey(std::string_view(number, static_cast<std::size_t>(r.ptr - number)));
        }
        std::string_view line;
        if (!in->next(line))
            continue;
        if (s.multiLine && s.keepsItsLines()) {
            // A further line of a text keeps its leading blanks and tabs,
            // and an empty one is an empty line of the text.
            if (line.empty()) {
                s.collected.push_back('\r');
                continue;
            }
        } else {
            line = LStripNonPrintingChars(line);
        }
        plistDict* childNode = plistReadState::handlePieces(s, line, false);
        if (budget.exhausted)
            return pastBudget();
        if (childNode) {
            if (!enter(childNode))
                return false;
        }
    }
    return true;
}
