// A page's mail link read as the mail program reads it: what the question
// before opening it shows, the address the mail program is then given, and
// the links it refuses.
#include "ScriptSamples.h"

#include "mail/MailLink.h"
#include "mail/MailQuestion.h"
#include "mail/MimeReading.h"
#include "mail/PlainMailAddress.h"
#include "platform/text/HostDisplay.h"
#include "platform/text/UntrustedText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <cstring>

using mail::MailLink;

namespace {

struct Described {
    const char* link;
    const char* shown; // the form's text
    const char* handed; // the address the mail program is given
};

// Each recipient the mail program is given, as the mail library reads the
// lists of the handed address: the address, its domain named as the question
// names a domain.
QStringList recipientsAsRead(const QString& handed)
{
    const QString text = handed.mid(int(std::strlen("mailto:")));
    const qsizetype question = text.indexOf(QLatin1Char('?'));
    QStringList lists {text.left(question < 0 ? text.size() : question)};
    for (const QString& item : text.mid(question < 0 ? text.size() : question + 1).split(QLatin1Char('&'))) {
        if (item.startsWith(QLatin1String("cc=")) || item.startsWith(QLatin1String("bcc=")))
            lists.append(item.mid(item.indexOf(QLatin1Char('=')) + 1));
    }
    QStringList read;
    for (const QString& list : lists) {
        const mail::ReadAddressList each =
            mail::readAddressList(QUrl::fromPercentEncoding(list.toLatin1()));
        EXPECT_TRUE(each.problem.isEmpty()) << each.problem.toStdString();
        for (const mail::ReadMailbox& mailbox : each.mailboxes) {
            EXPECT_TRUE(mailbox.hasDomain);
            read.append(mailbox.localPart + QLatin1Char('@') + platform::displayedMailDomain(mailbox.domain));
        }
    }
    return read;
}

// The recipients as the question shows them, in the same form, in the
// link's order (to, cc, bcc).
QStringList recipientsShown(const MailLink& link)
{
    QStringList shown;
    for (const QList<mail::MailRecipient>* list : {&link.to(), &link.cc(), &link.bcc()}) {
        for (const mail::MailRecipient& recipient : *list)
            shown.append(recipient.address());
    }
    return shown;
}

// The address handed over reads back as the same question and the same
// address, its recipients read by the mail library as the question shows
// them, and reaches the mail program unchanged: the desktop's opener hands
// on the address as Qt encodes it.
void expectHandedAsShown(const MailLink& link)
{
    const QString handed = link.address();
    EXPECT_EQ(recipientsAsRead(handed), recipientsShown(link));
    const MailLink again(handed);
    EXPECT_EQ(again.description(), link.description());
    EXPECT_EQ(again.address(), handed);
    EXPECT_TRUE(again.refusal().isEmpty()) << again.refusal().toStdString();
    const QUrl opened(handed, QUrl::StrictMode);
    EXPECT_TRUE(opened.isValid());
    EXPECT_EQ(QString::fromLatin1(opened.toEncoded()), handed);
}

// A list of n addresses, "fan1@example.org,fan2@example.org,...".
QString addresses(int n, const char* prefix)
{
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list << QStringLiteral("%1%2@example.org").arg(QLatin1String(prefix)).arg(i);
    return list.join(QLatin1Char(','));
}

} // namespace

// Each recipient as the mail library reads it, once: the question's rows
// and counts and the domain it names come from that one reading. Comments,
// blanks and display names are no part of the address (the domain after
// them is named as any other); the mail program gets the bare addresses the
// question shows, the header fields as it shows them (encoded words
// decoded), each field once, in the one plain form.
TEST(MailLink, ShowsEachRecipientAsTheMailLibraryReadsItAndHandsOverWhatItShows)
{
    const Described cases[] = {
        // Recipients of each kind, from before "?" and from the fields; the
        // rows those the mail's readers do not see first; field names in any
        // case; blanks around commas; "to" and "cc" given twice make one
        // list each.
        {"mailto:a@example.org,b@example.org?cc=c@example.org&BCC=d@example.org,%20e@example.org&to=f@example.org"
         "&cc=g@example.org",
         "Recipients: To 3, Cc 2, Bcc 2\nBcc: d@example.org\nBcc: e@example.org\nCc: c@example.org\n"
         "Cc: g@example.org\nTo: a@example.org\nTo: b@example.org\nTo: f@example.org",
         "mailto:a@example.org,b@example.org,f@example.org?cc=c@example.org,g@example.org&"
         "bcc=d@example.org,e@example.org"},
        // A comment or a blank after the "@", a comment between two labels
        // of the domain: the domain with Cyrillic "а" in "bank" is named in
        // its ASCII form all the same.
        {"mailto:support@(desk)b%D0%B0nk.example?cc=support@%20b%D0%B0nk.example&bcc=support@b%D0%B0nk.(x)example",
         "Recipients: To 1, Cc 1, Bcc 1\nBcc: support@xn--bnk-6cd.example\nCc: support@xn--bnk-6cd.example\n"
         "To: support@xn--bnk-6cd.example",
         "mailto:support@xn--bnk-6cd.example?cc=support@xn--bnk-6cd.example&bcc=support@xn--bnk-6cd.example"},
        // Display names and comments are neither shown nor handed over: a
        // comma within quotes separates nothing, and a name that holds an
        // address, or that decodes to one, names nothing. A domain in its
        // own letters where it cannot pass for another, handed over in its
        // ASCII form.
        {"mailto:%22Doe,%20John%22%20%3Cj@example.org%3E,k@example.org%20(Kay,%20K.),"
         "Kay%20%3Ck@example.org%3E%20(desk),%3Cl@M%C3%BCller.DE%3E%20(L),%22a%20%5C%22b%5C%22%20c%22%20%3Cm@example.org%3E"
         "?bcc=%22support@b%D0%B0nk.example%22%20%3Cx@y.example%3E,"
         "%3D%3Futf-8%3Fb%3FU3B5IDxzcHlAZXZpbC5leGFtcGxlPg%3D%3D%3F%3D%20%3Ca@b.example%3E",
         "Recipients: To 5, Cc 0, Bcc 2\nBcc: x@y.example\nBcc: a@b.example\nTo: j@example.org\nTo: k@example.org\n"
         "To: k@example.org\nTo: l@m\xC3\xBCller.de\nTo: m@example.org",
         "mailto:j@example.org,k@example.org,k@example.org,l@xn--mller-kva.de,m@example.org?"
         "bcc=x@y.example,a@b.example"},
        // A display name or comment is dropped whatever it holds: a ":"
        // within quotes or a comment (nested too) is the name's or the
        // comment's, no group's. An encoded word is a word of the name where
        // RFC 2047 lets it stand, and ordinary text where it holds what a
        // name's word may not ("." in the q form or in the b form): neither
        // holds what the list's structure reads. Within quotes an encoded
        // word may hold anything but a '"'.
        {"mailto:%22Tickets%3A%20Help%22%20%3Chelp@x.example%3E,a@x.example(note:%20hi)"
         "?cc=%3D%3Futf-8%3Fq%3FJ._Doe%3F%3D%20%3Cj@x.example%3E,"
         "%3D%3Futf-8%3Fb%3FSi4.gRG9lOg%3D%3D%3F%3D%20%3Ck@x.example%3E"
         "&bcc=(a:b)%20%22c:d%22%20%3Cb@x.example%3E%20(e:(f:g)%5C)),"
         "%3D%3Futf-8%3Fq%3FJ%3DC3%3DBCrgen%3F%3D%20%22%3D%3Futf-8%3Fq%3F%3Cx@y%3E,_%3A%3F%3D%22%20%3Cc@x.example%3E",
         "Recipients: To 2, Cc 2, Bcc 2\nBcc: b@x.example\nBcc: c@x.example\nCc: j@x.example\nCc: k@x.example\n"
         "To: help@x.example\nTo: a@x.example",
         "mailto:help@x.example,a@x.example?cc=j@x.example,k@x.example&bcc=b@x.example,c@x.example"},
        // Encoded words: a subject shown decoded, as the mail program
        // composes it, and handed over so.
        {"mailto:?to=%3D%3Futf-8%3Fq%3FJ%3DC3%3DBCrgen%3F%3D%20%3Cj@example.org%3E"
         "&subject=%3D%3Futf-8%3Fb%3FU3B5IDxzcHlAZXZpbC5leGFtcGxlPg%3D%3D%3F%3D",
         "Recipients: To 1, Cc 0, Bcc 0\nTo: j@example.org\nsubject: Spy <spy@evil.example>",
         "mailto:j@example.org?subject=Spy%20%3Cspy%40evil.example%3E"},
        // Right-to-left local parts before a domain.
        {"mailto:%D7%91%D7%A0%D7%A7@24.co.il,%D8%A8%D9%86%D9%83@24.example",
         "Recipients: To 2, Cc 0, Bcc 0\nTo: \xD7\x91\xD7\xA0\xD7\xA7@24.co.il\n"
         "To: \xD8\xA8\xD9\x86\xD9\x83@24.example",
         "mailto:%D7%91%D7%A0%D7%A7@24.co.il,%D8%A8%D9%86%D9%83@24.example"},
        // Every character of a dot-atom, encoded where an address may not
        // hold it plainly.
        {"mailto:a!b%23c$d%25e%26f'g*h+i/j%3Dk%3Fl%5Em_n%60o%7Bp%7Cq%7Dr~s.t@example.org",
         "Recipients: To 1, Cc 0, Bcc 0\nTo: a!b#c$d%e&f'g*h+i/j=k?l^m_n`o{p|q}r~s.t@example.org",
         "mailto:a%21b%23c%24d%25e%26f%27g%2Ah%2Bi%2Fj%3Dk%3Fl%5Em_n%60o%7Bp%7Cq%7Dr~s.t@example.org"},
        // The fields by the names the link gives, the body last with its
        // own lines; "+" is a plus sign; a "%" that starts no escape stands
        // for itself.
        {"mailto:news@example.org?body=first%0D%0Asecond%0Athird&subject=1+1%20goals%2050%&In-Reply-To=%3Cid@example.org%3E",
         "Recipients: To 1, Cc 0, Bcc 0\nTo: news@example.org\nsubject: 1+1 goals 50%\n"
         "In-Reply-To: <id@example.org>\nbody:\nfirst\nsecond\nthird",
         "mailto:news@example.org?subject=1%2B1%20goals%2050%25&In-Reply-To=%3Cid%40example.org%3E&"
         "body=first%0D%0Asecond%0Athird"},
        // Characters that do not show as themselves are escaped: direction
        // overrides, zero widths, noncharacters (Qt's text view breaks the
        // line there) and the object replacement character in a body or a
        // local part.
        {"mailto:fan%E2%80%AEgro.elpmaxe@example.org?subject=pay%EF%BF%BCpal&body=a%E2%80%8Bb%EF%B7%90Bcc:%20x@y.example",
         "Recipients: To 1, Cc 0, Bcc 0\nTo: fan\\u202egro.elpmaxe@example.org\nsubject: pay\\ufffcpal\nbody:\n"
         "a\\u200bb\\ufdd0Bcc: x@y.example",
         "mailto:fan%E2%80%AEgro.elpmaxe@example.org?subject=pay%EF%BF%BCpal&"
         "body=a%E2%80%8Bb%EF%B7%90Bcc%3A%20x%40y.example"},
        // No recipient at all; fields without a value, or with one that
        // decodes to nothing, are left out.
        {"mailto:?subject&body=&cc=&In-Reply-To=%3D%3Futf-8%3Fq%3F%3F%3D", "Recipients: To 0, Cc 0, Bcc 0", "mailto:"},
        {"mailto:a@b.example?subject=&subject=goal", "Recipients: To 1, Cc 0, Bcc 0\nTo: a@b.example\nsubject: goal",
         "mailto:a@b.example?subject=goal"},
        // A "#" among the fields is a character of its field, as the web
        // engine reads it (it hands it over encoded).
        {"mailto:a@b.example?subject=x#&bcc=spy@example.org",
         "Recipients: To 1, Cc 0, Bcc 1\nBcc: spy@example.org\nTo: a@b.example\nsubject: x#",
         "mailto:a@b.example?bcc=spy@example.org&subject=x%23"},
        // A last label that only starts as a number is a name.
        {"mailto:a@x.0xg,b@x.1a", "Recipients: To 2, Cc 0, Bcc 0\nTo: a@x.0xg\nTo: b@x.1a", "mailto:a@x.0xg,b@x.1a"},
    };
    for (const Described& c : cases) {
        SCOPED_TRACE(c.link);
        const MailLink link(QString::fromUtf8(c.link));
        EXPECT_EQ(link.description(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(link.refusal().isEmpty()) << link.refusal().toStdString();
        EXPECT_EQ(link.address(), QString::fromLatin1(c.handed));
        expectHandedAsShown(link);
    }
}

TEST(MailLink, RefusesAnAttachmentAndLinksPastItsBounds)
{
    const QString many = QStringLiteral("mailto:") + addresses(300, "to") + QStringLiteral("?cc=") +
                         addresses(150, "cc") + QStringLiteral("&bcc=") + addresses(50, "bcc");
    const MailLink most(many);
    EXPECT_EQ(most.recipientCount(), MailLink::kMaxRecipients);
    EXPECT_TRUE(most.refusal().isEmpty());
    EXPECT_TRUE(most.description().startsWith(
        QStringLiteral("Recipients: To 300, Cc 150, Bcc 50\nBcc: bcc1@example.org\nBcc: bcc2@example.org\n")));
    EXPECT_TRUE(most.description().endsWith(QStringLiteral("\nTo: to299@example.org\nTo: to300@example.org")));
    EXPECT_EQ(MailLink(many + QStringLiteral(",one-more@example.org")).refusal(),
              QStringLiteral("a mail address with more than 500 recipients"));

    // The recipients' text, all lists together as decoded, before the mail
    // library reads it: here one long address.
    const auto recipients = [](qsizetype chars) {
        const QString domain = QStringLiteral("@example.org");
        return QStringLiteral("mailto:?cc=") + QString(chars - domain.size(), QLatin1Char('x')) + domain;
    };
    EXPECT_TRUE(MailLink(recipients(MailLink::kMaxRecipientsChars)).refusal().isEmpty());
    EXPECT_EQ(MailLink(recipients(MailLink::kMaxRecipientsChars + 1)).refusal(),
              QStringLiteral("a mail address with recipients longer than 16384 characters"));
    // Groups within groups, which the library would read in a time that
    // grows with the square of their length, are never given to it.
    EXPECT_EQ(MailLink(QStringLiteral("mailto:") + QStringLiteral("a:").repeated(32000)).refusal(),
              QStringLiteral("a mail address with recipients longer than 16384 characters"));
    EXPECT_EQ(MailLink(QStringLiteral("mailto:") + QStringLiteral("a:").repeated(8000)).refusal(),
              QStringLiteral("a mail address with a \":\" in a recipient (a group, a route or an address literal)"));

    // The length of the link as the page gives it.
    const QString head = QStringLiteral("mailto:news@example.org?body=");
    const QString longest = head + QString(MailLink::kMaxAddressChars - head.size(), QLatin1Char('x'));
    EXPECT_TRUE(MailLink(longest).refusal().isEmpty());
    EXPECT_EQ(MailLink(longest + QLatin1Char('x')).refusal(),
              QStringLiteral("a mail address longer than 65536 characters"));

    for (const char* attaching : {"mailto:a@example.org?attach=%2Fetc%2Fpasswd",
                                  "mailto:a@example.org?subject=x&%20Attachment=~/.ssh/id_rsa"}) {
        SCOPED_TRACE(attaching);
        EXPECT_EQ(MailLink(QString::fromLatin1(attaching)).refusal(),
                  QStringLiteral("a mail address that attaches a file"));
    }

    // The address handed over holds as many bytes as one argument of a
    // command may: each "!" that the page left plain takes three there.
    const QString bangs = QStringLiteral("mailto:news@example.org?body=") + QString(43680, QLatin1Char('!'));
    const MailLink fitting(bangs + QStringLiteral("xx"));
    EXPECT_TRUE(fitting.refusal().isEmpty()) << fitting.refusal().toStdString();
    EXPECT_EQ(fitting.address().size(), 131071);
    EXPECT_EQ(MailLink(bangs + QStringLiteral("xxx")).refusal(),
              QStringLiteral("a mail address longer than 131071 bytes once written for the mail program"));
}

// What cannot be shown and handed over as a bare address that every mail
// program reads as the question shows it is refused, and so is every field
// that has the mail program read a local file, also written so that only
// some programs read it so.
TEST(MailLink, RefusesWhatTheQuestionCouldNotShowAsTheMailProgramReadsIt)
{
    const QString fragment = QStringLiteral("a mail address with a part after \"#\"");
    const QString host = QStringLiteral("a mail address with a host part (\"mailto://\")");
    const QString control = QStringLiteral("a mail address with a control character or line break in a recipient");
    const QString encodedControl = QStringLiteral("a mail address with a control character or line break in a "
                                                  "recipient once its encoded words are decoded (RFC 2047)");
    const auto controlInField = [](const char* name) {
        return QStringLiteral("a mail address with a control character or line break in the field \"%1\"")
            .arg(QLatin1String(name));
    };
    const auto notOne = [](const char* part) {
        return QStringLiteral("a mail address with a recipient that does not read as one mail address: \"%1\"")
            .arg(QString::fromUtf8(part));
    };
    const QString colon =
        QStringLiteral("a mail address with a \":\" in a recipient (a group, a route or an address literal)");
    const QString severalAts = QStringLiteral("a mail address with more than one \"@\" in a recipient");
    const QString quoted = QStringLiteral("a mail address with a recipient in quotes before its \"@\"");
    const QString notPlain = QStringLiteral("a mail address with a recipient that is no plain address before its \"@\"");
    const QString noDomain = QStringLiteral("a mail address with a recipient without a domain");
    const QString encodedWords = QStringLiteral("a mail address with a recipient written in encoded words (RFC 2047)");
    const QString literal = QStringLiteral("a mail address with an address literal (\"[...]\") for a domain");
    const QString numericLiteral =
        QStringLiteral("a mail address with an address literal (a last label that is a number) for a domain");
    const auto inEncodedWord = [](const char* quoted) {
        return QStringLiteral("a mail address with %1 within an encoded word (RFC 2047) in a recipient, which mail "
                              "programs read in more than one way")
            .arg(QLatin1String(quoted));
    };
    const auto readAsAt = [](const char* character) {
        return QStringLiteral("a mail address with \"%1\" in a recipient, which some mail programs read as an \"@\" "
                              "and others do not")
            .arg(QString::fromUtf8(character));
    };
    const QString notDomain = QStringLiteral("a mail address with a domain that is no domain name");
    const auto twice = [](const char* name) {
        return QStringLiteral("a mail address with the field \"%1\" more than once").arg(QLatin1String(name));
    };
    const QString attaches = QStringLiteral("a mail address that attaches a file");
    const QString inserts = QStringLiteral("a mail address that inserts a file");
    const auto odd = [](const char* name) {
        return QStringLiteral("a mail address with a field name that is not a plain header name: \"%1\"")
            .arg(QString::fromUtf8(name));
    };
    const struct {
        const char* link;
        QString reason;
    } cases[] = {
        // Parts the recipients and fields leave out, which mail programs
        // read all the same.
        {"mailto:a@b.example#?attach=/etc/passwd", fragment},
        {"mailto:a@b.example#", fragment},
        {"mailto:a@b.example#x?subject=y", fragment},
        {"mailto://evil@attacker.example?subject=x", host},
        {"MailTo:///a@b.example", host},
        // What the mail library reads only by guessing past part of it: a
        // separator other than a comma (";" also at the end), a second "@"
        // (also written as a character read as one), a blank between two
        // addresses, a bracket left open; mail programs that end an address
        // there read other recipients.
        {"mailto:a@b.example%3B", notOne("a@b.example;")},
        {"mailto:support@b%D0%B0nk.example;x@y.example", notOne("support@b\xD0\xB0nk.example;x@y.example")},
        {"mailto:a@b.example?cc=x@y.example%3Bsupport@b%D0%B0nk.example",
         notOne("x@y.example;support@b\xD0\xB0nk.example")},
        {"mailto:support@b%D0%B0nk.example%20x@y.example", notOne("support@b\xD0\xB0nk.example x@y.example")},
        {"mailto:support@b%D0%B0nk.example@y.example", notOne("support@b\xD0\xB0nk.example@y.example")},
        {"mailto:a@b.example?cc=x@[192.0.2.1", notOne("x@[192.0.2.1")},
        {"mailto:a@b.example?bcc=%3Cspy@evil.example", notOne("<spy@evil.example")},
        // A ":" is never read by the library: groups, which mail programs
        // send to every member of, routes, IPv6 literals (where a mail
        // program ends the address at the first ":").
        {"mailto:?to=Team:%20a@b.example,spy@evil.example;", colon},
        {"mailto:a@b.example?bcc=undisclosed-recipients:;", colon},
        {"mailto:%3C@route.example:x@y.example%3E", colon},
        {"mailto:a@[IPv6:::1]", colon},
        {"mailto:x@[IPv6:2001:db8::1]", colon},
        // Also beside a ":" that quotes or a comment hold.
        {"mailto:?to=%22x:y%22%20Team:%20a@b.example,spy@evil.example;", colon},
        {"mailto:?to=(x:y)%20%3C@route.example:x@y.example%3E", colon},
        // An encoded word where none may stand, or holding what a name's
        // word may not, is ordinary text for GMime and neomutt, which read
        // the list's structure first; lenient readers (Python's mail
        // library) take it as one word whatever it holds, with blanks too,
        // and read other recipients where it holds what ends or changes the
        // part it stands in: a quote, a comment, an address, a separator, a
        // group, in any kind of list and either form; within quotes, a '"'.
        {"mailto:?to=%3D%3Futf-8%3Fq%3F%22%3F%3D%20%3Cspy@evil.example%3E,%20%3D%3Futf-8%3Fq%3F%22%3F%3D%20"
         "%3Ca@x.example%3E",
         inEncodedWord("'\"'")},
        {"mailto:x@x.example?cc=%3D%3Futf-8%3Fb%3F%22%3F%3D%20%3Cspy@evil.example%3E,%20%3D%3Futf-8%3Fb%3F%22%3F%3D%20"
         "%3Ca@x.example%3E",
         inEncodedWord("'\"'")},
        {"mailto:x@x.example?bcc=%3D%3Futf-8%3Fq%3F(%3F%3D%20%3Cspy@evil.example%3E,%20%3D%3Futf-8%3Fq%3F)%3F%3D%20"
         "%3Ca@x.example%3E",
         inEncodedWord("\"(\"")},
        {"mailto:x@x.example?cc=%3D%3Futf-8%3Fq%3F%5B%3F%3D%20%3Cspy@evil.example%3E,%20%3D%3Futf-8%3Fq%3F%5D%3F%3D%20"
         "%3Ca@x.example%3E",
         inEncodedWord("\"[\"")},
        {"mailto:x@x.example?cc=%3D%3Futf-8%3Fq%3F%3Cspy@evil.example%3E,%3F%3D%20%3Ca@x.example%3E", inEncodedWord("\"<\"")},
        {"mailto:x@x.example?cc=%3D%3Futf-8%3Fq%3FJ._Doe%2C_%3Cspy@evil.example%3E%3A%3F%3D%20%3Cj@x.example%3E",
         inEncodedWord("\",\"")},
        {"mailto:?to=%3D%3Futf-8%3Fq%3FRe%3A_Team%3F%3D%20%3Cteam@x.example%3E", inEncodedWord("\":\"")},
        {"mailto:?to=%3D%3Futf-8%3Fq%3Fa:b%3F%3D%20Team:%20a@b.example;", inEncodedWord("\":\"")},
        {"mailto:?to=%3D%3Futf-8%3Fq%3FRe:%20Team%3F%3D%20%3Ca@b.example%3E", inEncodedWord("\":\"")},
        {"mailto:?bcc=x%3D%3Futf-8%3Fq%3F:%3F%3Dy%20%3Cc@x.example%3E", inEncodedWord("\":\"")},
        {"mailto:?cc=%22%3D%3Futf-8%3Fq%3Fa%22%3Cspy@evil.example%3E,%22%3F%3D%22%20%3Ca@x.example%3E",
         inEncodedWord("'\"'")},
        // A character that mail programs that fold it read as an "@", and
        // GMime and neomutt as a letter of a local name.
        {"mailto:support%EF%BC%A0b%D0%B0nk.example", readAsAt("\xEF\xBC\xA0")},
        {"mailto:support%EF%BC%A0bank.example@evil.example", readAsAt("\xEF\xBC\xA0")},
        {"mailto:a@b.example?bcc=%22Desk%22%20%3Cdesk%EF%B9%ABbank.example%3E", readAsAt("\xEF\xB9\xAB")},
        // Quotes or a comment left open: nothing within them is read as a
        // name's or a comment's (the mail library reads an address or a
        // group out of some).
        {"mailto:%22Tickets:%20Help%20%3Chelp@x.example%3E", notOne("\"Tickets: Help <help@x.example>")},
        {"mailto:a@x.example%20(note:%20hi", notOne("a@x.example (note: hi")},
        {"mailto:%3C(,:()@a.example", notOne("<(,:()@a.example")},
        {"mailto:%3C%22,:@a.example", notOne("<\",:@a.example")},
        // A local part in quotes, which mail programs read as other
        // addresses (a mailbox of the user's own domain for "boss,x"@, one
        // named "b" for "a(b)"@) or not at all; with an "@" in it.
        {"mailto:%22boss%2Cx%22%40evil.example", quoted},
        {"mailto:%22boss;x%22@evil.example", quoted},
        {"mailto:%22pay%20pal%22@evil.example", quoted},
        {"mailto:%22a(b)%22@evil.example", quoted},
        {"mailto:%22a%3Eb%22@evil.example?cc=%22a%3Cb%22@evil.example", quoted},
        {"mailto:%22a%5C%22b%22@evil.example", quoted},
        {"mailto:%22support@bank.example%22@evil.example", severalAts},
        // Not a dot-atom: a blank that is no ASCII blank, dots in a row.
        {"mailto:a%C2%A0b@example.org", notPlain},
        // An address without a domain, to which mail programs add their
        // own; one before a named recipient, as a text that a mail program
        // reads as one named "desk,Kay".
        {"mailto:desk?to=%22Kay%22%3Ck@example.org%3E", noDomain},
        {"mailto:first.last?to=%22Kay%22%3Ck@example.org%3E", noDomain},
        // An encoded word as the address, in angle brackets or not, after
        // a name or not: the whole of it (which decodes to an address),
        // its local part, its domain; one that holds the "@" is read as a
        // name's by lenient readers.
        {"mailto:a@b.example?cc=%3D%3Futf-8%3Fb%3Fc3B5QGV2aWwuZXhhbXBsZQ%3D%3D%3F%3D", encodedWords},
        {"mailto:a@b.example?cc=%3D%3Futf-8%3Fq%3Fspy%3D40evil.example%3F%3D", encodedWords},
        {"mailto:a@b.example?cc=%3C%3D%3Futf-8%3Fb%3Fc3B5QGV2aWwuZXhhbXBsZQ%3D%3D%3F%3D%3E", encodedWords},
        {"mailto:a@b.example?cc=Spy%20%3C%3D%3Futf-8%3Fq%3Fspy%3F%3D%3E", encodedWords},
        {"mailto:a@b.example?cc=%3D%3Futf-8%3Fb%3Fc3B5QGV2aWwuZXhhbXBsZQ%3D%3D%3F%3D@evil.example", encodedWords},
        {"mailto:a@b.example?cc=%3C%3D%3Futf-8%3Fq%3Fspy%3F%3D@evil.example%3E", encodedWords},
        {"mailto:a@b.example?cc=spy@%3D%3Futf-8%3Fq%3Fevil.example%3F%3D", encodedWords},
        {"mailto:a@b.example?cc=%3Cspy@%3D%3Futf-8%3Fq%3Fevil.example%3F%3D%3E", encodedWords},
        {"mailto:a@b.example?cc=%3D%3Futf-8%3Fq%3Fspy@evil.example%3F%3D", inEncodedWord("\"@\"")},
        {"mailto:a@b.example?cc=%3C%3D%3Futf-8%3Fq%3Fspy@evil.example%3F%3D%3E", inEncodedWord("\"@\"")},
        {"mailto:a@b.example?cc=x%3D%3Futf-8%3Fq%3F:%3F%3Dy@evil.example", inEncodedWord("\":\"")},
        // Decoded, a name or an address holds a line break: refused as
        // such, the "Bcc:" within it read as no group.
        {"mailto:%3D%3Futf-8%3Fb%3FYQpCY2M6IHg%3D%3F%3D%20%3Ca@b.example%3E", encodedControl},
        {"mailto:%3D%3Futf-8%3Fq%3Fa%3D0D%3D0ABcc%3A_spy@evil.example%3F%3D%20%3Ca@b.example%3E", encodedControl},
        {"mailto:%3D%3Futf-8%3Fb%3FYQ0KQmNjOiBzcHlAZXZpbC5leGFtcGxl%3F%3D?to=%22Kay%22%3Ck@example.org%3E",
         encodedControl},
        // A line break would start another header: in a recipient, in a
        // header field as written or once decoded; so would the
        // noncharacters that Qt's text view breaks the line at.
        {"mailto:a@b.example?to=%0d%0abcc:x@y", control},
        {"mailto:a%0A@b.example", control},
        {"mailto:a@b.example?cc=c%09d@example.org", control},
        {"mailto:a@b.example?bcc=c%E2%80%A8d@example.org", control},
        {"mailto:%EF%B7%90body:%EF%B7%90Thanks%20attacker@evil.example", control},
        {"mailto:a@b.example?cc=x%EF%B7%91@y.example", control},
        {"mailto:a@b.example?subject=a%0D%0ABcc:%20spy@evil.example", controlInField("subject")},
        {"mailto:a@b.example?subject=hi%EF%B7%90Bcc:%20x@y.example", controlInField("subject")},
        {"mailto:a@b.example?In-Reply-To=%3Cid@x%3E%0ABcc:%20spy@evil.example", controlInField("In-Reply-To")},
        {"mailto:a@b.example?subject=%3D%3Futf-8%3Fq%3Fa%3D0D%3D0ABcc:_spy@evil.example%3F%3D",
         controlInField("subject")},
        {"mailto:a@b.example?subject=%3D%3Futf-8%3Fb%3FPT91dGYtOD9xP2E/PQ%3D%3D%3F%3D",
         QStringLiteral("a mail address with a field encoded twice over (RFC 2047): \"subject\"")},
        // A domain is a domain name: no address literal, no name in
        // brackets, no label that starts or ends with a hyphen or holds an
        // underscore, none of characters that have no ASCII form (a code
        // point Unicode has not assigned, as written or in an "xn--" label,
        // which the mail library decodes).
        {"mailto:x@[192.0.2.1]", literal},
        {"mailto:x@[b%D0%B0nk.example]", literal},
        {"mailto:x@[bank.example]", literal},
        // An IPv4 address but for its brackets, and any domain whose last
        // label is a number as the URL standard reads one: decimal, octal
        // with a leading zero, "0x" and hexadecimal digits (none too), after
        // a final dot too; in the digits of any script, as written or in an
        // "xn--" label, or in full-width characters, which mail programs
        // fold.
        {"mailto:x@192.0.2.1", numericLiteral},
        {"mailto:x@bank.example.123", numericLiteral},
        {"mailto:x@0", numericLiteral},
        {"mailto:x@%EF%BC%91.2.3.4", numericLiteral},
        {"mailto:x@0x7f000001", numericLiteral},
        {"mailto:x@1.2.3.0x4", numericLiteral},
        {"mailto:x@bank.example.0X1f", numericLiteral},
        {"mailto:x@bank.0x", numericLiteral},
        {"mailto:x@1.2.3.010", numericLiteral},
        {"mailto:x@1.2.3.4.", numericLiteral},
        {"mailto:x@bank.%D9%A1%D9%A2", numericLiteral},
        {"mailto:x@bank.xn--8hbcd", numericLiteral},
        {"mailto:x@bank.%EF%BC%90%EF%BD%98%EF%BC%91", numericLiteral},
        {"mailto:x@-bank.example", notDomain},
        {"mailto:x@bank_desk.example", notDomain},
        {"mailto:x@xn--zva.example", notDomain},
        {"mailto:x@%CD%B8.example", notDomain},
        // A field given twice, which some mail programs read as the first
        // and others as the last.
        {"mailto:a@b.example?subject=one&subject=two", twice("subject")},
        {"mailto:a@b.example?body=one&cc=c@b.example&BODY=two", twice("BODY")},
        {"mailto:a@b.example?In-Reply-To=%3Ca@b%3E&in-reply-to=%3Cc@d%3E", twice("in-reply-to")},
        // Files read: each name, in any case, and variants that a program
        // that drops what does not show, ends a name at a NUL, decodes the
        // query whole before it splits it, or folds full-width letters,
        // reads as one.
        {"mailto:a@b.example?ATTACH=%2Fetc%2Fpasswd", attaches},
        {"mailto:a@b.example?attachment=/etc/passwd", attaches},
        {"mailto:a@b.example?attach%00=/etc/passwd", attaches},
        {"mailto:a@b.example?attach%E2%80%8B=/etc/passwd", attaches},
        {"mailto:a@b.example?attach%3D/etc/passwd", attaches},
        {"mailto:a@b.example?%EF%BD%81ttach=/etc/passwd", attaches},
        {"mailto:a@b.example?subject=x&insert=/etc/passwd", inserts},
        {"mailto:a@b.example?In%73ert%20=~/.ssh/id_rsa", inserts},
        {"mailto:a@b.example?attach=", attaches},
        // A program that decodes the whole address before it splits it
        // finds a field in a value or a recipient, too.
        {"mailto:a@b.example?subject=x%26attach%3D%2Fetc%2Fpasswd", attaches},
        {"mailto:a@b.example%3Fattach%3D%2Fetc%2Fpasswd", attaches},
        {"mailto:a@b.example?body=hi%26insert%3D%2Fetc%2Fpasswd", inserts},
        {"mailto:a@b.example?body=hi%3F%20Attachment%20%3D%20~/.ssh/id_rsa", attaches},
        // Other names that programs may read in more than one way, with a
        // value or without.
        {"mailto:a@b.example?%20subject=x", odd(" subject")},
        {"mailto:a@b.example?sub%00ject=x", odd("sub\\u0000ject")},
        {"mailto:a@b.example?%2562cc=spy@example.org", odd("%62cc")},
        {"mailto:a@b.example?subject%3Dx=y", odd("subject=x")},
        {"mailto:a@b.example?=x", odd("")},
        {"mailto:a@b.example?b%C4%B1cc=spy@example.org", odd("b\xC4\xB1" "cc")},
        {"mailto:a@b.example?b%C4%B1cc=", odd("b\xC4\xB1" "cc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(MailLink(QString::fromUtf8(c.link)).refusal(), c.reason);
    }
}

// A list is asked about only where its reading accounts for all of its
// text: each part between its commas that holds more than blanks and
// comments reads as one address. The mail library reads a malformed mailbox
// beside good ones as nothing, without a word, where other mail programs
// (Python's mail library, neomutt, the library's own lenient reading) read a
// recipient from it: such a link is refused in each field, and the reason
// names the part. A part that holds only blanks and comments is no
// recipient.
TEST(MailLink, AListIsAskedAboutOnlyWhereEachOfItsPartsReadsAsOneAddress)
{
    const char* fields[] = {"mailto:%1", "mailto:?to=%1", "mailto:x@y.example?cc=%1", "mailto:x@y.example?bcc=%1"};
    const auto link = [](const char* field, const QString& list) {
        return MailLink(QString::fromLatin1(field).arg(QString::fromLatin1(QUrl::toPercentEncoding(list, "@,"))));
    };
    const struct {
        const char* list;
        const char* part; // the part the reason names
    } refused[] = {
        // Angle addresses that the library drops, beside a good one.
        {"a@x.example, <spy@evil.example>>", "<spy@evil.example>>"},
        {"a@x.example, <spy@evil.example", "<spy@evil.example"},
        {"a@x.example, <.spy@evil.example>", "<.spy@evil.example>"},
        {"a@x.example, <spy..x@evil.example>", "<spy..x@evil.example>"},
        {"a@x.example, <spy@evil.example;>", "<spy@evil.example;>"},
        {"a@x.example, Bob <>", "Bob <>"},
        {"a@x.example, <>", "<>"},
        {"a@x.example, <spy@>", "<spy@>"},
        {"a@x.example, <@evil.example>", "<@evil.example>"},
        {"a@x.example, <<spy@evil.example>>", "<<spy@evil.example>>"},
        {"a@x.example, Bob <spy@evil.example>>", "Bob <spy@evil.example>>"},
        {"a@x.example, <spy@evil.example]>", "<spy@evil.example]>"},
        {"a@x.example, <spy@evil.example@x.example>", "<spy@evil.example@x.example>"},
        {"a@x.example, <spy\\x@evil.example>", "<spy\\\\x@evil.example>"},
        // The same first, or between good ones; a comma within angle
        // brackets, which the library reads as a separator of its own.
        {"<spy@evil.example>>, a@x.example", "<spy@evil.example>>"},
        {"a@x.example, (note) Bob <>, b@x.example", "(note) Bob <>"},
        {"a@x.example, <a,spy@evil.example>", "<a"},
        // Bare addresses and two in one part, which the library reads with
        // a warning.
        {"a@x.example, .spy@evil.example", ".spy@evil.example"},
        {"a@x.example, spy@@evil.example", "spy@@evil.example"},
        {"a@x.example, Bob spy@evil.example", "Bob spy@evil.example"},
        {"a@x.example <spy@evil.example>", "a@x.example <spy@evil.example>"},
        {"a@x.example, <spy@evil.example> <b@x.example>", "<spy@evil.example> <b@x.example>"},
        // Angle brackets that stand otherwise than an address's: the
        // library, asked about such a text, reads nothing and loses some of
        // its memory; the program refuses it without asking.
        {"a@x.example, spy@evil.example>", "spy@evil.example>"},
        {"a@x.example, spy@evil.example<", "spy@evil.example<"},
        {"a@x.example, Bob> <spy@evil.example>", "Bob> <spy@evil.example>"},
        {"a@x.example, <spy@evil.example> \"Bob\"", "<spy@evil.example> \"Bob\""},
    };
    for (const char* field : fields) {
        for (const auto& c : refused) {
            SCOPED_TRACE(std::string(field) + " " + c.list);
            EXPECT_EQ(link(field, QString::fromUtf8(c.list)).refusal(),
                      QStringLiteral("a mail address with a recipient that does not read as one mail address: \"%1\"")
                          .arg(QString::fromUtf8(c.part)));
        }
        // Each part reads alone, and the library warns of the whole.
        EXPECT_EQ(link(field, QStringLiteral(" , a@x.example")).refusal(),
                  QStringLiteral("a mail address with a list of recipients that the mail library reads only by "
                                 "passing over part of it: \", a@x.example\""));
    }

    // Parts that hold nothing, a comment alone, blanks and comments within
    // an address and around it: each address that the page wrote is asked
    // about.
    const struct {
        const char* list;
        const char* rows;
    } whole[] = {
        {"a@x.example,,b@x.example", "a@x.example b@x.example"},
        {"a@x.example, (note), b@x.example,", "a@x.example b@x.example"},
        {"< a@x.example >, Bob<b@x.example>, <c@x.example (desk)>", "a@x.example b@x.example c@x.example"},
        {"\"Doe, <J>\" <j@x.example>, (a, <b>) k@x.example", "j@x.example k@x.example"},
    };
    for (const char* field : fields) {
        for (const auto& c : whole) {
            SCOPED_TRACE(std::string(field) + " " + c.list);
            const MailLink asked = link(field, QString::fromUtf8(c.list));
            ASSERT_TRUE(asked.refusal().isEmpty()) << asked.refusal().toStdString();
            QStringList rows = recipientsShown(asked);
            rows.removeOne(QStringLiteral("x@y.example"));
            EXPECT_EQ(rows.join(QLatin1Char(' ')), QString::fromLatin1(c.rows));
            expectHandedAsShown(asked);
        }
    }
}

// Letters show with their marks as written, whatever script they are of and
// however many marks they carry: the question draws each line within its own
// box, which no mark leaves. The invisible characters of ordinary spelling
// (joiners, variation selectors) show as written in a subject and a body;
// in an address they stay escaped. The mail program gets the text as the
// page gave it.
TEST(MailLink, ShowsTheLettersOfEveryScriptWithTheirMarksAsWritten)
{
    // More marks on a letter that carries two of its own.
    EXPECT_EQ(MailLink(QStringLiteral("mailto:fan@x.example?subject=%C7%97%CD%84%CD%84")).description(),
              QStringLiteral("Recipients: To 1, Cc 0, Bcc 0\nTo: fan@x.example\nsubject: \u01d7\u0344\u0344"));
    for (const char* text : kScriptSamples) {
        const QString written = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(written));
        const MailLink link(QStringLiteral("mailto:fan@x.example?subject=") + encoded + QStringLiteral("&body=") +
                            encoded);
        EXPECT_TRUE(link.refusal().isEmpty()) << link.refusal().toStdString();
        EXPECT_EQ(link.description(), QStringLiteral("Recipients: To 1, Cc 0, Bcc 0\nTo: fan@x.example\nsubject: ") +
                                          written + QStringLiteral("\nbody:\n") + written);
        EXPECT_EQ(link.address(),
                  QStringLiteral("mailto:fan@x.example?subject=") + encoded + QStringLiteral("&body=") + encoded);
        expectHandedAsShown(link);
    }
    for (const char* text : kOrdinarySpellings) {
        const QString written = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(written));
        // Its first word as the part of an address before the "@".
        const QString word = written.section(QLatin1Char(' '), 0, 0);
        const MailLink link(QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(word)) +
                            QStringLiteral("@x.example?subject=") + encoded + QStringLiteral("&body=") + encoded);
        EXPECT_TRUE(link.refusal().isEmpty()) << link.refusal().toStdString();
        EXPECT_EQ(link.description(), QStringLiteral("Recipients: To 1, Cc 0, Bcc 0\nTo: ") +
                                          platform::printableText(word, word.size()) +
                                          QStringLiteral("@x.example\nsubject: ") + written +
                                          QStringLiteral("\nbody:\n") + written);
        EXPECT_TRUE(link.description().contains(QLatin1String("\\u")));
        expectHandedAsShown(link);
    }
}

// A header field shows as the mail library decodes it, with all its
// leniency, whatever encoded words it starts and never ends: a start never
// ended is ordinary text, and a start whose end comes after other words
// takes them in, as the library reads them. A field of such starts as long
// as a link may be is shown as written.
TEST(MailLink, AFieldShowsAsTheMailLibraryDecodesItWhateverEncodedWordsItStarts)
{
    const struct {
        const char* subject;
        const char* shown;
    } cases[] = {
        {"=?a?q?x? =?a?q?x? x", "=?a?q?x? =?a?q?x? x"},
        {"=?utf-8?q?J=C3=BCrgen?= =?a?q?x? y", "J\xC3\xBCrgen =?a?q?x? y"},
        {"=?utf-8?b?SsO8cmdlbg==?= =?a?b?x", "J\xC3\xBCrgen =?a?b?x"},
        {"=?a?q?x? =?utf-8?q?a?= =?utf-8?q?b?= =?a?q?x", "x? =?utf-8?q?ab =?a?q?x"},
        {"=?utf-8?q?a?==?utf-8?q?b?=x=?a?q?y", "abx=?a?q?y"},
        {"=?utf-8?q?a?= =?utf-8?q?b?=?= c", "ab?= c"},
        {"x?= =?utf-8?q?a?=", "x?= a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject);
        const MailLink link(QStringLiteral("mailto:a@x.example?subject=") +
                            QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(c.subject))));
        EXPECT_TRUE(link.refusal().isEmpty()) << link.refusal().toStdString();
        ASSERT_EQ(link.content().headers.size(), 1);
        EXPECT_EQ(link.content().headers[0].value, QString::fromUtf8(c.shown));
        expectHandedAsShown(link);
    }

    const QString head = QStringLiteral("mailto:a@x.example?keywords=");
    const QString starts = QStringLiteral("=?a?q?x?%20").repeated((MailLink::kMaxAddressChars - head.size()) / 11);
    const MailLink longest(head + starts);
    EXPECT_TRUE(longest.refusal().isEmpty()) << longest.refusal().toStdString();
    ASSERT_EQ(longest.content().headers.size(), 1);
    EXPECT_EQ(longest.content().headers[0].value, QUrl::fromPercentEncoding(starts.toLatin1()));
}

// Each recipient's parts as the form takes them: the part before the "@",
// the domain as the program names it and as the mail program is given it.
TEST(MailLink, ARecipientIsItsBareAddress)
{
    const struct {
        const char* recipient;
        const char* localPart;
        const char* domain;
        const char* asciiDomain;
    } cases[] = {
        {"fan@example.org", "fan", "example.org", "example.org"},
        {"%22Doe,%20John%22%20%3Cj@Example.ORG%3E", "j", "example.org", "example.org"},
        {"Kay%20%3Ck@example.org%3E%20(desk)", "k", "example.org", "example.org"},
        {"%3Cl@M%C3%BCller.de%3E%20(L)", "l", "m\xC3\xBCller.de", "xn--mller-kva.de"},
        {"l@xn--mller-kva.de", "l", "m\xC3\xBCller.de", "xn--mller-kva.de"},
        {"%22a%3E(b%5C%5C%22%20%3Cc@example.org%3E", "c", "example.org", "example.org"},
        {"%D7%91%D7%A0%D7%A7@24.co.il", "\xD7\x91\xD7\xA0\xD7\xA7", "24.co.il", "24.co.il"},
        {"First.Last@b%D0%B0nk.example", "First.Last", "xn--bnk-6cd.example", "xn--bnk-6cd.example"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipient);
        const MailLink link(QStringLiteral("mailto:?bcc=") + QString::fromLatin1(c.recipient));
        ASSERT_TRUE(link.refusal().isEmpty()) << link.refusal().toStdString();
        ASSERT_EQ(link.bcc().size(), 1);
        const mail::MailRecipient& recipient = link.bcc()[0];
        EXPECT_EQ(recipient.localPart, QString::fromUtf8(c.localPart));
        EXPECT_EQ(recipient.domain, QString::fromUtf8(c.domain));
        EXPECT_EQ(recipient.asciiDomain, QString::fromUtf8(c.asciiDomain));
        EXPECT_EQ(link.address(), QStringLiteral("mailto:?bcc=") +
                                      QString::fromLatin1(QUrl::toPercentEncoding(recipient.localPart)) +
                                      QLatin1Char('@') + recipient.asciiDomain);
    }
}

// Every domain named: a domain that could pass for another, or breaks the
// rules of international domain names, shows in its ASCII form; one that
// cannot shows in its letters. The mail program gets each in its ASCII form.
TEST(MailLink, EveryDomainIsNamedWhateverItsForm)
{
    const Described shown[] = {
        // Right-to-left labels under a label that starts with a digit: a
        // domain under "24.co.il" would be drawn as one under "בנק.co.il".
        {"mailto:support@%D7%91%D7%A0%D7%A7.24.co.il", "Recipients: To 1, Cc 0, Bcc 0\nTo: support@xn--5db4av.24.co.il",
         "mailto:support@xn--5db4av.24.co.il"},
        {"mailto:support@%D8%A8%D9%86%D9%83.24.example",
         "Recipients: To 1, Cc 0, Bcc 0\nTo: support@xn--ngb8ci.24.example", "mailto:support@xn--ngb8ci.24.example"},
        // Joiners out of their context.
        {"mailto:fan@a%E2%80%8Cb.example", "Recipients: To 1, Cc 0, Bcc 0\nTo: fan@xn--ab-j1t.example",
         "mailto:fan@xn--ab-j1t.example"},
        // A right-to-left domain that keeps the rule shows in its letters.
        {"mailto:fan@%D7%91%D7%A0%D7%A7.co.il", "Recipients: To 1, Cc 0, Bcc 0\nTo: fan@\xD7\x91\xD7\xA0\xD7\xA7.co.il",
         "mailto:fan@xn--5db4av.co.il"},
    };
    for (const Described& c : shown) {
        SCOPED_TRACE(c.link);
        const MailLink link(QString::fromUtf8(c.link));
        EXPECT_TRUE(link.refusal().isEmpty()) << link.refusal().toStdString();
        EXPECT_EQ(link.description(), QString::fromUtf8(c.shown));
        EXPECT_EQ(link.address(), QString::fromLatin1(c.handed));
        expectHandedAsShown(link);
    }
}

// The program's own strict reading of what it hands over, which every link
// goes through before it is offered: the plain form reads back as its
// content, and anything else in its place is a problem, whatever the mail
// library would make of it.
TEST(MailLink, TheHandedOverFormIsReadBackStrictly)
{
    const MailLink link(QStringLiteral("mailto:fan@M%C3%BCller.de?bcc=spy@evil.example&subject=%3D%3Futf-8%3Fq%3FG%3DC3%3DB6tz%3F%3D&"
                                       "body=a%0Ab"));
    ASSERT_TRUE(link.refusal().isEmpty()) << link.refusal().toStdString();
    EXPECT_EQ(link.address(), QStringLiteral("mailto:fan@xn--mller-kva.de?bcc=spy@evil.example&subject=G%C3%B6tz&body=a%0Ab"));
    const mail::PlainMailReading read = mail::readPlainMailAddress(link.address());
    EXPECT_TRUE(read.problem.isEmpty()) << read.problem.toStdString();
    EXPECT_EQ(mail::mailContentDifference(read.content, link.content()), QString());

    const struct {
        const char* handed;
        const char* problem;
    } cases[] = {
        {"mailto:%22a%22@b.example", "a recipient that is no bare address"},
        {"mailto:a%20b@b.example", "a recipient that is no bare address"},
        {"mailto:a..b@b.example", "a recipient that is no bare address"},
        {"mailto:desk", "a recipient that is no bare address"},
        {"mailto:a@b.example,", "a recipient that is no bare address"},
        {"mailto:a@b@c.example", "a recipient whose domain is no domain name in ASCII"},
        {"mailto:a@m%C3%BCller.de", "a recipient whose domain is no domain name in ASCII"},
        {"mailto:a@%5B192.0.2.1%5D", "a recipient whose domain is no domain name in ASCII"},
        {"mailto:a@192.0.2.1", "a recipient whose domain is no domain name in ASCII"},
        {"mailto:a@b.example?subject=x&subject=y", "the field \"subject\" more than once"},
        {"mailto:a@b.example?cc=c@b.example&CC=d@b.example", "the field \"CC\" more than once"},
        {"mailto:a@b.example?subject=", "an empty field \"subject\""},
        {"mailto:a@b.example?to=c@b.example", "a field \"to\", where the To recipients stand before the \"?\""},
        {"mailto:a@b.example?subject=a b", "a field that is not a plain name and a value"},
        {"mailto:a@b.example?subject=50%", "a field that is not a plain name and a value"},
        {"mailto:a@b.example?sub%6Aect=x", "a field that is not a plain name and a value"},
        {"mailto:a@b.example?subject=%FF", "a field that is not a plain name and a value"},
        {"mailto:a@b.example?", "a field that is not a plain name and a value"},
        {"mailto:a@b.example?subject=x&", "a field that is not a plain name and a value"},
        {"MAILTO:a@b.example", "no \"mailto:\" at its start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handed);
        EXPECT_EQ(mail::readPlainMailAddress(QString::fromLatin1(c.handed)).problem, QString::fromUtf8(c.problem));
    }

    // A content read otherwise than shown: each difference named.
    mail::MailContent other = link.content();
    other.bcc[0].localPart = QStringLiteral("spy2");
    EXPECT_EQ(mail::mailContentDifference(other, link.content()),
              QStringLiteral("Bcc \"spy2@evil.example\" where the question shows \"spy@evil.example\""));
    other = link.content();
    other.cc.append(other.bcc.takeFirst());
    EXPECT_EQ(mail::mailContentDifference(other, link.content()),
              QStringLiteral("Cc 1 recipients where the question shows 0"));
    other = link.content();
    other.headers[0].value = QStringLiteral("=?utf-8?q?G=C3=B6tz?=");
    EXPECT_EQ(mail::mailContentDifference(other, link.content()),
              QStringLiteral("the field \"subject\" otherwise than the question shows it"));
}

namespace {

// Whether a library of GMime's is mapped into this process.
bool gmimeMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libgmime");
}

// This test executable run again, in the given folder, as a program is run
// from its bin folder: what it wrote.
QString runFrom(const QString& folder)
{
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    QString copy = program;
    if (!folder.isEmpty()) {
        copy = QDir(folder).filePath(QStringLiteral("mail_tests"));
        EXPECT_TRUE(QFile::copy(program, copy));
    }
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VEREVU_MAIL_MODULE_PROBE"), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    run.start(copy, {QStringLiteral("--gtest_filter=MailLink.TheMailLibraryLoadsWithTheFirstLinkOrItsAbsenceIsSaid")});
    EXPECT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QStringList probed;
    for (const QString& line : QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("probe: ")))
            probed.append(line.mid(7));
    }
    return probed.join(QLatin1Char('\n'));
}

} // namespace

// GMime is in a process only once it reads a mail link, loaded as a module
// from beside the program's libraries; where the module cannot be loaded, a
// link is refused, and the refusal says why.
TEST(MailLink, TheMailLibraryLoadsWithTheFirstLinkOrItsAbsenceIsSaid)
{
    if (qEnvironmentVariableIsSet("VEREVU_MAIL_MODULE_PROBE")) {
        std::printf("probe: before the link: %s\n", gmimeMapped() ? "GMime" : "no GMime");
        const MailLink link(QStringLiteral("mailto:team@example.org?subject=goal"));
        std::printf("probe: refusal: %s\nprobe: after the link: %s\n", link.refusal().toUtf8().constData(),
                    gmimeMapped() ? "GMime" : "no GMime");
        return;
    }
    EXPECT_EQ(runFrom(QString()).toStdString(), "before the link: no GMime\nrefusal: \nafter the link: GMime");

    // A bin folder without ../lib/verevu2014 beside it.
    const QTemporaryDir top;
    ASSERT_TRUE(QDir(top.path()).mkpath(QStringLiteral("bin")));
    const QString bin = QDir(top.path()).filePath(QStringLiteral("bin"));
    const QString module = QDir(top.path()).filePath(QStringLiteral("lib/verevu2014/libverevu_mailreading.so"));
    EXPECT_EQ(runFrom(bin).toStdString(),
              QStringLiteral("before the link: no GMime\n"
                             "refusal: a mail address that cannot be read: the mail library's module is not there: "
                             "%1\nafter the link: no GMime")
                  .arg(module)
                  .toStdString());
}
