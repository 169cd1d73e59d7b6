// Arbitrary bytes as a page's mail link (the text after "mailto:"), read as
// the program reads it. Whatever comes in, for a link that is not refused,
// each list of recipients as the page wrote it, read by the mail library,
// holds the addresses of the question's rows, no more, no fewer, no other;
// the link is handed over in the one plain form: ASCII, each field once and
// none empty, each recipient a bare address; read back by the program's own
// strict reading, it is the content the question shows; each of its lists,
// read by the mail library, holds the addresses of the question's rows and
// each header field, decoded as a mail program decodes it, the question's
// text; read again as a link, it gives the same question and the same form.
// The same bytes as a header field's text are decoded as the mail library
// decodes the whole text at once, though the program hands it only a part.
#include "mail/MailLink.h"
#include "mail/MimeReading.h"
#include "mail/PlainMailAddress.h"
#include "platform/network/UrlOpener.h"
#include "platform/text/HostDisplay.h"

#include <QCoreApplication>
#include <QStringList>
#include <QSet>
#include <QUrl>

// GLib's headers name a member "signals", which Qt defines as a keyword.
#undef signals
#include <gmime/gmime.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

// The suites' list of known leaks, and GMime's, which no function names
// (FuzzerLeakCheck.cpp). GMime and GLib are built without frame pointers,
// so the stack of an allocation is unwound fully (slower than the frame
// pointers allow) for the functions to be on it.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

[[noreturn]] void fail(const char* what, const QString& link)
{
    std::fprintf(stderr, "fuzz_mail_link: %s\nlink: %s\n", what, link.toUtf8().constData());
    std::abort();
}

bool isPlainFormCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QLatin1StringView("-._~%@,?&=:").contains(c);
}

QStringList addresses(const QList<mail::MailRecipient>& recipients)
{
    QStringList each;
    for (const mail::MailRecipient& recipient : recipients)
        each.append(recipient.address());
    return each;
}

// A list of the form, read by the mail library, as the question names the
// addresses; empty with `failed` set where the library finds a problem.
QStringList readByTheLibrary(const QString& encoded, bool& failed)
{
    const mail::ReadAddressList read = mail::readAddressList(QUrl::fromPercentEncoding(encoded.toLatin1()));
    failed = failed || !read.problem.isEmpty();
    QStringList each;
    for (const mail::ReadMailbox& mailbox : read.mailboxes) {
        failed = failed || !mailbox.hasDomain;
        each.append(mailbox.localPart + QLatin1Char('@') + platform::displayedMailDomain(mailbox.domain));
    }
    return each;
}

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

// A part of the page's link decoded as mail programs decode it: "%" and two
// hex digits a byte of UTF-8, any other "%" itself.
QString decodedAsWritten(const QString& part)
{
    const QByteArray bytes = part.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = bytes[i] == '%' && i + 2 < bytes.size() ? hexDigit(bytes[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(bytes[i + 2]) : -1;
        out += low >= 0 ? char(high * 16 + low) : bytes[i];
        i += low >= 0 ? 2 : 0;
    }
    return QString::fromUtf8(out);
}

// Each list of recipients of the page's link, as the page wrote it, read by
// the mail library on its own: the addresses of each kind (To, Cc, Bcc) as
// the question names them.
bool readAsWritten(const QString& text, QStringList (&kinds)[3])
{
    const QString rest = text.mid(text.indexOf(QLatin1Char(':')) + 1);
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    QList<std::pair<int, QString>> lists {{0, rest.left(question < 0 ? rest.size() : question)}};
    for (const QString& item : question < 0 ? QStringList() : rest.mid(question + 1).split(QLatin1Char('&'))) {
        const QString name = decodedAsWritten(item.section(QLatin1Char('='), 0, 0)).toLower();
        const int kind = name == QLatin1String("to") ? 0 : name == QLatin1String("cc") ? 1 : name == QLatin1String("bcc") ? 2 : -1;
        if (kind >= 0)
            lists.append({kind, item.contains(QLatin1Char('=')) ? item.section(QLatin1Char('='), 1) : QString()});
    }
    for (const auto& [kind, list] : lists) {
        const mail::ReadAddressList read = mail::readAddressList(decodedAsWritten(list));
        if (!read.problem.isEmpty())
            return false;
        for (const mail::ReadMailbox& mailbox : read.mailboxes) {
            const QString ascii = QString::fromLatin1(QUrl::toAce(mailbox.domain, QUrl::IgnoreIDNWhitelist));
            kinds[kind].append(mailbox.localPart + QLatin1Char('@') + platform::displayedMailDomain(ascii));
        }
    }
    return true;
}

void checkHandedOver(const mail::MailLink& link, const QString& text)
{
    QStringList asWritten[3];
    if (!readAsWritten(text, asWritten) || asWritten[0] != addresses(link.to()) ||
        asWritten[1] != addresses(link.cc()) || asWritten[2] != addresses(link.bcc()))
        fail("the mail library reads the page's recipients otherwise than the question shows them", text);

    const QString handed = link.address();
    if (!handed.startsWith(QLatin1String("mailto:")) || !std::all_of(handed.begin(), handed.end(), isPlainFormCharacter))
        fail("an offered link is handed over in another form than the plain one", text);
    if (handed.size() > platform::kMaxOpenedAddressBytes)
        fail("an offered link is handed over longer than an argument may be", text);
    if (platform::openedAddress(handed) != handed)
        fail("the opener would be given another address than the one read back", text);

    const mail::PlainMailReading read = mail::readPlainMailAddress(handed);
    if (!read.problem.isEmpty())
        fail("the form handed over does not read back strictly", text);
    if (!mail::mailContentDifference(read.content, link.content()).isEmpty())
        fail("the form handed over reads back otherwise than the question shows it", text);

    // The same, read by the mail library and as a mail program decodes the
    // fields, independently of the program's own reading.
    const QString rest = handed.mid(7);
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    bool failed = false;
    QStringList to = rest.left(question < 0 ? rest.size() : question).isEmpty()
                         ? QStringList()
                         : readByTheLibrary(rest.left(question < 0 ? rest.size() : question), failed);
    QStringList cc;
    QStringList bcc;
    QList<mail::MailField> fields;
    QSet<QString> names;
    for (const QString& item : question < 0 ? QStringList() : rest.mid(question + 1).split(QLatin1Char('&'))) {
        const QString name = item.section(QLatin1Char('='), 0, 0);
        const QString value = item.section(QLatin1Char('='), 1);
        if (value.isEmpty() || names.contains(name.toLower()))
            fail("the form handed over holds an empty field or one field twice", text);
        names.insert(name.toLower());
        if (name == QLatin1String("cc")) {
            cc = readByTheLibrary(value, failed);
        } else if (name == QLatin1String("bcc")) {
            bcc = readByTheLibrary(value, failed);
        } else {
            const QString decoded = QUrl::fromPercentEncoding(value.toLatin1());
            fields.append({name, name == QLatin1String("body") ? decoded : mail::decodedHeaderText(decoded)});
        }
    }
    if (failed || to != addresses(link.to()) || cc != addresses(link.cc()) || bcc != addresses(link.bcc()))
        fail("the mail library reads the recipients handed over otherwise than the question shows them", text);
    const QList<mail::MailField> shown = link.content().headers + link.content().bodies;
    bool same = fields.size() == shown.size();
    for (qsizetype i = 0; same && i < fields.size(); ++i)
        same = fields[i].name == shown[i].name && fields[i].value == shown[i].value;
    if (!same)
        fail("a field handed over reads otherwise than the question shows it", text);

    const mail::MailLink again(handed);
    if (!again.refusal().isEmpty() || again.description() != link.description() || again.address() != handed)
        fail("the form handed over, read again as a link, is another question", text);
}

// A header field's text as the mail library decodes it whole, with the
// options of the program's reading: addresses strictly, encoded words
// leniently.
QString decodedWhole(const QString& text)
{
    GMimeParserOptions* options = g_mime_parser_options_new();
    g_mime_parser_options_set_address_compliance_mode(options, GMIME_RFC_COMPLIANCE_STRICT);
    g_mime_parser_options_set_rfc2047_compliance_mode(options, GMIME_RFC_COMPLIANCE_LOOSE);
    char* decoded = g_mime_utils_header_decode_text(options, text.toUtf8().constData());
    const QString read = QString::fromUtf8(decoded);
    g_free(decoded);
    g_mime_parser_options_free(options);
    return read;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The mail library's module is found beside the program's libraries,
    // from the executable's folder.
    static int argc = 1;
    static char name[] = "fuzz_mail_link";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    if (!mail::mimeReadingUnavailable().isEmpty()) {
        std::fprintf(stderr, "fuzz_mail_link: %s\n", mail::mimeReadingUnavailable().toUtf8().constData());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString field = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!field.contains(QChar(0)) && mail::decodedHeaderText(field) != decodedWhole(field))
        fail("a header field decodes otherwise than the mail library decodes it whole", field);
    const QString text = QStringLiteral("mailto:") + field;
    const mail::MailLink link(text);
    link.description();
    if (link.refusal().isEmpty())
        checkHandedOver(link, text);
    return 0;
}
