/*
 * Rewrites, filters or measures text before it is shown. One path spells out characters that are
 * invisible or reorder a line, the UTF-8 form passing through the UTF-16 one; the others drop
 * direction controls, cut to a length or look for long words. Nothing is kept between calls.
 */
#include "platform/UntrustedText.h"

#include <QChar>

#include <unicode/uchar.h>

#include <algorithm>

namespace platform {

namespace {

const QChar kEllipsis(0x2026);

bool isBidiControl(char32_t c)
{
    // Embeddings, overrides and isolates; the marks U+200E and U+200F are not among them. Each
    // fits one UTF-16 unit, so text can be tested unit by unit.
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
        // Catches what the categories above let through: U+FFFC counts as a symbol, and variation
        // selectors count as marks.
        return c == 0xFFFC || u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    }
}

void appendEscape(QString& out, char32_t c)
{
    if (c > 0xFFFF)
        out += QStringLiteral("\\U%1").arg(static_cast<uint>(c), 8, 16, QLatin1Char('0'));
    else
        out += QStringLiteral("\\u%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
}

} // namespace

QString printableText(QStringView text, qsizetype maxChars)
{
    QString out;
    out.reserve(std::min(text.size(), maxChars) + 8);
    qsizetype shown = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Tested before a character is taken, so the ellipsis appears only when something is left
        // out. A surrogate pair or an escape counts as one, so the result can be longer than
        // maxChars.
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
        // Doubled, so that a backslash in the text cannot pass for the start of an escape.
        if (c == U'\\')
            out += QStringLiteral("\\\\");
        else if (needsEscape(c, lone))
            appendEscape(out, c);
        else
            out += text.sliced(start, i - start + 1);
    }
    return out;
}

std::string printableText(std::string_view utf8, std::size_t maxChars)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return printableText(QStringView(text), static_cast<qsizetype>(maxChars)).toStdString();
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
    // One unit is kept for the ellipsis: a limit of 5 turns "abcdefg" into "abcd" and the
    // ellipsis.
    qsizetype keep = maxChars - 1;
    // A cut inside a surrogate pair would leave half of it, so the whole pair goes.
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
