#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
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
// Refused: text outside the elements, a value without its end tag, a key
// without its value, end tags that do not match, elements the format does not
// have, a root that is no dictionary, anything after "</plist>", and input
// that ends before "</plist>" (a truncated file). Every element, and every run
// of text, is bounded by `maxElementBytes`; the input is read in blocks and
// never held whole.
class PlistLineNormaliser {
public:
    // Receives each output line, without its line end; false stops the run.
    using LineSink = std::function<bool(std::string_view line)>;

    PlistLineNormaliser(LineSink sink, int64_t maxElementBytes);

    // Reads `in` to its end. False when the text was refused, the file could
    // not be read or the sink stopped; problem() then says why, in printable
    // ASCII.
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
    };

    int get();
    int peek();
    bool fill();

    bool nextToken(Token& token);
    bool readMarkup(Token& token);
    bool readText(Token& token);
    bool append(std::string& text, char c);

    bool handleTag(const Token& token);
    bool handleValue(const Token& token);
    bool readScalar(const std::string& name, std::string& content);
    void valueDone();
    bool putLine(std::string_view line);
    bool refuse(const std::string& why);

    LineSink m_sink;
    int64_t m_maxElementBytes;
    std::FILE* m_in = nullptr;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_readFailed = false;

    enum class Stage { Prolog, Root, AfterRoot, Epilog };
    Stage m_stage = Stage::Prolog;
    std::vector<Container> m_containers;
    std::string m_problem;
};
