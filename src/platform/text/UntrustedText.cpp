#include "platform/text/UntrustedText.h"

#include <QChar>

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>

namespace platform {

namespace {

const QChar kEllipsis(0x2026);

bool isBidiControl(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Characters a printed line shows by name rather than as themselves, by
// ICU's character properties.
bool needsEscape(char32_t c, bool loneSurrogate)
{
    if (loneSurrogate)
        return true;
    const auto code = UChar32(c);
    switch (u_charType(code)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED: // the noncharacters too
    case U_SURROGATE:
        return true;
    default:
        return c == 0xFFFC || u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    }
}

// The code point at i of the text, and where the next one starts.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype* next = nullptr)
{
    const QChar unit = text[i];
    if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        if (next)
            *next = i + 2;
        return QChar::surrogateToUcs4(unit, text[i + 1]);
    }
    if (next)
        *next = i + 1;
    return unit.unicode();
}

// The code point before position i, or 0 at the start.
char32_t codePointBefore(QStringView text, qsizetype i)
{
    if (i <= 0)
        return 0;
    const QChar unit = text[i - 1];
    if (unit.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[i - 2], unit);
    return unit.unicode();
}

int joiningType(char32_t c)
{
    return u_getIntPropertyValue(UChar32(c), UCHAR_JOINING_TYPE);
}

bool isVirama(char32_t c)
{
    return c != 0 && u_getCombiningClass(UChar32(c)) == 9;
}

bool isPictographic(char32_t c)
{
    return c != 0 && u_hasBinaryProperty(UChar32(c), UCHAR_EXTENDED_PICTOGRAPHIC);
}

// Whether a zero-width non-joiner or joiner at `at` stands where a word's
// spelling puts it: after a virama; for the non-joiner, between a letter
// that joins on its left and one that joins on its right, transparent marks
// aside (RFC 5892, appendix A.1 and A.2); for the joiner, between two
// emoji (an emoji's style or skin tone between them).
bool joinerInWord(QStringView text, qsizetype at, char32_t joiner)
{
    const char32_t before = codePointBefore(text, at);
    if (isVirama(before))
        return true;
    if (joiner == 0x200D) {
        qsizetype base = at;
        char32_t emoji = before;
        while (emoji != 0 && (emoji == 0xFE0F || u_hasBinaryProperty(UChar32(emoji), UCHAR_EMOJI_MODIFIER))) {
            base -= QChar::requiresSurrogates(emoji) ? 2 : 1;
            emoji = codePointBefore(text, base);
        }
        return isPictographic(emoji) && at + 1 < text.size() && isPictographic(codePointAt(text, at + 1));
    }
    qsizetype i = at;
    char32_t left = codePointBefore(text, i);
    while (left != 0 && joiningType(left) == U_JT_TRANSPARENT) {
        i -= QChar::requiresSurrogates(left) ? 2 : 1;
        left = codePointBefore(text, i);
    }
    if (left == 0 || (joiningType(left) != U_JT_LEFT_JOINING && joiningType(left) != U_JT_DUAL_JOINING))
        return false;
    qsizetype j = at + 1;
    while (j < text.size()) {
        qsizetype next = j;
        const char32_t right = codePointAt(text, j, &next);
        if (joiningType(right) != U_JT_TRANSPARENT)
            return joiningType(right) == U_JT_RIGHT_JOINING || joiningType(right) == U_JT_DUAL_JOINING;
        j = next;
    }
    return false;
}

// Whether a variation selector at `at` follows a character it can vary.
bool selectsAVariant(QStringView text, qsizetype at, char32_t selector)
{
    const auto base = UChar32(codePointBefore(text, at));
    if (base == 0)
        return false;
    if (selector == 0xFE0E || selector == 0xFE0F)
        return u_hasBinaryProperty(base, UCHAR_EMOJI);
    if ((selector >= 0xFE00 && selector <= 0xFE0D) || (selector >= 0xE0100 && selector <= 0xE01EF))
        return u_hasBinaryProperty(base, UCHAR_IDEOGRAPHIC);
    // Mongolian's free variation selectors.
    UErrorCode error = U_ZERO_ERROR;
    return uscript_getScript(base, &error) == USCRIPT_MONGOLIAN && u_isalpha(base);
}

bool keptInProse(QStringView text, qsizetype at, char32_t c)
{
    if (c == 0x200C || c == 0x200D)
        return joinerInWord(text, at, c);
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x180B && c <= 0x180D) ||
        c == 0x180F)
        return selectsAVariant(text, at, c);
    return false;
}

void appendEscape(QString& out, char32_t c)
{
    if (c > 0xFFFF)
        out += QStringLiteral("\\U%1").arg(static_cast<uint>(c), 8, 16, QLatin1Char('0'));
    else
        out += QStringLiteral("\\u%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
}

// The text with every character that does not show as itself escaped, but
// those `kept` keeps.
QString printable(QStringView text, qsizetype maxChars, bool (*kept)(QStringView, qsizetype, char32_t))
{
    QString out;
    out.reserve(std::min(text.size(), maxChars) + 8);
    qsizetype shown = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (shown == maxChars) {
            out += kEllipsis;
            break;
        }
        ++shown;
        const qsizetype start = i;
        const QChar unit = text[i];
        char32_t c = unit.unicode();
        bool lone = false;
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, text[i + 1]);
            ++i;
        } else if (unit.isSurrogate()) {
            lone = true;
        }
        if (c == U'\\')
            out += QStringLiteral("\\\\");
        else if (needsEscape(c, lone) && !(kept && !lone && kept(text, start, c)))
            appendEscape(out, c);
        else
            out += text.sliced(start, i - start + 1);
    }
    return out;
}

} // namespace

QString printableText(QStringView text, qsizetype maxChars)
{
    return printable(text, maxChars, nullptr);
}

QString printableProse(QStringView text, qsizetype maxChars)
{
    return printable(text, maxChars, keptInProse);
}

std::string printableText(std::string_view utf8, std::size_t maxChars)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return printableText(QStringView(text), static_cast<qsizetype>(maxChars)).toStdString();
}

QString shellWord(QStringView value)
{
    QString word = printableText(value);
    // Every character shows as itself: the value is written as it is, its
    // backslashes too, which a shell keeps within single quotes.
    if (word == value.toString().replace(QLatin1Char('\\'), QLatin1String("\\\\")))
        word = value.toString();
    const bool plain = !word.isEmpty() && std::all_of(word.cbegin(), word.cend(), [](QChar c) {
        return c.isLetterOrNumber() || QStringView(u"%+,-./:=@_").contains(c);
    });
    if (plain)
        return word;
    return QLatin1Char('\'') + word.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

QString withoutBidiControls(QString text)
{
    // Most texts hold none: they are handed back shared, not copied.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return isBidiControl(c.unicode()); }))
        return text;
    text.removeIf([](QChar c) { return isBidiControl(c.unicode()); });
    return text;
}

QString boundedText(const QString& text, qsizetype maxChars)
{
    if (text.size() <= maxChars)
        return text;
    if (maxChars <= 0)
        return QString();
    qsizetype keep = maxChars - 1;
    if (keep > 0 && text[keep - 1].isHighSurrogate())
        --keep;
    return text.left(keep) + kEllipsis;
}

bool hasWordLongerThan(QStringView text, qsizetype most)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > most)
            return true;
    }
    return false;
}

} // namespace platform
