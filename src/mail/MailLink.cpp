#include "mail/MailLink.h"

#include "mail/MailQuestion.h"
#include "mail/MailQuestionDialog.h"
#include "mail/MimeReading.h"
#include "platform/network/UrlOpener.h"
#include "platform/text/HostDisplay.h"
#include "platform/text/UntrustedText.h"
#include "platform/windows/Dialogs.h"

#include <QUrl>

#include <algorithm>

namespace mail {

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

// The text with every character that a mail program reads as an "@" made
// one, as such a program reads it.
QString withPlainAts(QString text)
{
    for (QChar& c : text) {
        if (readsAsAt(c))
            c = QLatin1Char('@');
    }
    return text;
}

bool anyBreaksTheLine(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), breaksTheLine);
}

// The recipient as the mail program is given it: the display name as a
// quoted string (a backslash before each quote and backslash of it), then
// the address in angle brackets.
QString writtenRecipient(const MailRecipient& recipient)
{
    if (recipient.name.isEmpty())
        return recipient.address();
    QString quoted = recipient.name;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + quoted + QStringLiteral("\" <") + recipient.address() + QLatin1Char('>');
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

QString encodedList(const QList<MailRecipient>& recipients)
{
    QStringList each;
    each.reserve(recipients.size());
    for (const MailRecipient& recipient : recipients)
        each.append(encoded(recipient.written, "@"));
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
    readRecipients(m_content.to, decoded(question < 0 ? text : text.left(question)));
    if (question < 0)
        return;
    for (const QStringView item : text.mid(question + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString name = decoded(item.left(equals < 0 ? item.size() : equals));
        const QString value = equals < 0 ? QString() : decoded(item.mid(equals + 1));
        if (named(name, QLatin1StringView("to"))) {
            readRecipients(m_content.to, value);
        } else if (named(name, QLatin1StringView("cc"))) {
            readRecipients(m_content.cc, value);
        } else if (named(name, QLatin1StringView("bcc"))) {
            readRecipients(m_content.bcc, value);
        } else if (isBody(name)) {
            m_content.bodies.append({name, value});
        } else {
            // A header's text as mail programs show it, its encoded words
            // decoded, on one line: a line break would start another header.
            const QString shown = decodedHeaderText(value);
            if (anyBreaksTheLine(shown))
                refuse(QStringLiteral("a mail address with a control character or line break in the field \"%1\"")
                           .arg(platform::printableText(name)));
            else if (decodedHeaderText(shown) != shown)
                refuse(QStringLiteral("a mail address with a field encoded twice over (RFC 2047): \"%1\"")
                           .arg(platform::printableText(name)));
            m_content.headers.append({name, shown});
        }
    }
}

void MailLink::refuse(const QString& reason)
{
    if (m_unreadable.isEmpty())
        m_unreadable = reason;
}

void MailLink::readRecipients(QList<MailRecipient>& list, const QString& text)
{
    // A line break would start another header where the mail program writes
    // the list, and breaks the question's line.
    if (anyBreaksTheLine(text)) {
        refuse(QStringLiteral("a mail address with a control character or line break in a recipient"));
        return;
    }
    const ReadAddressList read = readAddressList(withPlainAts(text));
    if (!read.problem.isEmpty())
        refuse(QStringLiteral("a mail address with ") + read.problem);
    for (const ReadMailbox& mailbox : read.mailboxes) {
        MailRecipient recipient;
        recipient.localPart = mailbox.localPart;
        recipient.hasDomain = mailbox.hasDomain;
        recipient.name = mailbox.name;
        if (mailbox.hasDomain) {
            recipient.domain = platform::displayedMailDomain(mailbox.domain);
            if (recipient.domain.isEmpty())
                refuse(QStringLiteral("a mail address with a domain in brackets that is no IP address"));
        }
        // An "@" within a quoted local part: mail programs that end an
        // address at an "@" read another domain than the one shown.
        if (recipient.localPart.contains(QLatin1Char('@')))
            refuse(QStringLiteral("a mail address with more than one \"@\" in a recipient"));
        // A display name is shown as mail programs show it, apart from the
        // address: one that holds an address of its own could pass for it
        // (its "@" also written as a character read as one, once decoded).
        if (std::any_of(recipient.name.cbegin(), recipient.name.cend(), readsAsAt))
            refuse(QStringLiteral("a mail address with an \"@\" in a recipient's display name"));
        if (anyBreaksTheLine(recipient.name))
            refuse(QStringLiteral("a mail address with a control character or line break in a recipient"));
        // Decoded once, a name that decodes again would be read as another
        // text by a mail program that decodes what it is given.
        else if (decodedHeaderText(recipient.name) != recipient.name)
            refuse(QStringLiteral("a mail address with a display name encoded twice over (RFC 2047)"));
        recipient.written = writtenRecipient(recipient);
        list.append(recipient);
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
    for (const QList<MailField>* fields : {&m_content.headers, &m_content.bodies}) {
        for (const auto& [name, value] : *fields) {
            if (!isPlainName(name))
                return QStringLiteral("a mail address with a field name that is not a plain header name: \"%1\"")
                    .arg(platform::printableText(name));
        }
    }
    if (!m_unreadable.isEmpty())
        return m_unreadable;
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

platform::MessageDialog MailLink::question() const
{
    platform::MessageDialog dialog;
    dialog.icon = platform::DialogIcon::Caution;
    dialog.message = QStringLiteral("Open this address with your mail program?");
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

platform::DialogButton MailLink::ask(const platform::Window* asking) const
{
    // Every recipient and every field, whole, in a form that the link's
    // content cannot lay out: the user agrees to all of it.
    platform::MessageDialog dialog = question();
    dialog.window = asking;
    return showMailQuestion(dialog, m_content);
}

QString MailLink::description() const
{
    return mailDescription(m_content);
}

QString MailLink::address() const
{
    // The recipients of each kind, the header fields, the bodies.
    QStringList fields;
    if (!m_content.cc.isEmpty())
        fields.append(QStringLiteral("cc=") + encodedList(m_content.cc));
    if (!m_content.bcc.isEmpty())
        fields.append(QStringLiteral("bcc=") + encodedList(m_content.bcc));
    for (const QList<MailField>* each : {&m_content.headers, &m_content.bodies}) {
        for (const MailField& field : *each)
            fields.append(encoded(field.name) + QLatin1Char('=') + encoded(field.value));
    }
    QString address = QStringLiteral("mailto:") + encodedList(m_content.to);
    if (!fields.isEmpty())
        address += QLatin1Char('?') + fields.join(QLatin1Char('&'));
    return address;
}

} // namespace mail
