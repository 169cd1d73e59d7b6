#pragma once

// Small text helpers of the property-list store: ASCII case folding, the
// decoding of entities and the number formats of the typed values.
// Everything here is independent of the user's locale.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plistText {

// XML white space: space, TAB, LF and CR.
inline bool isXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text without the XML white space at its two ends.
inline std::string_view trimmedXmlBlanks(std::string_view text)
{
    while (!text.empty() && isXmlBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isXmlBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

inline char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// Equality with ASCII case folding.
inline bool ieq(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

inline bool istartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && ieq(text.substr(0, prefix.size()), prefix);
}

inline bool iendsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && ieq(text.substr(text.size() - suffix.size()), suffix);
}

// Position of the first occurrence of `needle` (case folded), npos when absent.
std::size_t ifind(std::string_view haystack, std::string_view needle, std::size_t from = 0);

// Hash of the case-folded text.
std::uint32_t ihash(std::string_view text);

// Decimal text of an integer.
std::string decimal(std::int64_t n);

// How much of a number leadingNumber reads after its sign.
enum class NumberForm : std::uint8_t {
    Whole,      // digits: "1.9" reads as 1
    Decimal,    // digits, a "." and fraction digits: "1e5" reads as 1
    Scientific, // a decimal and an exponent: "1e5" reads as 100000
};

// Which blanks leadingNumber passes over before the number.
enum class LeadingBlanks : std::uint8_t {
    SpaceAndTab,
    Ascii,   // space, TAB, LF, VT, FF and CR
    Unicode, // the ASCII ones, NEL, NBSP and the Unicode space, line and
             // paragraph separators, in UTF-8
};

struct NumberRules {
    NumberForm form = NumberForm::Scientific;
    LeadingBlanks blanks = LeadingBlanks::SpaceAndTab;
};

// The number at the start of the text: blanks, then an optional sign, then
// digits in the given form (a decimal may start or end with its "."). Text
// that does not start with a number reads as 0; a number too large for a
// double reads as an infinity, one too small as 0. Never throws, never NaN.
// The defaults are those of the typed values' text.
double leadingNumber(std::string_view text, NumberRules rules = {});

// Whole number of a double: truncated toward zero, NaN as 0, clamped to Int32.
std::int32_t toInt32(double value);

// "-#": rounded to a whole number (halves away from zero), no grouping.
std::string formatWhole(double value);
// "#.#": rounded to one decimal place, no trailing ".0".
std::string formatOneDecimal(double value);
// Shortest text that reads back as the same double.
std::string formatGeneral(double value);

// Turns "&amp;", "&apos;", "&quot;", "&lt;" and "&gt;" back into their
// characters, one entity after the other in that order, each over the result
// of the one before (so "&amp;lt;" becomes "<"). Other text is unchanged.
// Every text the typed getters return passes through it.
std::string decodeEntities(std::string_view text);

// Parses text as an element number "0", "1", ... (no sign, no leading zeros
// except "0" itself); false when it is none.
bool parseElementNumber(std::string_view text, std::int32_t& out);

// The length of the UTF-8 sequence of a character XML allows that starts the
// text at a byte of 0x80 or above; 0 when there is none (a byte that is no
// UTF-8, a truncated or overlong sequence, a surrogate, U+FFFE or U+FFFF).
std::size_t xmlSequenceLength(std::string_view text);

} // namespace plistText
