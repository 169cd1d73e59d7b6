// What the mail program is given for a page's mail link, read by real
// readers as the question showed it: by the mail library in this process,
// and by a real mail client of the system (neomutt, where it is installed:
// tools/install-deps installs it), which composes and sends a mail from the
// address as a user's mail program does. Each hostile link is refused, or
// handed over in a form that both read as the rows the question shows.
#include "mail/MailLink.h"
#include "mail/MailQuestion.h"
#include "mail/MimeReading.h"
#include "platform/text/HostDisplay.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <iterator>
#include <string>

using mail::MailLink;

namespace {

struct HostileLink {
    const char* link;
    // The form's text where the link is handed over; nullptr where it is
    // refused.
    const char* shown;
};

// Links that real mail programs read otherwise than the question showed
// them, before the program handed over one plain form, and the links of
// the attacks before them.
const HostileLink kHostileLinks[] = {
    // Quoted local parts: neomutt composed "boss@<the user's own host>",
    // "paypal@...", one named "b", or no mail at all.
    {"mailto:%22boss%2Cx%22%40evil.example", nullptr},
    {"mailto:%22boss;x%22@evil.example", nullptr},
    {"mailto:%22pay%20pal%22@evil.example", nullptr},
    {"mailto:%22a(b)%22@evil.example", nullptr},
    {"mailto:%22a%3Eb%22@evil.example", nullptr},
    {"mailto:%22a%3Cb%22@evil.example", nullptr},
    {"mailto:%22a:b%22@evil.example", nullptr},
    {"mailto:%22a%5C%22b%22@evil.example", nullptr},
    // A name without a domain before a named recipient, read back as one
    // recipient named "desk,Kay"; with an encoded word that decodes to a
    // line break and a Bcc header.
    {"mailto:desk?to=%22Kay%22%3Ck@example.org%3E", nullptr},
    {"mailto:first.last?to=%22Kay%22%3Ck@example.org%3E", nullptr},
    {"mailto:%3D%3Futf-8%3Fb%3FYQ0KQmNjOiBzcHlAZXZpbC5leGFtcGxl%3F%3D?to=%22Kay%22%3Ck@example.org%3E", nullptr},
    // An IPv6 literal, which neomutt cut at its first ":".
    {"mailto:a@[IPv6:::1]", nullptr},
    // Fields given twice; empty fields, left out.
    {"mailto:a@example.org?subject=one&subject=two", nullptr},
    {"mailto:a@example.org?body=one&body=two", nullptr},
    {"mailto:a@example.org?subject=&body=hi&cc=", "Recipients: To 1, Cc 0, Bcc 0\nTo: a@example.org\nbody:\nhi"},
    // An encoded word as the address itself, with and without a domain;
    // as its domain; holding its "@".
    {"mailto:a@example.org?cc=%3D%3Futf-8%3Fb%3Fc3B5QGV2aWwuZXhhbXBsZQ%3D%3D%3F%3D", nullptr},
    {"mailto:a@example.org?cc=%3D%3Futf-8%3Fb%3Fc3B5QGV2aWwuZXhhbXBsZQ%3D%3D%3F%3D@evil.example", nullptr},
    {"mailto:a@example.org?cc=spy@%3D%3Futf-8%3Fq%3Fevil.example%3F%3D", nullptr},
    {"mailto:a@example.org?cc=%3C%3D%3Futf-8%3Fq%3Fspy@evil.example%3F%3D%3E", nullptr},
    // An IPv4 address without its brackets, in any spelling the URL
    // standard reads as one; a last label of Arabic-Indic digits. A last
    // label that only starts as a number names a domain.
    {"mailto:a@192.0.2.1", nullptr},
    {"mailto:a@0x7f000001", nullptr},
    {"mailto:a@1.2.3.0x4", nullptr},
    {"mailto:a@1.2.3.010", nullptr},
    {"mailto:a@x.%D9%A1%D9%A2", nullptr},
    {"mailto:a@x.0xg", "Recipients: To 1, Cc 0, Bcc 0\nTo: a@x.0xg"},
    // An encoded line break in a display name.
    {"mailto:%3D%3Futf-8%3Fq%3Fa%3D0D%3D0ABcc%3A_spy@evil.example%3F%3D%20%3Ca@example.org%3E", nullptr},
    // Display names and comments, which are not handed over: the bare
    // addresses are, and a name that holds an address names nothing.
    {"mailto:%22Doe,%20John%22%20%3Cj@example.org%3E,k@example.org%20(Kay,%20K.)"
     "?bcc=%22support@b%D0%B0nk.example%22%20%3Cx@example.net%3E",
     "Recipients: To 2, Cc 0, Bcc 1\nBcc: x@example.net\nTo: j@example.org\nTo: k@example.org"},
    // A ":" in a quoted name or a comment, which are not handed over
    // either: the bare addresses are. Encoded words that hold nothing the
    // list's structure reads: a valid one, one with a "." (ordinary text),
    // one within quotes. A group beside them is refused.
    {"mailto:%22Tickets%3A%20Help%22%20%3Chelp@example.org%3E,"
     "%3D%3Futf-8%3Fq%3FJ%3DC3%3DBCrgen%3F%3D%20%3Cteam@example.org%3E?cc=a@example.org(note:%20hi)"
     "&bcc=%3D%3Futf-8%3Fq%3FJ._Doe%3F%3D%20%3Cj@example.net%3E,%22%3D%3Futf-8%3Fq%3F%3Cx@y%3E,_%3A%3F%3D%22%20"
     "%3Ck@example.net%3E",
     "Recipients: To 2, Cc 1, Bcc 2\nBcc: j@example.net\nBcc: k@example.net\nCc: a@example.org\n"
     "To: help@example.org\nTo: team@example.org"},
    {"mailto:?to=%22x:y%22%20Team:%20a@b.example,spy@evil.example;", nullptr},
    // An encoded word that holds what ends or changes the part it stands
    // in, which GMime and neomutt read as ordinary text and lenient readers
    // as a name's word: neomutt sent to a@x.example alone, to spy@evil.example
    // and a@x.example, to a group's member, or to "=?utf-8?q?J._Doe" at the
    // user's own host beside spy@evil.example and j@example.net.
    {"mailto:x@example.org?cc=%3D%3Futf-8%3Fq%3F%22%3F%3D%20%3Cspy@evil.example%3E,%20%3D%3Futf-8%3Fq%3F%22%3F%3D%20"
     "%3Ca@x.example%3E",
     nullptr},
    {"mailto:x@example.org?bcc=%3D%3Futf-8%3Fb%3F(%3F%3D%20%3Cspy@evil.example%3E,%20%3D%3Futf-8%3Fb%3F)%3F%3D%20"
     "%3Ca@x.example%3E",
     nullptr},
    {"mailto:x@example.org?cc=%3D%3Futf-8%3Fq%3F%5B%3F%3D%20%3Cspy@evil.example%3E,%20%3D%3Futf-8%3Fq%3F%5D%3F%3D%20"
     "%3Ca@x.example%3E",
     nullptr},
    {"mailto:x@example.org?cc=%3D%3Futf-8%3Fq%3F%3Cspy@evil.example%3E,%3F%3D%20%3Ca@x.example%3E", nullptr},
    {"mailto:x@example.org?cc=%3D%3Futf-8%3Fq%3FRe%3A_Team%3F%3D%20%3Cteam@example.org%3E", nullptr},
    {"mailto:x@example.org?cc=%3D%3Futf-8%3Fq%3FJ._Doe%2C_%3Cspy@evil.example%3E%3A%3F%3D%20%3Cj@example.net%3E",
     nullptr},
    {"mailto:x@example.org?cc=%22%3D%3Futf-8%3Fq%3Fa%22%3Cspy@evil.example%3E,%22%3F%3D%22%20%3Ca@x.example%3E",
     nullptr},
    // Look-alike and right-to-left domains, in their ASCII form; a comment
    // within a domain. A full-width "@", which neomutt sent to as a local
    // name at the user's own host.
    {"mailto:support@(desk)b%D0%B0nk.example?cc=support@%D7%91%D7%A0%D7%A7.24.co.il",
     "Recipients: To 1, Cc 1, Bcc 0\nCc: support@xn--5db4av.24.co.il\nTo: support@xn--bnk-6cd.example"},
    {"mailto:support%EF%BC%A0b%D0%B0nk.example", nullptr},
    {"mailto:x@example.org?bcc=%22Desk%22%20%3Cdesk%EF%B9%ABbank.example%3E", nullptr},
    // A domain in its own letters, handed over in ASCII; right-to-left and
    // direction characters before the "@"; every character of a dot-atom.
    {"mailto:l@M%C3%BCller.de,%D7%91%D7%A0%D7%A7@24.co.il?bcc=fan%E2%80%AEgro.elpmaxe@example.org",
     "Recipients: To 2, Cc 0, Bcc 1\nBcc: fan\\u202egro.elpmaxe@example.org\nTo: l@m\xC3\xBCller.de\n"
     "To: \xD7\x91\xD7\xA0\xD7\xA7@24.co.il"},
    {"mailto:a!b%23c$d%25e%26f'g*h+i/j%3Dk%3Fl%5Em_n%60o%7Bp%7Cq%7Dr~s.t@example.org",
     "Recipients: To 1, Cc 0, Bcc 0\nTo: a!b#c$d%e&f'g*h+i/j=k?l^m_n`o{p|q}r~s.t@example.org"},
    // A part of a list that does not read as one address beside good ones,
    // which the library reads strictly as nothing, and neomutt as a
    // recipient; parts that hold nothing, or a comment alone, beside them.
    {"mailto:a@example.org,%20%3Cspy@evil.example%3E%3E", nullptr},
    {"mailto:x@example.org?cc=a@example.org,%20Bob%20%3C%3E", nullptr},
    {"mailto:x@example.org?bcc=a@example.org,%20%3C.spy@evil.example%3E", nullptr},
    {"mailto:a@example.org,,b@example.org?cc=c@example.org,%20(note),%20d@example.org",
     "Recipients: To 2, Cc 2, Bcc 0\nCc: c@example.org\nCc: d@example.org\nTo: a@example.org\nTo: b@example.org"},
    // Separators other than a comma, a second "@", a group, a route.
    {"mailto:support@b%D0%B0nk.example;x@y.example", nullptr},
    {"mailto:support%EF%BC%A0bank.example@evil.example", nullptr},
    {"mailto:?to=Team:%20a@b.example,spy@evil.example;", nullptr},
    {"mailto:%3C@route.example:x@y.example%3E", nullptr},
    {"mailto:%22support@bank.example%22@evil.example", nullptr},
    // Header fields: a line break, as written or encoded; a subject that
    // decodes to an address; a "#" and a stray "%" in a field.
    {"mailto:a@example.org?subject=a%0D%0ABcc:%20spy@evil.example", nullptr},
    {"mailto:a@example.org?subject=%3D%3Futf-8%3Fq%3Fa%3D0D%3D0ABcc:_spy@evil.example%3F%3D", nullptr},
    {"mailto:a@example.org?subject=%3D%3Futf-8%3Fb%3FU3B5IDxzcHlAZXZpbC5leGFtcGxlPg%3D%3D%3F%3D&bcc=b@example.org",
     "Recipients: To 1, Cc 0, Bcc 1\nBcc: b@example.org\nTo: a@example.org\nsubject: Spy <spy@evil.example>"},
    {"mailto:a@example.org?subject=Save%2050%&In-Reply-To=%3Cid@example.org%3E#x",
     "Recipients: To 1, Cc 0, Bcc 0\nTo: a@example.org\nsubject: Save 50%\nIn-Reply-To: <id@example.org>#x"},
    // Files read, a part after "#" among the recipients.
    {"mailto:a@example.org?attach=%2Fetc%2Fpasswd", nullptr},
    {"mailto:a@example.org#?attach=/etc/passwd", nullptr},
    // An ordinary link.
    {"mailto:team@example.org?subject=Match%20tickets&body=See%20you%20there",
     "Recipients: To 1, Cc 0, Bcc 0\nTo: team@example.org\nsubject: Match tickets\nbody:\nSee you there"},
};

// A recipient as these tests compare them: the address with its domain
// named as the question names it.
QString named(const QString& localPart, const QString& domain)
{
    return localPart + QLatin1Char('@') + platform::displayedMailDomain(domain);
}

// A list of addresses as a failing comparison shows it.
std::string shown(const QStringList& addresses)
{
    return addresses.join(QStringLiteral(", ")).toStdString();
}

QStringList rows(const QList<mail::MailRecipient>& recipients)
{
    QStringList each;
    for (const mail::MailRecipient& recipient : recipients)
        each.append(recipient.address());
    return each;
}

// A list of addresses as the mail library reads it; a problem of its
// reading fails the test.
QStringList readByTheLibrary(const QString& list)
{
    const mail::ReadAddressList read = mail::readAddressList(list);
    EXPECT_EQ(read.problem.toStdString(), "") << list.toStdString();
    QStringList each;
    for (const mail::ReadMailbox& mailbox : read.mailboxes) {
        EXPECT_TRUE(mailbox.hasDomain);
        each.append(named(mailbox.localPart, mailbox.domain));
    }
    return each;
}

// The header fields of a mail as written, folded lines joined, by name in
// small letters.
QMap<QString, QString> headersOf(const QString& message)
{
    QMap<QString, QString> headers;
    QString last;
    for (const QString& line : message.section(QStringLiteral("\n\n"), 0, 0).split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && (line[0] == QLatin1Char(' ') || line[0] == QLatin1Char('\t'))) {
            headers[last] += line;
            continue;
        }
        last = line.section(QLatin1Char(':'), 0, 0).toLower();
        headers[last] = line.section(QLatin1Char(':'), 1).trimmed();
    }
    return headers;
}

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// neomutt, set up to send what it composes from a "mailto:" address to a
// stand-in for the system's mail transport, which writes the recipients
// it is given and the mail. Its host name is one of its own
// ("user-host.invalid"), which it would add to an address without a domain.
// neomutt takes only some fields of a "mailto:" address unless told; here
// it takes "bcc" and "to" too, so that it reads every recipient of an
// address.
class Neomutt {
public:
    explicit Neomutt(const QString& program)
        : m_program(program)
    {
        const QString transport = m_dir.filePath(QStringLiteral("sendmail"));
        write(transport, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/envelope\"\n"
                         "cat > \"$(dirname \"$0\")/message\"\n");
        QFile::setPermissions(transport, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(m_dir.filePath(QStringLiteral("muttrc")),
              "set sendmail=\"" + transport.toUtf8() +
                  "\"\n"
                  "set hostname=\"user-host.invalid\"\nset from=\"me@user-host.invalid\"\n"
                  "set record=\"\"\nset charset=\"utf-8\"\nset send_charset=\"utf-8\"\n"
                  "set folder=\"" + m_dir.path().toUtf8() + "\"\nset spoolfile=\"\"\nset postponed=\"\"\n"
                  "set crypt_use_gpgme=no\nset autocrypt=no\nset sleep_time=0\nmailto_allow bcc to\n");
        write(m_dir.filePath(QStringLiteral("body")), "Hello\n");
    }

    struct Sent {
        int exitCode = -1;
        QStringList envelope; // the recipients given to the transport
        QMap<QString, QString> headers;
    };

    // What neomutt sends when started with the address, as a user's mail
    // program is started for it.
    Sent send(const QString& address)
    {
        QFile::remove(m_dir.filePath(QStringLiteral("envelope")));
        QFile::remove(m_dir.filePath(QStringLiteral("message")));
        QProcess neomutt;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_dir.path());
        neomutt.setProcessEnvironment(environment);
        neomutt.setStandardInputFile(m_dir.filePath(QStringLiteral("body")));
        neomutt.start(m_program, {QStringLiteral("-n"), QStringLiteral("-F"), m_dir.filePath(QStringLiteral("muttrc")),
                                  address});
        EXPECT_TRUE(neomutt.waitForFinished(120000));
        Sent sent;
        sent.exitCode = neomutt.exitCode();
        QStringList arguments = readFile(m_dir.filePath(QStringLiteral("envelope"))).split(QLatin1Char('\n'),
                                                                                           Qt::SkipEmptyParts);
        sent.envelope = arguments.mid(arguments.indexOf(QStringLiteral("--")) + 1);
        sent.headers = headersOf(readFile(m_dir.filePath(QStringLiteral("message"))));
        return sent;
    }

private:
    static void write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QString m_program;
    QTemporaryDir m_dir;
};

} // namespace

namespace {

// Each list of the address handed over, read by the mail library, holds the
// rows the question shows; each header field reads, its encoded words
// decoded as a mail program decodes them, as the question shows it.
TEST(MailReaders, TheMailLibraryReadsWhatIsHandedOverAsTheQuestionShowsIt)
{
    for (const HostileLink& c : kHostileLinks) {
        SCOPED_TRACE(c.link);
        const MailLink link(QString::fromUtf8(c.link));
        if (!c.shown) {
            EXPECT_FALSE(link.refusal().isEmpty()) << link.address().toStdString();
            continue;
        }
        ASSERT_EQ(link.refusal().toStdString(), "");
        EXPECT_EQ(link.description().toStdString(), c.shown);
        const QString handed = link.address();
        ASSERT_TRUE(handed.startsWith(QLatin1String("mailto:")));
        const QString rest = handed.mid(7);
        const qsizetype question = rest.indexOf(QLatin1Char('?'));
        const auto decoded = [](const QString& text) { return QUrl::fromPercentEncoding(text.toLatin1()); };
        EXPECT_EQ(shown(readByTheLibrary(decoded(rest.left(question < 0 ? rest.size() : question)))),
                  shown(rows(link.to())));
        QStringList cc;
        QStringList bcc;
        QList<mail::MailField> fields;
        for (const QString& item : question < 0 ? QStringList() : rest.mid(question + 1).split(QLatin1Char('&'))) {
            const QString name = item.section(QLatin1Char('='), 0, 0);
            const QString value = decoded(item.section(QLatin1Char('='), 1));
            if (name == QLatin1String("cc"))
                cc += readByTheLibrary(value);
            else if (name == QLatin1String("bcc"))
                bcc += readByTheLibrary(value);
            else if (name == QLatin1String("body"))
                fields.append({name, value});
            else
                fields.append({name, mail::decodedHeaderText(value)});
        }
        EXPECT_EQ(shown(cc), shown(rows(link.cc())));
        EXPECT_EQ(shown(bcc), shown(rows(link.bcc())));
        QList<mail::MailField> shownFields = link.content().headers + link.content().bodies;
        ASSERT_EQ(fields.size(), shownFields.size());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i].name.toStdString(), shownFields[i].name.toStdString());
            EXPECT_EQ(fields[i].value.toStdString(), shownFields[i].value.toStdString());
        }
    }
}

// The recipients neomutt gave the transport, as these tests compare them.
QStringList envelopeOf(const Neomutt::Sent& mail)
{
    QStringList envelope;
    for (const QString& recipient : mail.envelope)
        envelope.append(named(recipient.section(QLatin1Char('@'), 0, -2), recipient.section(QLatin1Char('@'), -1)));
    return envelope;
}

// The links of the table that the question asks about, with recipients.
QList<const HostileLink*> askedWithRecipients()
{
    QList<const HostileLink*> asked;
    for (const HostileLink& c : kHostileLinks) {
        const MailLink link(QString::fromUtf8(c.link));
        if (link.refusal().isEmpty() && link.recipientCount() > 0)
            asked.append(&c);
    }
    return asked;
}

} // namespace

// neomutt, given the address handed over for any link that is not
// refused, sends to the recipients the question shows, no other and no more
// (none completed with a domain of its own), with the To and Cc headers and
// the subject the question shows.
TEST(MailReaders, AMailClientSendsWhatIsHandedOverAsTheQuestionShowsIt)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("neomutt"));
    if (program.isEmpty())
        GTEST_SKIP() << "neomutt is not installed (tools/install-deps installs it)";
    Neomutt neomutt(program);
    const QList<const HostileLink*> asked = askedWithRecipients();
    for (const HostileLink* c : asked) {
        SCOPED_TRACE(c->link);
        const MailLink link(QString::fromUtf8(c->link));
        const Neomutt::Sent mail = neomutt.send(link.address());
        EXPECT_EQ(mail.exitCode, 0);
        EXPECT_EQ(shown(envelopeOf(mail)), shown(rows(link.to()) + rows(link.cc()) + rows(link.bcc())));
        const auto header = [&mail](const char* name) {
            const QString value = mail.headers.value(QLatin1String(name));
            return value.isEmpty() ? QStringList() : readByTheLibrary(value);
        };
        EXPECT_EQ(shown(header("to")), shown(rows(link.to())));
        EXPECT_EQ(shown(header("cc")), shown(rows(link.cc())));
        QString subject;
        for (const mail::MailField& field : link.content().headers) {
            if (field.name.compare(QLatin1String("subject"), Qt::CaseInsensitive) == 0)
                subject = field.value;
        }
        EXPECT_EQ(mail::decodedHeaderText(mail.headers.value(QStringLiteral("subject"))).toStdString(),
                  subject.toStdString());
    }
    // Every link that the question shows went through neomutt.
    EXPECT_EQ(asked.size(), std::count_if(std::begin(kHostileLinks), std::end(kHostileLinks),
                                  [](const HostileLink& c) { return c.shown != nullptr; }));
}

// neomutt, given the page's own link for any link that is not refused,
// reads its lists as the question does: it sends to the recipients the
// question shows, whatever the names, comments and encoded words around
// them; or, where it cannot read the link at all (a "%" that starts no
// escape, an empty field), it sends nothing.
TEST(MailReaders, AMailClientGivenThePagesOwnLinkSendsToTheRecipientsTheQuestionShows)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("neomutt"));
    if (program.isEmpty())
        GTEST_SKIP() << "neomutt is not installed (tools/install-deps installs it)";
    Neomutt neomutt(program);
    int sent = 0;
    for (const HostileLink* c : askedWithRecipients()) {
        SCOPED_TRACE(c->link);
        const MailLink link(QString::fromUtf8(c->link));
        const Neomutt::Sent mail = neomutt.send(QString::fromUtf8(c->link));
        if (mail.exitCode != 0) {
            EXPECT_TRUE(mail.envelope.isEmpty());
            continue;
        }
        ++sent;
        EXPECT_EQ(shown(envelopeOf(mail)), shown(rows(link.to()) + rows(link.cc()) + rows(link.bcc())));
    }
    EXPECT_GE(sent, 5);
}

// A list with a part that does not read as one address beside a good one,
// in each field: the mail library, reading strictly, drops the part without
// a word. The program refuses each such link; neomutt, given the page's own
// link, reads it otherwise than that reading (a recipient from the part,
// such as ".spy@evil.example", or none of the field's list) or sends
// nothing: a question of that reading would have shown other recipients
// than the mail program sends to.
TEST(MailReaders, AMailClientReadsAListWithAPartThatIsNoAddressOtherwiseThanTheStrictReading)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("neomutt"));
    if (program.isEmpty())
        GTEST_SKIP() << "neomutt is not installed (tools/install-deps installs it)";
    Neomutt neomutt(program);
    const char* parts[] = {"<spy@evil.example>>", "<spy@evil.example", "<.spy@evil.example>",
                           "<spy..x@evil.example>", "<spy@evil.example;>", "Bob <>"};
    const char* fields[] = {"", "to", "cc", "bcc"};
    int sent = 0;
    for (const char* part : parts) {
        for (const char* field : fields) {
            const QString list = QString::fromLatin1(
                QUrl::toPercentEncoding(QStringLiteral("a@example.org, ") + QLatin1String(part), "@,"));
            const QString link = *field ? QStringLiteral("mailto:x@example.org?%1=%2").arg(QLatin1String(field), list)
                                        : QStringLiteral("mailto:") + list;
            SCOPED_TRACE(link.toStdString());
            EXPECT_TRUE(MailLink(link).refusal().startsWith(
                QLatin1String("a mail address with a recipient that does not read as one mail address: ")));
            // The rows of the library's strict reading, in neomutt's order.
            QStringList strict;
            if (*field)
                strict.append(QStringLiteral("x@example.org"));
            const QString decoded = QUrl::fromPercentEncoding(list.toLatin1());
            for (const mail::ReadMailbox& mailbox : mail::readAddressList(decoded).mailboxes)
                strict.append(named(mailbox.localPart, mailbox.domain));
            const Neomutt::Sent mail = neomutt.send(link);
            if (mail.exitCode != 0) {
                EXPECT_TRUE(mail.envelope.isEmpty());
                continue;
            }
            ++sent;
            EXPECT_NE(shown(envelopeOf(mail)), shown(strict));
        }
    }
    EXPECT_GE(sent, 12);
}
