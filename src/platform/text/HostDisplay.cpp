#include "platform/text/HostDisplay.h"

#include "platform/text/UntrustedText.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <unicode/uidna.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/uspoof.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

namespace {

icu::UnicodeString toIcu(QStringView text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

// The one script of a text, beside the characters common to scripts
// (USCRIPT_COMMON when it has none; the first one met when it has more).
UScriptCode scriptOf(const QString& text)
{
    for (const uint code : text.toUcs4()) {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(UChar32(code), &status);
        if (U_SUCCESS(status) && script != USCRIPT_COMMON && script != USCRIPT_INHERITED)
            return script;
    }
    return USCRIPT_COMMON;
}

// The script a top-level domain belongs to: that of its letters (".рф"),
// or, in ASCII, the script written in a country whose code it is, for the
// scripts with letters that look like Latin ones.
UScriptCode scriptOfTopLevelDomain(const QString& domain)
{
    const UScriptCode own = scriptOf(domain);
    if (own != USCRIPT_LATIN && own != USCRIPT_COMMON)
        return own;
    static const struct {
        UScriptCode script;
        std::initializer_list<const char*> domains;
    } kCountries[] = {
        {USCRIPT_CYRILLIC, {"bg", "by", "kg", "kz", "mk", "mn", "rs", "ru", "su", "tj", "ua", "uz"}},
        {USCRIPT_GREEK, {"cy", "gr"}},
        {USCRIPT_ARMENIAN, {"am"}},
    };
    for (const auto& country : kCountries) {
        for (const char* code : country.domains) {
            if (domain == QLatin1String(code))
                return country.script;
        }
    }
    return own;
}

// ICU's spoof checker, set up once for host names.
class LookalikeRule {
public:
    LookalikeRule()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_checker = uspoof_open(&status);
        // The characters Unicode recommends for identifiers (letters and
        // digits in modern use) and the hyphen of host names. The checker
        // keeps a copy of the set.
        const icu::UnicodeSet* recommended = uspoof_getRecommendedUnicodeSet(&status);
        if (U_SUCCESS(status)) {
            std::unique_ptr<icu::UnicodeSet> allowed(recommended->cloneAsThawed());
            allowed->add(UChar32(u'-'));
            uspoof_setAllowedUnicodeSet(m_checker, allowed.get(), &status);
        }
        uspoof_setRestrictionLevel(m_checker, USPOOF_HIGHLY_RESTRICTIVE);
        uspoof_setChecks(m_checker,
                         USPOOF_RESTRICTION_LEVEL | USPOOF_CHAR_LIMIT | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS |
                             USPOOF_HIDDEN_OVERLAY,
                         &status);
        // What the skeletons of the names in ASCII are made of: a label whose
        // skeleton is made of these alone looks like one of them.
        for (const char c : std::string_view("abcdefghijklmnopqrstuvwxyz0123456789-")) {
            icu::UnicodeString skeleton;
            uspoof_getSkeletonUnicodeString(m_checker, 0, icu::UnicodeString(char16_t(c)), skeleton, &status);
            m_asciiSkeletons.addAll(skeleton);
        }
        m_asciiSkeletons.freeze();
        m_ready = U_SUCCESS(status);
    }
    ~LookalikeRule() { uspoof_close(m_checker); }
    LookalikeRule(const LookalikeRule&) = delete;
    LookalikeRule& operator=(const LookalikeRule&) = delete;

    // Whether the decoded label, beyond ASCII, can be shown as it is under
    // the top-level domain (decoded too; empty for a name of one label).
    bool readsAsItself(const QString& label, const QString& topLevel) const
    {
        if (!m_ready)
            return false;
        const icu::UnicodeString text = toIcu(label);
        UErrorCode status = U_ZERO_ERROR;
        if (uspoof_check2UnicodeString(m_checker, text, nullptr, &status) != 0 || U_FAILURE(status))
            return false;
        icu::UnicodeString skeleton;
        uspoof_getSkeletonUnicodeString(m_checker, 0, text, skeleton, &status);
        if (U_FAILURE(status))
            return false;
        if (!m_asciiSkeletons.containsAll(skeleton))
            return true;
        // A look-alike of a name in ASCII: written in Latin, it can only be
        // meant for that name; in another script, it is that script's own
        // word where the domain is of the script.
        const UScriptCode script = scriptOf(label);
        return script != USCRIPT_LATIN && !topLevel.isEmpty() && scriptOfTopLevelDomain(topLevel) == script;
    }

private:
    USpoofChecker* m_checker = nullptr;
    icu::UnicodeSet m_asciiSkeletons;
    bool m_ready = false;
};

// ICU's conversion of a domain name to its ASCII form (UTS #46), with the
// checks browsers make before they show a name in its own letters: the bidi
// rule (a domain with a right-to-left label: each of its labels must start
// with a letter and hold no letters that change the order around it, so
// that the labels show in the order they stand), the contexts in which the
// joiners and other characters such as the middle dot may stand, and the
// host name rules (letters, digits and hyphens).
class IdnaConversion {
public:
    IdnaConversion()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_idna = uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_CHECK_CONTEXTO |
                                     UIDNA_USE_STD3_RULES | UIDNA_NONTRANSITIONAL_TO_ASCII |
                                     UIDNA_NONTRANSITIONAL_TO_UNICODE,
                                 &status);
        if (U_FAILURE(status))
            m_idna = nullptr;
    }
    ~IdnaConversion() { uidna_close(m_idna); }
    IdnaConversion(const IdnaConversion&) = delete;
    IdnaConversion& operator=(const IdnaConversion&) = delete;

    // Whether the name converts without any error.
    bool converts(const QString& name) const
    {
        if (!m_idna)
            return false;
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        UErrorCode status = U_ZERO_ERROR;
        // Measured first (the answer is the length the ASCII form needs),
        // then converted.
        const int32_t length = uidna_nameToASCII(m_idna, reinterpret_cast<const UChar*>(name.utf16()),
                                                 int32_t(name.size()), nullptr, 0, &info, &status);
        if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
            return false;
        std::vector<UChar> ascii(std::size_t(length) + 1);
        info = UIDNA_INFO_INITIALIZER;
        status = U_ZERO_ERROR;
        uidna_nameToASCII(m_idna, reinterpret_cast<const UChar*>(name.utf16()), int32_t(name.size()), ascii.data(),
                          int32_t(ascii.size()), &info, &status);
        return U_SUCCESS(status) && info.errors == 0;
    }

private:
    UIDNA* m_idna = nullptr;
};

const IdnaConversion& idnaConversion()
{
    static const IdnaConversion conversion;
    return conversion;
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

const LookalikeRule& lookalikeRule()
{
    static const LookalikeRule rule;
    return rule;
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

// The part of an address before ":" names a scheme: a letter, then letters,
// digits, "+", "-" and ".".
bool isScheme(QStringView text)
{
    return !text.isEmpty() && isAsciiLetter(text.front()) &&
           std::all_of(text.begin(), text.end(), [](QChar c) {
               return isAsciiLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                      c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.');
           });
}

// The text with each run of characters beyond ASCII written as its UTF-8
// bytes, percent-encoded.
QString encodedBeyondAscii(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i;
        while (end < text.size() && text[end].unicode() >= 0x80)
            ++end;
        if (end > i) {
            out += QString::fromLatin1(QUrl::toPercentEncoding(text.mid(i, end - i).toString()));
            i = end;
        } else {
            out += text[i++];
        }
    }
    return out;
}

} // namespace

QString displayedHost(const QString& host)
{
    const bool bracketed = host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'));
    const QString unbracketed = bracketed ? host.mid(1, host.size() - 2) : host;
    const QHostAddress address(unbracketed);
    if (!address.isNull())
        return address.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + unbracketed + QLatin1Char(']')
                                                                   : host;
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
    bool beyondAscii = false;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        // A label in ASCII reads as itself.
        if (decoded.at(i) == encoded.at(i))
            continue;
        beyondAscii = true;
        if (!lookalikeRule().readsAsItself(decoded.at(i), topLevel))
            return ace;
    }
    const QString unicode = decoded.join(QLatin1Char('.'));
    // A name that breaks a rule of the conversion may show otherwise than it
    // reads ("24.בנק.co.il", a domain under "24.co.il", is drawn as
    // "24.בנק.co.il" would be, a name under "בנק.co.il").
    if (beyondAscii && !idnaConversion().converts(unicode))
        return ace;
    return unicode;
}

QString displayedMailDomain(const QString& domain)
{
    if (!domain.startsWith(QLatin1Char('[')))
        return displayedHost(domain);
    if (!domain.endsWith(QLatin1Char(']')))
        return QString();
    const QString literal = domain.mid(1, domain.size() - 2);
    static const QRegularExpression dottedQuad(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    const QLatin1StringView ipv6Tag("IPv6:");
    if (literal.startsWith(ipv6Tag, Qt::CaseInsensitive)) {
        const QHostAddress address(literal.mid(ipv6Tag.size()));
        return address.protocol() == QAbstractSocket::IPv6Protocol && !literal.contains(QLatin1Char('%')) ? domain
                                                                                                         : QString();
    }
    return dottedQuad.match(literal).hasMatch() && !QHostAddress(literal).isNull() ? domain : QString();
}

QString displayedAddress(const QString& address)
{
    // The host: after "scheme://" and any user name ("user@"), up to the
    // port, the path, the query or the fragment.
    qsizetype hostStart = -1;
    qsizetype hostEnd = -1;
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon > 0 && isScheme(QStringView(address).left(colon)) &&
        QStringView(address).mid(colon + 1).startsWith(QLatin1String("//"))) {
        const qsizetype authorityStart = colon + 3;
        qsizetype authorityEnd = authorityStart;
        while (authorityEnd < address.size() && !QStringView(u"/?#").contains(address[authorityEnd]))
            ++authorityEnd;
        const qsizetype at = address.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
        hostStart = at >= authorityStart ? at + 1 : authorityStart;
        const qsizetype bracket = address.indexOf(QLatin1Char(']'), hostStart);
        const qsizetype port = address.lastIndexOf(QLatin1Char(':'), authorityEnd - 1);
        if (address.mid(hostStart, 1) == QLatin1String("[") && bracket >= 0 && bracket < authorityEnd)
            hostEnd = bracket + 1;
        else
            hostEnd = port >= hostStart ? port : authorityEnd;
    }
    if (hostStart < 0 || hostEnd <= hostStart)
        return encodedBeyondAscii(address);
    const QString host = QUrl::fromPercentEncoding(address.mid(hostStart, hostEnd - hostStart).toUtf8());
    return encodedBeyondAscii(QStringView(address).left(hostStart)) + displayedHost(host) +
           encodedBeyondAscii(QStringView(address).mid(hostEnd));
}

QString quotedAddress(const QString& address)
{
    return QLatin1Char('"') + printableText(displayedAddress(address)) + QLatin1Char('"');
}

} // namespace platform
