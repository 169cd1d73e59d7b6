/*
 * Writes mail content as a mailto: address in one narrow form and reads that form back, refusing
 * whatever departs from it. Writing checks nothing. Reading takes the address apart at its
 * separators before it decodes a part, checks each part, and has the mail library read every list
 * of recipients a second time. The result can then be compared, place by place, with the content
 * the question shows. Problems and differences travel as text, and an empty string means there is
 * none. Without the mail module, a list that holds recipients reads as a problem.
 */
#include "mail/PlainMailAddress.h"

#include "mail/MimeReading.h"
#include "platform/text/HostDisplay.h"
#include "platform/text/UntrustedText.h"

#include <QSet>
#include <QUrl>

#include <algorithm>

namespace mail {

namespace {

// Spelled out as ranges because QChar's own letter and digit tests also accept characters beyond
// ASCII, which neither a field name nor a domain label may hold here.
bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// A character of a dot-atom's runs (RFC 5322's atext, with RFC 6532's
// letters beyond ASCII): not one that ends or splits an address where a
// mail program reads it (a blank, a control, a separator of lines), not a
// special ("(", ")", "<", ">", "[", "]", ":", ";", "@", "\", ",", ".",
// '"').
bool isAtomCharacter(QChar c)
{
    // The test sees one UTF-16 unit at a time. A letter beyond U+FFFF arrives as two surrogates,
    // whose category is none of those refused, so it passes.
    if (c.unicode() >= 0x80) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            return !c.isSpace() && c != QChar(0xFDD0) && c != QChar(0xFDD1);
        }
    }
    return isAsciiLetterOrDigit(c) || QLatin1StringView("!#$%&'*+-/=?^_`{|}~").contains(c);
}

// A header field's name: letters, digits, "-", "_" and ".".
bool isPlainFieldName(QStringView name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return isAsciiLetterOrDigit(c) || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.');
    });
}

// Leaves only ASCII letters, digits, "-", ".", "_" and "~" unescaped, the same set decodedStrictly
// accepts. A value can thus never bring a separator of its own: "a&b=c" becomes "a%26b%3Dc".
QString encodedText(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The domain goes in unescaped, so it must already be an ASCII domain name; readList refuses it
// otherwise.
QString plainList(const QList<MailRecipient>& recipients)
{
    QStringList each;
    each.reserve(recipients.size());
    for (const MailRecipient& recipient : recipients)
        each.append(encodedText(recipient.localPart) + QLatin1Char('@') + recipient.asciiDomain);
    return each.join(QLatin1Char(','));
}

bool isAsciiHexDigit(QChar c)
{
    return QLatin1StringView("0123456789abcdefABCDEF").contains(c);
}

// A part of the form decoded strictly: only letters, digits, "-", ".", "_",
// "~" and escapes of two hex digits, which together are UTF-8. False for
// anything else.
bool decodedStrictly(QStringView encoded, QString& text)
{
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QChar c = encoded[i];
        if (c == QLatin1Char('%')) {
            // Both digits must lie within the text: in "%4" the size is 2 and i + 2 is 2, so the
            // escape is refused before anything past the end is read.
            if (i + 2 >= encoded.size() || !isAsciiHexDigit(encoded[i + 1]) || !isAsciiHexDigit(encoded[i + 2]))
                return false;
            i += 2;
        } else if (!isAsciiLetterOrDigit(c) && !QLatin1StringView("-._~").contains(c)) {
            return false;
        }
    }
    // Every "%" starts an escape: the library's decoding is the form's.
    const QByteArray bytes = QByteArray::fromPercentEncoding(encoded.toLatin1());
    text = QString::fromUtf8(bytes);
    // Bytes that are not UTF-8 decode to replacement characters, which encode to other bytes.
    // "%FF" gives U+FFFD, which is written EF BF BD, so the comparison fails.
    return text.toUtf8() == bytes;
}

// A list of the form: bare addresses separated by commas, read by the
// form's rules and by the mail library, which must agree.
QString readList(QStringView encoded, QList<MailRecipient>& list)
{
    if (encoded.isEmpty())
        return QString();
    QStringList decodedItems;
    for (const QStringView item : encoded.split(QLatin1Char(','))) {
        const qsizetype at = item.indexOf(QLatin1Char('@'));
        MailRecipient recipient;
        if (at < 0 || !decodedStrictly(item.left(at), recipient.localPart) || !isDotAtom(recipient.localPart))
            return QStringLiteral("a recipient that is no bare address");
        // Cut at the first "@", so a second one ends up in the domain, where isAsciiDomainName
        // refuses it.
        recipient.asciiDomain = item.mid(at + 1).toString();
        if (!isAsciiDomainName(recipient.asciiDomain))
            return QStringLiteral("a recipient whose domain is no domain name in ASCII");
        recipient.domain = platform::displayedMailDomain(recipient.asciiDomain);
        decodedItems.append(recipient.localPart + QLatin1Char('@') + recipient.asciiDomain);
        list.append(recipient);
    }
    // The same list as the mail library reads it.
    const ReadAddressList read = readAddressList(decodedItems.join(QLatin1Char(',')));
    if (!read.problem.isEmpty())
        return QStringLiteral("a list of recipients that the mail library reads with ") + read.problem;
    // The loop below pairs the two lists by index, which holds only when they are equally long.
    if (read.mailboxes.size() != decodedItems.size())
        return QStringLiteral("a list of %1 recipients that the mail library reads as %2")
            .arg(decodedItems.size())
            .arg(read.mailboxes.size());
    for (qsizetype i = 0; i < read.mailboxes.size(); ++i) {
        const ReadMailbox& mailbox = read.mailboxes[i];
        // The items of this call are the last ones in the list, so the index counts from where
        // they begin. With 3 recipients in the list and 2 decoded here, i = 0 is index 1.
        const MailRecipient& recipient = list[list.size() - decodedItems.size() + i];
        // The library names "xn--" labels in their letters, so its domain is turned back into
        // ASCII before it is compared with the one written.
        if (!mailbox.hasDomain || mailbox.localPart != recipient.localPart ||
            QString::fromLatin1(QUrl::toAce(mailbox.domain, QUrl::IgnoreIDNWhitelist)) != recipient.asciiDomain)
            return QStringLiteral("a recipient that the mail library reads as another address");
    }
    return QString();
}

bool sameRecipient(const MailRecipient& a, const MailRecipient& b)
{
    return a.localPart == b.localPart && a.domain == b.domain && a.asciiDomain == b.asciiDomain;
}

} // namespace

// Empty runs fail, so a leading, trailing or doubled dot does too: "a..b" splits into "a", "" and
// "b".
bool isDotAtom(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QStringView run : text.split(QLatin1Char('.'))) {
        if (run.isEmpty() || !std::all_of(run.begin(), run.end(), isAtomCharacter))
            return false;
    }
    return true;
}

bool endsInANumber(QStringView domain)
{
    // As the URL standard reads a host: a last empty label (after a final
    // dot) is passed over, once.
    if (domain.size() > 1 && domain.endsWith(QLatin1Char('.')))
        domain.chop(1);
    // Without a dot lastIndexOf gives -1, and the whole text is the last label. Code points rather
    // than UTF-16 units are taken, so that digits beyond U+FFFF are recognized.
    const QList<uint> last = domain.mid(domain.lastIndexOf(QLatin1Char('.')) + 1).toUcs4();
    // Needed before the test below, since all_of is true of an empty range. "a.." gets here: one
    // dot is dropped and the label after the other is empty.
    if (last.isEmpty())
        return false;
    if (std::all_of(last.begin(), last.end(), [](uint c) { return QChar::isDigit(char32_t(c)); }))
        return true;
    // "0x" and hexadecimal digits, none too ("0x" is 0).
    return last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X') &&
           std::all_of(last.begin() + 2, last.end(), [](uint c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

bool isAsciiDomainName(QStringView text)
{
    if (text.isEmpty() || text.size() > 253 || endsInANumber(text))
        return false;
    for (const QStringView label : text.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.size() > 63 || label.front() == QLatin1Char('-') ||
            label.back() == QLatin1Char('-'))
            return false;
        if (!std::all_of(label.begin(), label.end(),
                         [](QChar c) { return isAsciiLetterOrDigit(c) || c == QLatin1Char('-'); }))
            return false;
    }
    return true;
}

QString plainMailAddress(const MailContent& content)
{
    QStringList fields;
    if (!content.cc.isEmpty())
        fields.append(QStringLiteral("cc=") + plainList(content.cc));
    if (!content.bcc.isEmpty())
        fields.append(QStringLiteral("bcc=") + plainList(content.bcc));
    for (const QList<MailField>* each : {&content.headers, &content.bodies}) {
        for (const MailField& field : *each)
            fields.append(field.name + QLatin1Char('=') + encodedText(field.value));
    }
    QString address = QStringLiteral("mailto:") + plainList(content.to);
    if (!fields.isEmpty())
        address += QLatin1Char('?') + fields.join(QLatin1Char('&'));
    return address;
}

// Stops at the first problem and leaves in the content what was read until then, so the content
// counts only when the problem is empty.
PlainMailReading readPlainMailAddress(const QString& address)
{
    PlainMailReading read;
    const QLatin1StringView scheme("mailto:");
    if (!address.startsWith(scheme)) {
        read.problem = QStringLiteral("no \"mailto:\" at its start");
        return read;
    }
    const QStringView rest = QStringView(address).mid(scheme.size());
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    read.problem = readList(question < 0 ? rest : rest.left(question), read.content.to);
    if (!read.problem.isEmpty() || question < 0)
        return read;
    QSet<QString> names;
    for (const QStringView item : rest.mid(question + 1).split(QLatin1Char('&'))) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        // Without a "=" the index is -1; the name is then taken as empty, which isPlainFieldName
        // refuses. That also catches "mailto:?" and a doubled "&".
        const QStringView name = item.left(std::max<qsizetype>(equals, 0));
        const QStringView encoded = item.mid(equals + 1);
        const QString folded = name.toString().toLower();
        const bool recipients =
            folded == QLatin1String("to") || folded == QLatin1String("cc") || folded == QLatin1String("bcc");
        QString value;
        if (!isPlainFieldName(name) || (!recipients && !decodedStrictly(encoded, value))) {
            read.problem = QStringLiteral("a field that is not a plain name and a value");
            return read;
        }
        if (encoded.isEmpty()) {
            read.problem = QStringLiteral("an empty field \"%1\"").arg(name);
            return read;
        }
        // Compared in lower case, so "Subject=a&subject=b" is a repeated field.
        if (names.contains(folded)) {
            read.problem = QStringLiteral("the field \"%1\" more than once").arg(name);
            return read;
        }
        names.insert(folded);
        if (folded == QLatin1String("to")) {
            read.problem = QStringLiteral("a field \"to\", where the To recipients stand before the \"?\"");
        } else if (recipients) {
            read.problem = readList(encoded, folded == QLatin1String("cc") ? read.content.cc : read.content.bcc);
        } else if (folded == QLatin1String("body")) {
            read.content.bodies.append({name.toString(), value});
        } else {
            // A mail program shows a header's encoded words decoded.
            read.content.headers.append({name.toString(), decodedHeaderText(value)});
        }
        if (!read.problem.isEmpty())
            return read;
    }
    return read;
}

// Names the first difference found, or returns an empty string. Order counts: the same recipients
// in another order differ.
QString mailContentDifference(const MailContent& read, const MailContent& shown)
{
    const struct {
        const char* kind;
        const QList<MailRecipient>& read;
        const QList<MailRecipient>& shown;
    } kinds[] = {{"To", read.to, shown.to}, {"Cc", read.cc, shown.cc}, {"Bcc", read.bcc, shown.bcc}};
    for (const auto& kind : kinds) {
        if (kind.read.size() != kind.shown.size())
            return QStringLiteral("%1 %2 recipients where the question shows %3")
                .arg(QLatin1String(kind.kind))
                .arg(kind.read.size())
                .arg(kind.shown.size());
        for (qsizetype i = 0; i < kind.read.size(); ++i) {
            // The three texts go into one arg call, which fills all places at once; a "%3" within
            // an address, where "%" is allowed, is then not taken for a place.
            if (!sameRecipient(kind.read[i], kind.shown[i]))
                return QStringLiteral("%1 \"%2\" where the question shows \"%3\"")
                    .arg(QLatin1String(kind.kind), platform::printableText(kind.read[i].address()),
                         platform::printableText(kind.shown[i].address()));
        }
    }
    const struct {
        const char* what;
        const QList<MailField>& read;
        const QList<MailField>& shown;
    } fields[] = {{"header fields", read.headers, shown.headers}, {"bodies", read.bodies, shown.bodies}};
    for (const auto& each : fields) {
        if (each.read.size() != each.shown.size())
            return QStringLiteral("%1 %2 where the question shows %3")
                .arg(each.read.size())
                .arg(QLatin1String(each.what))
                .arg(each.shown.size());
        for (qsizetype i = 0; i < each.read.size(); ++i) {
            if (each.read[i].name != each.shown[i].name || each.read[i].value != each.shown[i].value)
                return QStringLiteral("the field \"%1\" otherwise than the question shows it")
                    .arg(platform::printableText(each.read[i].name));
        }
    }
    return QString();
}

} // namespace mail
