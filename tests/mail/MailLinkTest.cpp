// A page's mail link read as the mail program reads it: what the question
// before opening it shows, the address the mail program is then given, and
// the links it refuses.
#include "ScriptSamples.h"

#include "mail/MailLink.h"
#include "mail/MailQuestion.h"
#include "mail/MimeReading.h"
#include "platform/text/HostDisplay.h"
#include "platform/text/UntrustedText.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QUrl>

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
// names a domain, and the display name.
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
        for (const mail::ReadMailbox& mailbox : each.mailboxes)
            read.append(mailbox.localPart +
                        (mailbox.hasDomain ? QLatin1Char('@') + platform::displayedMailDomain(mailbox.domain)
                                           : QString()) +
                        QStringLiteral(" \"") + mailbox.name + QLatin1Char('"'));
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
            shown.append(recipient.address() + QStringLiteral(" \"") + recipient.name + QLatin1Char('"'));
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
// and counts, the domain it names and what the mail program is given come
// from that one reading. Comments and blanks are no part of the address
// (the domain after them is named as any other), a display name shows
// decoded as mail programs show it, and the mail program gets the address
// made again from what the question showed.
TEST(MailLink, ShowsEachRecipientAsTheMailLibraryReadsItAndHandsOverWhatItShows)
{
    const Described cases[] = {
        // Recipients of each kind, from before "?" and from the fields; the
        // rows those the mail's readers do not see first; field names in any
        // case; blanks around commas.
        {"mailto:a@example.org,b@example.org?cc=c@example.org&BCC=d@example.org,%20e@example.org&to=f@example.org",
         "Recipients: To 3, Cc 1, Bcc 2\nBcc: d@example.org\nBcc: e@example.org\nCc: c@example.org\n"
         "To: a@example.org\nTo: b@example.org\nTo: f@example.org",
         "mailto:a@example.org,b@example.org,f@example.org?cc=c@example.org&bcc=d@example.org,e@example.org"},
        // A comment or a blank after the "@", a comment between two labels
        // of the domain: the domain with Cyrillic "а" in "bank" is named in
        // its ASCII form all the same.
        {"mailto:support@(desk)b%D0%B0nk.example?cc=support@%20b%D0%B0nk.example&bcc=support@b%D0%B0nk.(x)example",
         "Recipients: To 1, Cc 1, Bcc 1\nBcc: support@xn--bnk-6cd.example\nCc: support@xn--bnk-6cd.example\n"
         "To: support@xn--bnk-6cd.example",
         "mailto:support@xn--bnk-6cd.example?cc=support@xn--bnk-6cd.example&bcc=support@xn--bnk-6cd.example"},
        // Display names: a comma within quotes separates nothing, a comment
        // stands for a missing name and goes where there is one; a domain
        // in its own letters where it cannot pass for another.
        {"mailto:%22Doe,%20John%22%20%3Cj@example.org%3E,k@example.org%20(Kay,%20K.),"
         "Kay%20%3Ck@example.org%3E%20(desk),%3Cl@M%C3%BCller.DE%3E%20(L),%22a%20%5C%22b%5C%22%20c%22%20%3Cm@example.org%3E",
         "Recipients: To 5, Cc 0, Bcc 0\nTo: j@example.org \"Doe, John\"\nTo: k@example.org \"Kay, K.\"\n"
         "To: k@example.org \"Kay\"\nTo: l@m\xC3\xBCller.de\nTo: m@example.org \"a \"b\" c\"",
         "mailto:%22Doe%2C%20John%22%20%3Cj@example.org%3E,%22Kay%2C%20K.%22%20%3Ck@example.org%3E,"
         "%22Kay%22%20%3Ck@example.org%3E,l@m%C3%BCller.de,%22a%20%5C%22b%5C%22%20c%22%20%3Cm@example.org%3E"},
        // Encoded words: a display name and a subject shown decoded, as the
        // mail program composes them.
        {"mailto:?to=%3D%3Futf-8%3Fq%3FJ%3DC3%3DBCrgen%3F%3D%20%3Cj@example.org%3E"
         "&cc=%3D%3Fiso-8859-1%3Fq%3FG%3DF6tz%3F%3D%20%3Cg@example.org%3E"
         "&subject=%3D%3Futf-8%3Fb%3FU3B5IDxzcHlAZXZpbC5leGFtcGxlPg%3D%3D%3F%3D",
         "Recipients: To 1, Cc 1, Bcc 0\nCc: g@example.org \"G\xC3\xB6tz\"\nTo: j@example.org \"J\xC3\xBCrgen\"\n"
         "subject: Spy <spy@evil.example>",
         "mailto:%22J%C3%BCrgen%22%20%3Cj@example.org%3E?cc=%22G%C3%B6tz%22%20%3Cg@example.org%3E&"
         "subject=Spy%20%3Cspy%40evil.example%3E"},
        // A route, which mail goes without: the mailbox at its end.
        {"mailto:%3C@route.example:x@y.example%3E", "Recipients: To 1, Cc 0, Bcc 0\nTo: x@y.example",
         "mailto:x@y.example"},
        // Right-to-left local parts, before a domain and an address literal.
        {"mailto:%D7%91%D7%A0%D7%A7@24.co.il,%D8%A8%D9%86%D9%83@24.example,%D7%91%D7%A0%D7%A7@[192.0.2.1]",
         "Recipients: To 3, Cc 0, Bcc 0\nTo: \xD7\x91\xD7\xA0\xD7\xA7@24.co.il\n"
         "To: \xD8\xA8\xD9\x86\xD9\x83@24.example\nTo: \xD7\x91\xD7\xA0\xD7\xA7@[192.0.2.1]",
         "mailto:%D7%91%D7%A0%D7%A7@24.co.il,%D8%A8%D9%86%D9%83@24.example,%D7%91%D7%A0%D7%A7@%5B192.0.2.1%5D"},
        // A local name without a domain, a quoted local part.
        {"mailto:%22Team%22%20%3Cdesk%3E?cc=%22odd%3Fname%26x%22@example.org",
         "Recipients: To 1, Cc 1, Bcc 0\nCc: \"odd?name&x\"@example.org\nTo: desk \"Team\"",
         "mailto:%22Team%22%20%3Cdesk%3E?cc=%22odd%3Fname%26x%22@example.org"},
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
        // No recipient at all, a field without a value.
        {"mailto:?subject", "Recipients: To 0, Cc 0, Bcc 0\nsubject: ", "mailto:?subject="},
        // A "#" among the fields is a character of its field, as the web
        // engine reads it (it hands it over encoded).
        {"mailto:a@b.example?subject=x#&bcc=spy@example.org",
         "Recipients: To 1, Cc 0, Bcc 1\nBcc: spy@example.org\nTo: a@b.example\nsubject: x#",
         "mailto:a@b.example?bcc=spy@example.org&subject=x%23"},
        // A full-width or small "@" is an "@", as mail programs that fold it
        // read it.
        {"mailto:support%EF%BC%A0b%D0%B0nk.example?bcc=%22Desk%22%20%3Cdesk%EF%B9%ABbank.example%3E",
         "Recipients: To 1, Cc 0, Bcc 1\nBcc: desk@bank.example \"Desk\"\nTo: support@xn--bnk-6cd.example",
         "mailto:support@xn--bnk-6cd.example?bcc=%22Desk%22%20%3Cdesk@bank.example%3E"},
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

// What the question could not show as the mail program would read it is
// refused, and so is every field that has the mail program read a local
// file, also written so that only some programs read it so.
TEST(MailLink, RefusesWhatTheQuestionCouldNotShowAsTheMailProgramReadsIt)
{
    const QString fragment = QStringLiteral("a mail address with a part after \"#\"");
    const QString host = QStringLiteral("a mail address with a host part (\"mailto://\")");
    const QString control = QStringLiteral("a mail address with a control character or line break in a recipient");
    const auto controlInField = [](const char* name) {
        return QStringLiteral("a mail address with a control character or line break in the field \"%1\"")
            .arg(QLatin1String(name));
    };
    const QString notOne = QStringLiteral("a mail address with a recipient that does not read as one mail address");
    const QString group = QStringLiteral("a mail address with a group of recipients");
    const QString severalAts = QStringLiteral("a mail address with more than one \"@\" in a recipient");
    const QString atInName = QStringLiteral("a mail address with an \"@\" in a recipient's display name");
    const QString nameTwice = QStringLiteral("a mail address with a display name encoded twice over (RFC 2047)");
    const QString bracketed = QStringLiteral("a mail address with a domain in brackets that is no IP address");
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
        {"mailto:a@b.example%3B", notOne},
        {"mailto:support@b%D0%B0nk.example;x@y.example", notOne},
        {"mailto:a@b.example?cc=x@y.example%3Bsupport@b%D0%B0nk.example", notOne},
        {"mailto:support@b%D0%B0nk.example%20x@y.example", notOne},
        {"mailto:support@b%D0%B0nk.example@y.example", notOne},
        {"mailto:support%EF%BC%A0bank.example@evil.example", notOne},
        {"mailto:a@b.example?cc=x@[192.0.2.1", notOne},
        {"mailto:a@b.example?bcc=%3Cspy@evil.example", notOne},
        // Groups, which mail programs send to every member of.
        {"mailto:?to=Team:%20a@b.example,spy@evil.example;", group},
        {"mailto:a@b.example?bcc=undisclosed-recipients:;", group},
        // An "@" within a quoted local part, or in a display name, which
        // could pass for the address.
        {"mailto:%22support@bank.example%22@evil.example", severalAts},
        {"mailto:a@b.example?bcc=%22support@b%D0%B0nk.example%22%20%3Cx@y.example%3E", atInName},
        {"mailto:%22support%EF%BC%A0bank.example%22%20%3Cspy@evil.example%3E", atInName},
        {"mailto:k@example.org%20(support@bank.example)", atInName},
        // Decoded, a name that holds an "@", a line break or encoded words
        // again.
        {"mailto:%3D%3Futf-8%3Fb%3FU3B5IDxzcHlAZXZpbC5leGFtcGxlPg%3D%3D%3F%3D%20%3Ca@b.example%3E", atInName},
        {"mailto:%3D%3Futf-8%3Fb%3Fc3VwcG9ydO%2B8oGJhbmsuZXhhbXBsZQ%3D%3D%3F%3D%20%3Ca@b.example%3E", atInName},
        {"mailto:%3D%3Futf-8%3Fb%3FYQpCY2M6IHg%3D%3F%3D%20%3Ca@b.example%3E", control},
        {"mailto:%3D%3Futf-8%3Fb%3FPT91dGYtOD9xP2E/PQ%3D%3D%3F%3D%20%3Ca@b.example%3E", nameTwice},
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
        // A domain in brackets is an address literal or nothing.
        {"mailto:x@[b%D0%B0nk.example]", bracketed},
        {"mailto:x@[bank.example]", bracketed},
        {"mailto:x@[300.0.2.1]", bracketed},
        {"mailto:x@[IPv6:192.0.2.1]", bracketed},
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
        // A program that decodes the whole address before it splits it
        // finds a field in a value or a recipient, too.
        {"mailto:a@b.example?subject=x%26attach%3D%2Fetc%2Fpasswd", attaches},
        {"mailto:a@b.example%3Fattach%3D%2Fetc%2Fpasswd", attaches},
        {"mailto:a@b.example?body=hi%26insert%3D%2Fetc%2Fpasswd", inserts},
        {"mailto:a@b.example?body=hi%3F%20Attachment%20%3D%20~/.ssh/id_rsa", attaches},
        // Other names that programs may read in more than one way.
        {"mailto:a@b.example?%20subject=x", odd(" subject")},
        {"mailto:a@b.example?sub%00ject=x", odd("sub\\u0000ject")},
        {"mailto:a@b.example?%2562cc=spy@example.org", odd("%62cc")},
        {"mailto:a@b.example?subject%3Dx=y", odd("subject=x")},
        {"mailto:a@b.example?=x", odd("")},
        {"mailto:a@b.example?b%C4%B1cc=spy@example.org", odd("b\xC4\xB1" "cc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(MailLink(QString::fromUtf8(c.link)).refusal(), c.reason);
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

// Each recipient's parts as the form takes them: the part before the "@",
// the domain as the program names it, the display name decoded; and the
// recipient as the mail program is given it.
TEST(MailLink, ARecipientsAddressStandsApartFromItsName)
{
    const struct {
        const char* recipient;
        const char* localPart;
        const char* domain;
        const char* name;
        const char* written;
    } cases[] = {
        {"fan@example.org", "fan", "example.org", "", "fan@example.org"},
        {"%22Doe,%20John%22%20%3Cj@example.org%3E", "j", "example.org", "Doe, John", "\"Doe, John\" <j@example.org>"},
        {"Kay%20%3Ck@example.org%3E%20(desk)", "k", "example.org", "Kay", "\"Kay\" <k@example.org>"},
        {"%3Cl@M%C3%BCller.de%3E%20(L)", "l", "m\xC3\xBCller.de", "", "l@m\xC3\xBCller.de"},
        {"%22a%3E(b%5C%5C%22%20%3Cc@example.org%3E", "c", "example.org", "a>(b\\", "\"a>(b\\\\\" <c@example.org>"},
        {"%D7%91%D7%A0%D7%A7@24.co.il", "\xD7\x91\xD7\xA0\xD7\xA7", "24.co.il", "",
         "\xD7\x91\xD7\xA0\xD7\xA7@24.co.il"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipient);
        const MailLink link(QStringLiteral("mailto:?bcc=") + QString::fromLatin1(c.recipient));
        ASSERT_TRUE(link.refusal().isEmpty()) << link.refusal().toStdString();
        ASSERT_EQ(link.bcc().size(), 1);
        const mail::MailRecipient& recipient = link.bcc()[0];
        EXPECT_EQ(recipient.localPart, QString::fromUtf8(c.localPart));
        EXPECT_TRUE(recipient.hasDomain);
        EXPECT_EQ(recipient.domain, QString::fromUtf8(c.domain));
        EXPECT_EQ(recipient.name, QString::fromUtf8(c.name));
        EXPECT_EQ(recipient.written, QString::fromUtf8(c.written));
    }
}

// Every domain named: a domain that could pass for another, or breaks the
// rules of international domain names, shows in its ASCII form, and a
// domain in brackets stays as written only as an IP address.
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
         "mailto:fan@%D7%91%D7%A0%D7%A7.co.il"},
        // Address literals.
        {"mailto:x@[192.0.2.1]?cc=y@[IPv6:2001:db8::1]",
         "Recipients: To 1, Cc 1, Bcc 0\nCc: y@[IPv6:2001:db8::1]\nTo: x@[192.0.2.1]",
         "mailto:x@%5B192.0.2.1%5D?cc=y@%5BIPv6%3A2001%3Adb8%3A%3A1%5D"},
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
