#include "platform/HostDisplay.h"

#include <QChar>
#include <QHostAddress>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <initializer_list>
#include <set>

namespace platform {

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Letters and marks that show nothing, or are deprecated, beyond the format
// characters (zero-width joiners, direction marks, the soft hyphen), which
// their category gives away.
constexpr CodeRange kHiddenOrDeprecated[] = {
    {0x0149, 0x0149},   // ŉ, deprecated
    {0x034F, 0x034F},   // combining grapheme joiner
    {0x0673, 0x0673},   // deprecated Arabic alef
    {0x0F77, 0x0F77},   // deprecated Tibetan vowel signs
    {0x0F79, 0x0F79},
    {0x115F, 0x1160},   // Hangul fillers
    {0x17A3, 0x17A4},   // deprecated Khmer vowels
    {0x17B4, 0x17B5},   // Khmer inherent vowels, invisible
    {0x180B, 0x180F},   // Mongolian variation selectors
    {0x3164, 0x3164},   // Hangul filler
    {0xFE00, 0xFE0F},   // variation selectors
    {0xFFA0, 0xFFA0},   // halfwidth Hangul filler
    {0xE0100, 0xE01EF}, // variation selectors supplement
};

bool hiddenOrDeprecated(char32_t c)
{
    return std::any_of(std::begin(kHiddenOrDeprecated), std::end(kHiddenOrDeprecated),
                       [c](CodeRange range) { return c >= range.first && c <= range.last; });
}

bool allowedCategory(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Lowercase:
    case QChar::Letter_Uppercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_DecimalDigit:
        return true;
    default:
        return c == U'-';
    }
}

using Scripts = std::set<QChar::Script>;

// The scripts that may share a label: Latin with those written together in
// Chinese, Japanese and Korean names.
bool mayShareALabel(const Scripts& scripts)
{
    if (scripts.size() <= 1)
        return true;
    static const Scripts kTogether[] = {
        {QChar::Script_Latin, QChar::Script_Han, QChar::Script_Hiragana, QChar::Script_Katakana},
        {QChar::Script_Latin, QChar::Script_Han, QChar::Script_Bopomofo},
        {QChar::Script_Latin, QChar::Script_Han, QChar::Script_Hangul},
    };
    return std::any_of(std::begin(kTogether), std::end(kTogether), [&scripts](const Scripts& together) {
        return std::includes(together.begin(), together.end(), scripts.begin(), scripts.end());
    });
}

// A script with letters that look like Latin ones: a label made of those
// alone reads as a Latin name ("аррӏе" as "apple"), except under a
// top-level domain of the script (its own letters, or a country that
// writes it).
struct LatinLookalikes {
    QChar::Script script;
    std::u32string_view letters;
    std::initializer_list<const char*> domains;
};

const LatinLookalikes kLatinLookalikes[] = {
    {QChar::Script_Cyrillic, U"асԁеһіјӏорԛѕԝхуьҽпгѵѡ",
     {"bg", "by", "kg", "kz", "mk", "mn", "rs", "ru", "su", "tj", "ua", "uz"}},
    {QChar::Script_Greek, U"αγικνορτυχϲϳ", {"cy", "gr"}},
};

bool domainOfScript(const QString& domain, const LatinLookalikes& lookalikes)
{
    const QList<uint> letters = domain.toUcs4();
    if (std::any_of(letters.begin(), letters.end(),
                    [&](uint c) { return QChar::script(char32_t(c)) == lookalikes.script; }))
        return true;
    return std::any_of(lookalikes.domains.begin(), lookalikes.domains.end(),
                       [&domain](const char* code) { return domain == QLatin1String(code); });
}

// Whether the decoded label can be shown as it is under the top-level
// domain (decoded too; empty for a name of one label).
bool readsAsItself(const QString& label, const QString& topLevel)
{
    Scripts scripts;
    char32_t digitZero = 0;
    for (const uint code : label.toUcs4()) {
        const auto c = char32_t(code);
        if (!allowedCategory(c) || hiddenOrDeprecated(c))
            return false;
        if (QChar::category(c) == QChar::Number_DecimalDigit) {
            const char32_t zero = c - char32_t(QChar::digitValue(c));
            if (digitZero != 0 && zero != digitZero)
                return false;
            digitZero = zero;
        }
        const QChar::Script script = QChar::script(c);
        if (script == QChar::Script_Unknown)
            return false;
        if (script != QChar::Script_Common && script != QChar::Script_Inherited)
            scripts.insert(script);
    }
    if (!mayShareALabel(scripts))
        return false;
    for (const LatinLookalikes& lookalikes : kLatinLookalikes) {
        if (scripts != Scripts {lookalikes.script})
            continue;
        const QList<uint> characters = label.toUcs4();
        const bool allLookalike = std::all_of(characters.begin(), characters.end(), [&](uint c) {
            return QChar::script(char32_t(c)) != lookalikes.script ||
                   lookalikes.letters.find(char32_t(c)) != std::u32string_view::npos;
        });
        if (allLookalike && !domainOfScript(topLevel, lookalikes))
            return false;
    }
    return true;
}

// The label in Unicode, or empty when it is no valid encoding of one: it
// must decode to a name with letters beyond ASCII that encodes back to the
// very same label.
QString decodedLabel(const QString& ace)
{
    const QString decoded = QUrl::fromAce(ace.toLatin1(), QUrl::IgnoreIDNWhitelist);
    const bool beyondAscii =
        std::any_of(decoded.begin(), decoded.end(), [](QChar c) { return c.unicode() >= 0x80; });
    if (!beyondAscii || QString::fromLatin1(QUrl::toAce(decoded, QUrl::IgnoreIDNWhitelist)) != ace)
        return QString();
    return decoded;
}

} // namespace

QString displayedHost(const QString& host)
{
    const bool bracketed = host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'));
    if (!QHostAddress(bracketed ? host.mid(1, host.size() - 2) : host).isNull())
        return host;
    const QString ace = QString::fromLatin1(QUrl::toAce(host, QUrl::IgnoreIDNWhitelist));
    if (ace.isEmpty()) {
        // No name that encodes: in ASCII as it came, whatever lies beyond
        // ASCII written in hexadecimal.
        return QString::fromLatin1(QUrl::toPercentEncoding(host));
    }

    const QStringList encoded = ace.split(QLatin1Char('.'));
    QStringList decoded;
    for (const QString& label : encoded) {
        decoded.append(label.startsWith(QLatin1String("xn--")) ? decodedLabel(label) : label);
        if (decoded.last().isEmpty() && !label.isEmpty())
            return ace;
    }
    // The top-level domain: the last label, before a closing dot.
    const qsizetype named = decoded.size() - (decoded.last().isEmpty() ? 1 : 0);
    const QString topLevel = named > 1 ? decoded.at(named - 1) : QString();
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        // A label in ASCII reads as itself.
        if (decoded.at(i) != encoded.at(i) && !readsAsItself(decoded.at(i), topLevel))
            return ace;
    }
    return decoded.join(QLatin1Char('.'));
}

} // namespace platform
