#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Rewrites the text of an XML property list one element per line, the layout
// the property-list reader reads, and refuses text that is no well-formed
// property list with a dictionary at its root.
//
// Whatever the input's layout (indentation of tabs, blanks or none; LF, CR LF
// or CR line ends; blank lines; any number of elements on a line) the output
// is the same: no indentation, every line ended by LF, the XML declaration
// and the document type on lines of their own, then the plist start tag, and
// every key, value, start tag and end tag on a line of its own. A value stays
// whole on its line with its start and end tags (a string that holds line
// ends goes on over several lines); blanks around numbers and dates and inside
// data are dropped, comments too.
//
// Character references ("&amp;", "&lt;", "&gt;", "&apos;", "&quot;" and the
// numeric ones) are decoded here, once; the text goes out with only "&", "<"
// and ">" escaped, the escaping the property-list reader undoes. A CR that a
// reference makes becomes a line end, as the reader would take it.
//
// Refused: what is not well-formed XML 1.0 in UTF-8 (bytes that are not
// UTF-8, characters XML does not allow, an unknown entity or a bare "&", an
// XML declaration that is not the first thing, a declared encoding other
// than UTF-8, a document type with declarations of its own, "--" inside a
// comment), a binary property list, text outside the elements, a value
// without its end tag, a key without its value, end tags that do not match,
// elements the format does not have, a root that is no dictionary, anything
// after "</plist>", and input that ends before "</plist>" (a truncated
// file). A key that a dictionary already holds (keys compare as the store
// compares them, ignoring ASCII letter case) is refused too, or passed on
// as it stands when asked: the reader then keeps the later value, as it
// does in its own layout. Every element, and every run of text, is bounded
// by `maxElementBytes`, and the number of elements by `maxElements`; the
// input is read in blocks and never held whole.
class PlistLineNormaliser {
public:
    // Receives each output line, without its line end; false stops the run.
    using LineSink = std::function<bool(std::string_view line)>;
    enum class RepeatedKeys { Refused, PassedOn };

    PlistLineNormaliser(LineSink sink, int64_t maxElementBytes, int64_t maxElements,
                        RepeatedKeys repeatedKeys = RepeatedKeys::Refused);

    // Reads `in` to its end. False when the text was refused, the file could
    // not be read or the sink stopped; problem() then says why. The reason
    // may quote the input (at most 160 bytes of it), so it is printed
    // escaped, as every outside text is.
    bool run(std::FILE* in);
    const std::string& problem() const { return m_problem; }

private:
    enum class TokenKind { End, Text, StartTag, EndTag, EmptyTag, Comment, Instruction, Doctype };
    struct Token {
        TokenKind kind = TokenKind::End;
        std::string text; // the text, or the markup with its blanks made single
        std::string name; // element name of a tag
    };
    struct Container {
        bool isArray = false;
        bool awaitsValue = false; // a dict whose key has been read
        // Hashes of the dict's keys in lower case, while repeated keys are
        // refused: a repeated key is found without keeping the keys' text.
        std::unordered_set<std::size_t> keys;
    };

    int get();
    int peek();
    bool fill();
    bool checkCharacter(unsigned char byte);
    void takePlainRun(std::string& text, std::string_view stops);

    bool nextToken(Token& token);
    bool readMarkup(Token& token);
    bool readText(Token& token);
    bool append(std::string& text, char c);
    bool checkInstruction(const std::string& raw);
    bool checkDoctype(const std::string& raw);
    bool checkTag(const std::string& raw, Token& token);
    bool decodeText(std::string_view raw, std::string& out);

    bool handleTag(const Token& token);
    bool handleValue(const Token& token);
    bool readScalar(const std::string& name, std::string& content);
    void valueDone();
    bool putLine(std::string_view line);
    bool refuse(const std::string& why);

    LineSink m_sink;
    int64_t m_maxElementBytes;
    int64_t m_maxElements;
    RepeatedKeys m_repeatedKeys;
    std::FILE* m_in = nullptr;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_readFailed = false;

    // The UTF-8 sequence under way in the input.
    int m_sequenceLeft = 0;
    uint32_t m_codePoint = 0;
    uint32_t m_sequenceMinimum = 0;

    enum class Stage { Prolog, Root, AfterRoot, Epilog };
    Stage m_stage = Stage::Prolog;
    bool m_atStart = true;
    bool m_doctypeSeen = false;
    int64_t m_elements = 0;
    std::vector<Container> m_containers;
    std::string m_problem;
};
