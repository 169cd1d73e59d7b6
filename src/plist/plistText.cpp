/*
 * Searches, hashes, parses and formats the text of a property list, on top of the character
 * folding in the header and the standard from_chars and to_chars. The functions share no state, so
 * they can be called in any order. leadingNumber measures the longest number its rules allow,
 * converts just that part, and consults magnitudeIsHuge only when the conversion is out of range.
 * Its result can be infinite: toInt32 clamps that, and the format functions print it as "0".
 * xmlSequenceLength tells the tree writer which non-ASCII bytes can be kept as they are.
 */
#include "plist/plistText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace plistText {

std::size_t ifind(std::string_view haystack, std::string_view needle, std::size_t from)
{
    // An empty needle matches right at the start position, even one equal to the size, but not
    // beyond it.
    if (needle.empty())
        return from <= haystack.size() ? from : std::string_view::npos;
    // Keeps the unsigned subtraction for the last start position from wrapping around.
    if (haystack.size() < needle.size())
        return std::string_view::npos;
    // Testing the first character in both cases skips most positions without the full ieq
    // comparison.
    const char first = fold(needle[0]);
    const char firstUpper = (first >= 'a' && first <= 'z') ? static_cast<char>(first - ('a' - 'A')) : first;
    const std::size_t last = haystack.size() - needle.size();
    for (std::size_t i = from; i <= last; ++i) {
        const char c = haystack[i];
        if (c != first && c != firstUpper)
            continue;
        if (ieq(haystack.substr(i, needle.size()), needle))
            return i;
    }
    return std::string_view::npos;
}

std::uint32_t ihash(std::string_view text)
{
    // 32-bit FNV-1a over the folded bytes, so two texts that ieq finds equal have the same hash.
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        // Without the unsigned cast, bytes of 0x80 and above would sign-extend where char is
        // signed and change the hash.
        h ^= static_cast<unsigned char>(fold(c));
        h *= 16777619u;
    }
    return h;
}

std::string decimal(std::int64_t n)
{
    // The longest result, "-9223372036854775808", takes 20 characters, so the conversion cannot
    // run out of room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return std::string(buffer, result.ptr);
}

namespace {

// For a number text out of the double range: whether it is too large (true)
// or too small (false), from its approximate decimal exponent.
bool magnitudeIsHuge(std::string_view number)
{
    // The estimate is the written exponent plus the count of whole digits, or minus the zeros
    // after the point. "123e400" gives 403 and is huge; "0.001e-400" gives -402 and is not.
    std::int64_t exponent = 0;
    std::size_t e = number.find_first_of("eE");
    std::string_view mantissa = number.substr(0, e);
    if (e != std::string_view::npos) {
        std::string_view exp = number.substr(e + 1);
        bool negative = !exp.empty() && exp[0] == '-';
        if (!exp.empty() && (exp[0] == '-' || exp[0] == '+'))
            exp.remove_prefix(1);
        for (char c : exp) {
            exponent = exponent * 10 + (c - '0');
            // Stopping here keeps a very long exponent from overflowing the sum; a size this large
            // already decides the answer.
            if (exponent > 100000)
                break;
        }
        if (negative)
            exponent = -exponent;
    }
    std::size_t point = mantissa.find('.');
    std::string_view whole = mantissa.substr(0, point);
    std::size_t firstNonZero = whole.find_first_not_of('0');
    if (firstNonZero != std::string_view::npos)
        return exponent + static_cast<std::int64_t>(whole.size() - firstNonZero) > 0;
    if (point == std::string_view::npos)
        return false;
    std::string_view fraction = mantissa.substr(point + 1);
    std::size_t zeros = fraction.find_first_not_of('0');
    if (zeros == std::string_view::npos)
        return false;
    return exponent - static_cast<std::int64_t>(zeros) > 0;
}

} // namespace

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The length in bytes of the blank at the start of the text; 0 when it
// starts with none.
std::size_t blankLength(std::string_view text, LeadingBlanks blanks)
{
    if (text.empty())
        return 0;
    const auto c = static_cast<unsigned char>(text[0]);
    if (c == ' ' || c == '\t')
        return 1;
    if (blanks == LeadingBlanks::SpaceAndTab)
        return 0;
    // This range is LF, VT, FF and CR, which have consecutive codes.
    if (c >= '\n' && c <= '\r')
        return 1;
    if (blanks == LeadingBlanks::Ascii)
        return 0;
    // Reading past the end yields 0, which matches none of the bytes tested below, so a truncated
    // sequence is no blank.
    const auto byte = [&](std::size_t i) { return i < text.size() ? unsigned{static_cast<unsigned char>(text[i])} : 0u; };
    const unsigned b1 = byte(1);
    const unsigned b2 = byte(2);
    switch (c) {
    case 0xC2: // U+0085, U+00A0
        return b1 == 0x85 || b1 == 0xA0 ? 2 : 0;
    case 0xE1: // U+1680
        return b1 == 0x9A && b2 == 0x80 ? 3 : 0;
    case 0xE2: // U+2000 to U+200A, U+2028, U+2029, U+202F; U+205F
        if (b1 == 0x80)
            return (b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF ? 3 : 0;
        return b1 == 0x81 && b2 == 0x9F ? 3 : 0;
    case 0xE3: // U+3000
        return b1 == 0x80 && b2 == 0x80 ? 3 : 0;
    default:
        return 0;
    }
}

} // namespace

double leadingNumber(std::string_view text, NumberRules rules)
{
    std::size_t i = 0;
    while (const std::size_t blank = blankLength(text.substr(i), rules.blanks))
        i += blank;
    // The sign is taken by hand because from_chars does not accept a leading "+".
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        ++digits;
    if (rules.form != NumberForm::Whole && i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i)
            ++digits;
    }
    // ".5" and "5." each have a digit and pass; a lone "." or "-" ends here as 0.
    if (digits == 0)
        return 0.0;
    std::size_t end = i;
    if (rules.form == NumberForm::Scientific && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            ++j;
        // The exponent counts only when it has a digit: "1e+" leaves the end before the "e" and
        // reads as 1.
        std::size_t expDigits = 0;
        for (; j < text.size() && isDigit(text[j]); ++j)
            ++expDigits;
        if (expDigits > 0)
            end = j;
    }
    double value = 0.0;
    const char* first = text.data() + start;
    const char* last = text.data() + end;
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars does not store a value when out of range, so the limit is chosen here: "1e400"
    // becomes infinity, "1e-400" becomes 0.
    if (result.ec == std::errc::result_out_of_range)
        value = magnitudeIsHuge(std::string_view(first, end - start)) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (result.ec != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

std::int32_t toInt32(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it, as it
    // is for values out of range.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

namespace {

std::string fixed(double value, int decimals)
{
    // The largest double has 309 whole digits, which leaves ample room for a sign, the point and
    // the one decimal used here.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

} // namespace

std::string formatWhole(double value)
{
    if (!std::isfinite(value))
        return "0";
    double rounded = std::round(value);
    if (rounded == 0.0)
        rounded = 0.0; // no "-0"
    return fixed(rounded, 0);
}

std::string formatOneDecimal(double value)
{
    if (!std::isfinite(value))
        return "0";
    // Rounding first sends halves away from zero: 2.25 becomes 22.5, then 23, and prints as "2.3".
    // From 1e15 up the value goes to fixed unrounded.
    double rounded = std::fabs(value) < 1e15 ? std::round(value * 10.0) / 10.0 : value;
    // Drops the sign of a negative zero, so -0.04 prints as "0" and not "-0".
    if (rounded == 0.0)
        rounded = 0.0;
    std::string text = fixed(rounded, 1);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0)
        text.resize(text.size() - 2);
    return text;
}

std::string formatGeneral(double value)
{
    if (!std::isfinite(value))
        return "0";
    if (value == 0.0)
        value = 0.0;
    char buffer[64];
    // Without a format argument to_chars picks the shorter notation, so 1e20 comes out as "1e+20",
    // which leadingNumber reads back in its Scientific form.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

namespace {

// Copies the text in one pass and never rescans a replacement, so "&amp;amp;" becomes "&amp;". The
// entity must not be empty, or the search would not advance.
void replaceAll(std::string& text, std::string_view entity, char replacement)
{
    std::size_t at = text.find(entity);
    if (at == std::string::npos)
        return;
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (; at != std::string::npos; at = text.find(entity, from)) {
        out.append(text, from, at - from);
        out.push_back(replacement);
        from = at + entity.size();
    }
    out.append(text, from, std::string::npos);
    text.swap(out);
}

} // namespace

std::string decodeEntities(std::string_view text)
{
    std::string result(text);
    if (result.find('&') == std::string::npos)
        return result;
    replaceAll(result, "&amp;", '&');
    replaceAll(result, "&apos;", '\'');
    replaceAll(result, "&quot;", '"');
    replaceAll(result, "&lt;", '<');
    replaceAll(result, "&gt;", '>');
    return result;
}

bool parseElementNumber(std::string_view text, std::int32_t& out)
{
    // Ten digits are the length of the largest Int32, and any ten-digit sum fits the 64-bit total,
    // so the range test can wait until the end. On failure out is left unchanged.
    if (text.empty() || text.size() > 10)
        return false;
    if (text.size() > 1 && text[0] == '0')
        return false;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    if (n > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(n);
    return true;
}

std::size_t xmlSequenceLength(std::string_view text)
{
    // The text must not be empty. An ASCII byte also gives 0, so callers handle those first, as
    // the writer does.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    uint32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: C3 A9 gives 3 shifted left by six plus 0x29, which is
        // 0xE9.
        c = (c << 6) | (next & 0x3F);
    }
    // The smallest code point that needs this length; anything below it is overlong, such as C0
    // 80, which decodes to 0.
    const uint32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
        return 0;
    return length;
}

} // namespace plistText
