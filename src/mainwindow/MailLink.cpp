#include "mainwindow/MailLink.h"

#include "platform/Dialogs.h"
#include "platform/HostDisplay.h"
#include "platform/MailQuestion.h"
#include "platform/UntrustedText.h"
#include "platform/UrlOpener.h"

#include <QUrl>

#include <algorithm>

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An encoded part of the link, decoded as mail programs decode it: each "%"
// and two hex digits is a byte of UTF-8, any other "%" is itself, and "+"
// stays a plus sign. (QUrl, given a "%" that starts no escape, would take
// every "%" of the part as itself.)
QString decoded(QStringView encoded)
{
    const QByteArray bytes = encoded.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = bytes[i] == '%' && i + 2 < bytes.size() ? hexDigit(bytes[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(bytes[i + 2]) : -1;
        if (low >= 0) {
            out += char(high * 16 + low);
            i += 2;
        } else {
            out += bytes[i];
        }
    }
    return QString::fromUtf8(out);
}

// Field names are compared decoded and case-folded ("BCC", "%62cc").
bool named(const QString& name, QLatin1StringView expected)
{
    return name.compare(expected, Qt::CaseInsensitive) == 0;
}

bool isBody(const QString& name) { return named(name, QLatin1StringView("body")); }

// A character a recipient may not hold: one that would start another header
// or end the address where the mail program reads it (controls), or that
// breaks the line where the question shows it (line and paragraph
// separators, and the noncharacters U+FDD0 and U+FDD1, which Qt's text
// document reads as the edges of a frame). The question could only show it
// as an escape.
bool breaksTheLine(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return c == QChar(0xFDD0) || c == QChar(0xFDD1);
    }
}

// The addresses of a comma-separated list, as mail programs read a list of
// addresses: a comma within a quoted display name ("Doe, John"
// <j@example.org>) or a comment in parentheses belongs to its address.
QStringList splitAddresses(const QString& addresses)
{
    QStringList list;
    bool quoted = false;
    int comments = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        const QChar c = addresses[i];
        if ((quoted || comments > 0) && c == QLatin1Char('\\')) {
            ++i; // the next character, escaped
        } else if (quoted) {
            quoted = c != QLatin1Char('"');
        } else if (c == QLatin1Char('(')) {
            ++comments;
        } else if (comments > 0) {
            comments -= c == QLatin1Char(')') ? 1 : 0;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            list.append(addresses.mid(start, i - start));
            start = i + 1;
        }
    }
    list.append(addresses.mid(start));
    return list;
}

// Whether a mail program reads the character as an "@": the "@" itself and
// the characters whose compatibility form holds one (the full-width "＠"
// U+FF20, the small "﹫" U+FE6B), which a mail path that folds such
// characters (NFKC, the mapping of international domain names) makes "@".
bool readsAsAt(QChar c)
{
    if (c == QLatin1Char('@'))
        return true;
    return c.unicode() >= 0x80 && QString(c).normalized(QString::NormalizationForm_KC).contains(QLatin1Char('@'));
}

// The address with its domain named as the program names a mail domain, so
// that a domain that could pass for another shows, and goes to the mail
// program, in its ASCII form; empty when its domain is in brackets but no
// address literal. The domain follows the address's "@" wherever it stands
// (a mail program may take one in a display name or a comment for the
// address) up to a blank, a comment, a quote or an angle bracket. An
// address with more than one "@" is refused: its domain here is the one
// after the last.
QString withDisplayedDomain(const QString& address)
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return address;
    qsizetype domainEnd = at + 1;
    while (domainEnd < address.size() && !address[domainEnd].isSpace() &&
           !QStringView(u"()<>\"").contains(address[domainEnd]))
        ++domainEnd;
    const QString domain = address.mid(at + 1, domainEnd - at - 1);
    if (domain.isEmpty())
        return address;
    const QString named = platform::displayedMailDomain(domain);
    if (named.isEmpty())
        return QString();
    return address.left(at + 1) + named + address.mid(domainEnd);
}

// The recipient as the question's row shows it: the part the mail goes to
// (within angle brackets where the recipient has them, else the recipient
// without its comments), whole, and the rest (a display name, comments)
// beside it. Where the "@" stands in the rest, or nothing is left for the
// address, the whole recipient is the address: the part a mail program may
// take for the address is never the one shown up to a bound.
platform::MailRecipient recipientOf(const QString& written)
{
    platform::MailRecipient recipient {written, written, QString()};
    bool quoted = false;
    int comments = 0;
    qsizetype angleStart = -1;
    qsizetype angleEnd = -1;
    QString outsideComments;
    QString commentText;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written[i];
        QString& part = comments > 0 || c == QLatin1Char('(') ? commentText : outsideComments;
        if ((quoted || comments > 0) && c == QLatin1Char('\\') && i + 1 < written.size()) {
            part += c;
            part += written[++i];
            continue;
        }
        part += c;
        if (quoted) {
            quoted = c != QLatin1Char('"');
        } else if (c == QLatin1Char('(')) {
            ++comments;
        } else if (comments > 0) {
            comments -= c == QLatin1Char(')') ? 1 : 0;
            if (comments == 0)
                commentText += QLatin1Char(' ');
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('<') && angleStart < 0) {
            angleStart = i;
        } else if (c == QLatin1Char('>') && angleStart >= 0 && angleEnd < 0) {
            angleEnd = i;
        }
    }
    QString address;
    QString name;
    if (angleStart >= 0 && angleEnd > angleStart) {
        address = written.mid(angleStart + 1, angleEnd - angleStart - 1).trimmed();
        const QString before = written.left(angleStart).trimmed();
        const QString after = written.mid(angleEnd + 1).trimmed();
        name = before + (before.isEmpty() || after.isEmpty() ? QString() : QStringLiteral(" ")) + after;
    } else {
        address = outsideComments.trimmed();
        name = commentText.trimmed();
    }
    if (address.isEmpty() || std::any_of(name.cbegin(), name.cend(), readsAsAt))
        return recipient;
    recipient.address = address;
    recipient.name = name;
    return recipient;
}

// Appends the addresses of a comma-separated list. An address with more
// than one "@" (or a character that a mail program reads as one) is one that
// mail programs that take ";", a blank or "@" itself for the end of an
// address read as several ("support@bank.example;x@y.example"), each with a
// domain of its own, which the question would not name: it is noted. An
// address with one "@" written as another character gets a plain "@", as
// the mail program reads it, and its domain named after it.
void appendAddresses(QStringList& list, const QString& addresses, bool& lineBreaks, bool& severalAts,
                     bool& bracketed)
{
    lineBreaks = lineBreaks || std::any_of(addresses.cbegin(), addresses.cend(), breaksTheLine);
    for (const QString& address : splitAddresses(addresses)) {
        QString trimmed = address.trimmed();
        if (trimmed.isEmpty())
            continue;
        severalAts = severalAts || std::count_if(trimmed.cbegin(), trimmed.cend(), readsAsAt) > 1;
        for (QChar& c : trimmed) {
            if (readsAsAt(c))
                c = QLatin1Char('@');
        }
        const QString named = withDisplayedDomain(trimmed);
        bracketed = bracketed || named.isEmpty();
        list.append(named.isEmpty() ? trimmed : named);
    }
}

// A field's name as a lenient mail program may end up reading it: blanks,
// NULs (where a C string ends) and characters that do not show are trimmed
// or dropped; full-width letters and capitals read as the plain small
// letters.
QString leniently(QStringView name)
{
    QString read = name.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
    read.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    return read;
}

// The fields that have a mail program read a local file, which it would then
// send: "attach" and "attachment" (Evolution and KMail take either, and
// Thunderbird the second, as a file to attach; xdg-email writes "attach" in
// the addresses it hands to the programs it drives) and "insert" (Claws Mail
// puts the file's content into the body). Mutt, through xdg-email, takes
// neither. Compared leniently: a variant a program may still read as one of
// them counts as it.
enum class FileRead { None, Attach, Insert };

FileRead readsFile(QStringView name)
{
    const QString read = leniently(name);
    if (read == QLatin1String("attach") || read == QLatin1String("attachment"))
        return FileRead::Attach;
    if (read == QLatin1String("insert"))
        return FileRead::Insert;
    return FileRead::None;
}

// The first field of the address (the part after "mailto:") that has the
// mail program read a file, read as a mail program that decodes the whole
// address before it splits it reads it: every "?", "&" and "=" that the
// page encoded, in a recipient, a field's name or its value, then separates
// too ("subject=x%26attach%3D%2Fetc%2Fpasswd" holds a field "attach"). A
// mail program that splits first finds no field that this reading misses.
FileRead fileReadOf(QStringView address)
{
    const QString whole = decoded(address);
    const qsizetype question = whole.indexOf(QLatin1Char('?'));
    if (question < 0)
        return FileRead::None;
    qsizetype start = question + 1;
    for (qsizetype i = start; i <= whole.size(); ++i) {
        if (i < whole.size() && whole[i] != QLatin1Char('?') && whole[i] != QLatin1Char('&'))
            continue;
        const QStringView item = QStringView(whole).mid(start, i - start);
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const FileRead read = readsFile(item.left(equals < 0 ? item.size() : equals));
        if (read != FileRead::None)
            return read;
        start = i + 1;
    }
    return FileRead::None;
}

// A header's name as mail programs know them: letters, digits, "-", "_" and
// ".". Any other character (a blank, an invisible or control character, a
// "=" or "%" that a second decoding would read otherwise, a letter outside
// ASCII that case folding may turn into another) leaves it to each program
// how it reads the name, which the question could not show.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_') ||
               c == QLatin1Char('.');
    });
}

QString encoded(const QString& text, const QByteArray& kept = {})
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, kept));
}

QString encodedList(const QStringList& addresses)
{
    QStringList each;
    each.reserve(addresses.size());
    for (const QString& address : addresses)
        each.append(encoded(address, "@"));
    return each.join(QLatin1Char(','));
}

} // namespace

MailLink::MailLink(const QString& address)
    : m_addressChars(address.size())
{
    if (m_addressChars > kMaxAddressChars)
        return;
    // After the scheme: the recipients, then after "?" the fields. A "#"
    // among the fields is a character of the field it stands in, as the web
    // engine reads a mail link (it hands such a "#" over encoded). One
    // among the recipients would start a part that the recipients leave
    // out, in which mail programs and the web engine read fields all the
    // same; "//" starts a host part, which mail programs read as a
    // recipient. Both are looked for here, and such a link refused.
    const QStringView text = QStringView(address).mid(address.indexOf(QLatin1Char(':')) + 1);
    const qsizetype question = text.indexOf(QLatin1Char('?'));
    m_hasFragment = (question < 0 ? text : text.left(question)).contains(QLatin1Char('#'));
    m_hasAuthority = text.startsWith(QLatin1String("//"));
    switch (fileReadOf(text)) {
    case FileRead::Attach: m_fileRead = QStringLiteral("a mail address that attaches a file"); break;
    case FileRead::Insert: m_fileRead = QStringLiteral("a mail address that inserts a file"); break;
    case FileRead::None: break;
    }
    appendAddresses(m_to, decoded(question < 0 ? text : text.left(question)), m_controlInRecipients, m_severalAts,
                    m_bracketedName);
    if (question < 0)
        return;
    for (const QStringView item : text.mid(question + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString name = decoded(item.left(equals < 0 ? item.size() : equals));
        const QString value = equals < 0 ? QString() : decoded(item.mid(equals + 1));
        if (named(name, QLatin1StringView("to")))
            appendAddresses(m_to, value, m_controlInRecipients, m_severalAts, m_bracketedName);
        else if (named(name, QLatin1StringView("cc")))
            appendAddresses(m_cc, value, m_controlInRecipients, m_severalAts, m_bracketedName);
        else if (named(name, QLatin1StringView("bcc")))
            appendAddresses(m_bcc, value, m_controlInRecipients, m_severalAts, m_bracketedName);
        else
            m_fields.append({name, value});
    }
}

QString MailLink::refusal() const
{
    if (m_addressChars > kMaxAddressChars)
        return QStringLiteral("a mail address longer than %1 characters").arg(kMaxAddressChars);
    if (m_hasFragment)
        return QStringLiteral("a mail address with a part after \"#\"");
    if (m_hasAuthority)
        return QStringLiteral("a mail address with a host part (\"mailto://\")");
    if (!m_fileRead.isEmpty())
        return m_fileRead;
    for (const auto& [name, value] : m_fields) {
        if (!isPlainName(name))
            return QStringLiteral("a mail address with a field name that is not a plain header name: \"%1\"")
                .arg(platform::printableText(name));
    }
    if (m_controlInRecipients)
        return QStringLiteral("a mail address with a control character or line break in a recipient");
    if (m_severalAts)
        return QStringLiteral("a mail address with more than one \"@\" in a recipient");
    if (m_bracketedName)
        return QStringLiteral("a mail address with a domain in brackets that is no IP address");
    if (recipientCount() > kMaxRecipients)
        return QStringLiteral("a mail address with more than %1 recipients").arg(kMaxRecipients);
    // Written for the mail program, each character the page left plain
    // that an address may not hold plainly takes three (a letter beyond
    // ASCII up to twelve), and the address could outgrow what one argument
    // of a command may hold: the system would not start the program.
    if (address().size() > platform::kMaxOpenedAddressBytes)
        return QStringLiteral("a mail address longer than %1 bytes once written for the mail program")
            .arg(platform::kMaxOpenedAddressBytes);
    return QString();
}

platform::MailContent MailLink::content() const
{
    platform::MailContent content;
    const auto recipients = [](const QStringList& list) {
        QList<platform::MailRecipient> each;
        each.reserve(list.size());
        for (const QString& recipient : list)
            each.append(recipientOf(recipient));
        return each;
    };
    content.to = recipients(m_to);
    content.cc = recipients(m_cc);
    content.bcc = recipients(m_bcc);
    for (const auto& [name, value] : m_fields)
        (isBody(name) ? content.bodies : content.headers).append({name, value});
    return content;
}

platform::MessageDialog MailLink::question() const
{
    platform::MessageDialog dialog;
    dialog.icon = platform::DialogIcon::Caution;
    dialog.message = QStringLiteral("Open this address with your mail program?");
    // Every recipient and every field, whole, in a form that the link's
    // content cannot lay out: the user agrees to all of it.
    dialog.mail = content();
    // The question is one of the program's English texts, and so are its
    // buttons.
    dialog.actionCaption = QStringLiteral("Open");
    dialog.cancelCaption = QStringLiteral("Cancel");
    dialog.cancelVisible = true;
    // The page chose the moment the question comes: a key the user
    // pressed for the page, or holds down, or a click meant for the page
    // must not answer it.
    dialog.cancelIsDefault = true;
    dialog.answerAfterDelay = true;
    return dialog;
}

QString MailLink::description() const
{
    return platform::mailDescription(content());
}

QString MailLink::address() const
{
    // In the description's order: the recipients of each kind, the header
    // fields, the body.
    QStringList fields;
    if (!m_cc.isEmpty())
        fields.append(QStringLiteral("cc=") + encodedList(m_cc));
    if (!m_bcc.isEmpty())
        fields.append(QStringLiteral("bcc=") + encodedList(m_bcc));
    QStringList bodies;
    for (const auto& [name, value] : m_fields)
        (isBody(name) ? bodies : fields).append(encoded(name) + QLatin1Char('=') + encoded(value));
    fields += bodies;
    QString address = QStringLiteral("mailto:") + encodedList(m_to);
    if (!fields.isEmpty())
        address += QLatin1Char('?') + fields.join(QLatin1Char('&'));
    return address;
}
