// A page's mail link read as the mail program reads it: what the question
// before opening it shows, the address the mail program is then given, and
// the links it refuses.
#include "mainwindow/MailLink.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QUrl>

namespace {

struct Described {
    const char* link;
    const char* shown;
    const char* handed; // the address the mail program is given
};

// The address handed over reads back as the same question and the same
// address, and reaches the mail program unchanged: the desktop's opener
// hands on the address as Qt encodes it.
void expectHandedAsShown(const MailLink& link)
{
    const QString handed = link.address();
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

TEST(MailLink, ShowsEveryRecipientAndEveryFieldByName)
{
    const Described cases[] = {
        // Recipients of each kind, from before "?" and from the fields, in
        // the link's order; field names in any case; blanks around commas.
        {"mailto:a@example.org,b@example.org?cc=c@example.org&BCC=d@example.org,%20e@example.org&to=f@example.org",
         "To (3): a@example.org, b@example.org, f@example.org\nCc: c@example.org\nBcc (2): d@example.org, "
         "e@example.org",
         "mailto:a@example.org,b@example.org,f@example.org?cc=c@example.org&bcc=d@example.org,e@example.org"},
        // The fields by the names the link gives, the body last with its
        // own lines; "+" is a plus sign.
        {"mailto:news@example.org?body=first%0D%0Asecond%0Athird&subject=1+1%20goals&In-Reply-To=%3Cid@example.org%3E",
         "To: news@example.org\nsubject: 1+1 goals\nIn-Reply-To: <id@example.org>\nbody:\nfirst\nsecond\nthird",
         "mailto:news@example.org?subject=1%2B1%20goals&In-Reply-To=%3Cid%40example.org%3E&"
         "body=first%0D%0Asecond%0Athird"},
        // A line break in a header would start another header: it shows as
        // an escape, on the header's own line. So do direction overrides
        // and zero widths anywhere.
        {"mailto:fan%E2%80%AEgro.elpmaxe@example.org?subject=hi%0ABcc:%20spy@example.org&body=a%E2%80%8Bb",
         "To: fan\\u202egro.elpmaxe@example.org\nsubject: hi\\u000aBcc: spy@example.org\nbody:\na\\u200bb",
         "mailto:fan%E2%80%AEgro.elpmaxe@example.org?subject=hi%0ABcc%3A%20spy%40example.org&body=a%E2%80%8Bb"},
        // No recipient at all, a field without a value.
        {"mailto:?subject", "subject: ", "mailto:?subject="},
        // What the page's text leaves to each mail program to read its own
        // way is handed over as the question reads it: a "%" that starts no
        // escape, a "?", "&", "=", "," or "+" within a recipient or a value,
        // blanks, letters beyond ASCII as they are or encoded.
        {"mailto:%22odd%3Fname%26x%22@example.org?subject=100%&body=a%26b%3Dc+d&cc=%2C%20c%2Bd@example.org",
         "To: \"odd?name&x\"@example.org\nCc: c+d@example.org\nsubject: 100%\nbody:\na&b=c+d",
         "mailto:%22odd%3Fname%26x%22@example.org?cc=c%2Bd@example.org&subject=100%25&body=a%26b%3Dc%2Bd"},
        {"mailto:m\xC3\xBCller@example.org?subject=G%C3%B6l%20%E2%9A%BD",
         "To: m\xC3\xBCller@example.org\nsubject: G\xC3\xB6l \xE2\x9A\xBD",
         "mailto:m%C3%BCller@example.org?subject=G%C3%B6l%20%E2%9A%BD"},
        // Characters that Qt's text view reads as structure or draws as
        // nothing, in every field and recipient: noncharacters (a line
        // break there), the object replacement character, the Hangul filler.
        {"mailto:pay%EF%BF%BCpal@example.org?subject=hi%EF%B7%90Bcc:%20x@y.example&body=a%E3%85%A4b%EF%B7%91",
         "To: pay\\ufffcpal@example.org\nsubject: hi\\ufdd0Bcc: x@y.example\nbody:\na\\u3164b\\ufdd1",
         "mailto:pay%EF%BF%BCpal@example.org?subject=hi%EF%B7%90Bcc%3A%20x%40y.example&body=a%E3%85%A4b%EF%B7%91"},
        // A domain named as the program names a host: one that could pass
        // for another (Cyrillic "а" in "bank") in its ASCII form, shown and
        // handed over; one that cannot in its own letters.
        {"mailto:support@b%D0%B0nk.example?cc=fan@M%C3%BCller.DE&bcc=%22B%C3%A4nk%22%20%3Cdesk@b%D0%B0nk.example%3E",
         "To: support@xn--bnk-6cd.example\nCc: fan@m\xC3\xBCller.de\nBcc: \"B\xC3\xA4nk\" <desk@xn--bnk-6cd.example>",
         "mailto:support@xn--bnk-6cd.example?cc=fan@m%C3%BCller.de&bcc=%22B%C3%A4nk%22%20%3Cdesk@xn--bnk-6cd.example%3E"},
        // A comma within a quoted display name or a comment is no separator.
        {"mailto:%22Doe,%20John%22%20%3Cj@example.org%3E,k@example.org%20(Kay,%20K.),%3Cl@M%C3%BCller.de%3E%20(L)",
         "To (3): \"Doe, John\" <j@example.org>, k@example.org (Kay, K.), <l@m\xC3\xBCller.de> (L)",
         "mailto:%22Doe%2C%20John%22%20%3Cj@example.org%3E,k@example.org%20%28Kay%2C%20K.%29,"
         "%3Cl@m%C3%BCller.de%3E%20%28L%29"},
        // A "%" that starts no escape stands for itself, the others decode.
        {"mailto:fan@example.org?subject=Save%2050%&body=Dear%20team",
         "To: fan@example.org\nsubject: Save 50%\nbody:\nDear team",
         "mailto:fan@example.org?subject=Save%2050%25&body=Dear%20team"},
        // A "#" among the fields is a character of its field, as the web
        // engine reads it (it hands it over encoded).
        {"mailto:a@b.example?subject=x#frag", "To: a@b.example\nsubject: x#frag",
         "mailto:a@b.example?subject=x%23frag"},
        {"mailto:a@b.example?subject=x#&bcc=spy@example.org", "To: a@b.example\nBcc: spy@example.org\nsubject: x#",
         "mailto:a@b.example?bcc=spy@example.org&subject=x%23"},
        // The domain after the one "@" of a recipient is named wherever it
        // stands: in a display name or a comment, before a blank or after
        // a ";".
        {"mailto:support@b%D0%B0nk.example%20%3Cdesk%3E,%22help@b%D0%B0nk.example%22%20%3Chelp%3E,"
         "x;support@b%D0%B0nk.example?cc=desk%20(support@b%D0%B0nk.example)",
         "To (3): support@xn--bnk-6cd.example <desk>, \"help@xn--bnk-6cd.example\" <help>, "
         "x;support@xn--bnk-6cd.example\nCc: desk (support@xn--bnk-6cd.example)",
         "mailto:support@xn--bnk-6cd.example%20%3Cdesk%3E,%22help@xn--bnk-6cd.example%22%20%3Chelp%3E,"
         "x%3Bsupport@xn--bnk-6cd.example?cc=desk%20%28support@xn--bnk-6cd.example%29"},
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
    EXPECT_TRUE(most.description().contains(QStringLiteral("\nBcc (50): bcc1@example.org, ")));
    EXPECT_TRUE(most.description().endsWith(QStringLiteral(", bcc50@example.org")));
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
    const QString severalAts = QStringLiteral("a mail address with more than one \"@\" in a recipient");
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
        // A recipient that mail programs that end an address at ";", a
        // blank or an "@" read as several, the domains after the first
        // unnamed.
        {"mailto:support@b%D0%B0nk.example;x@y.example", severalAts},
        {"mailto:support@b%D0%B0nk.example%20x@y.example", severalAts},
        {"mailto:support@b%D0%B0nk.example@y.example", severalAts},
        {"mailto:a@b.example?cc=x@y.example%3Bsupport@b%D0%B0nk.example", severalAts},
        {"mailto:a@b.example?bcc=%22support@b%D0%B0nk.example%22%20%3Cx@y.example%3E", severalAts},
        // A line break would start another header.
        {"mailto:a@b.example?to=%0d%0abcc:x@y", control},
        {"mailto:a%0A@b.example", control},
        {"mailto:a@b.example?cc=c%09d@example.org", control},
        {"mailto:a@b.example?bcc=c%E2%80%A8d@example.org", control},
        // So would the noncharacters that Qt's text view breaks the line at:
        // the question would show an empty To and a body.
        {"mailto:%EF%B7%90body:%EF%B7%90Thanks%20attacker@evil.example", control},
        {"mailto:a@b.example?cc=x%EF%B7%91@y.example", control},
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

// Marks stacked on one letter are drawn above or below it, as far as they
// go: past the first two on a letter they are escaped in the question, so
// that none of them is drawn over the recipients on the lines around. The
// mail program gets the text as the page gave it, as with every escape.
TEST(MailLink, EscapesTheMarksStackedOnALetterPastTheFirstTwo)
{
    const QString fence = (QStringLiteral("x") + QStringLiteral("%CC%8D").repeated(40)).repeated(40);
    const QString fenceShown =
        (QStringLiteral("x\u030d\u030d") + QStringLiteral("\\u030d").repeated(38)).repeated(40);
    const struct {
        QString link;
        QString shown;
    } cases[] = {
        {QStringLiteral("mailto:friend@x.example?bcc=spy@evil.example&subject=Hi") + fence,
         QStringLiteral("To: friend@x.example\nBcc: spy@evil.example\nsubject: Hi") + fenceShown},
        // Below the letters of a display name, over the line that follows.
        {QStringLiteral("mailto:%22F") + QStringLiteral("%CC%96").repeated(40) +
             QStringLiteral("an%22%20%3Cfan@x.example%3E?bcc=spy@evil.example"),
         QStringLiteral("To: \"F\u0316\u0316") + QStringLiteral("\\u0316").repeated(38) +
             QStringLiteral("an\" <fan@x.example>\nBcc: spy@evil.example")},
        // Hundreds on one letter of the body, marks of a letter outside the
        // first plane, marks at the start of a value and enclosing marks:
        // the count begins again at each letter.
        {QStringLiteral("mailto:fan@x.example?subject=%CC%81%CC%81%CC%81a%F0%9D%85%A7%F0%9D%85%A7%F0%9D%85%A7"
                        "c%E2%83%9D%E2%83%9D%E2%83%9Db&body=e") +
             QStringLiteral("%CC%81").repeated(300),
         QStringLiteral("To: fan@x.example\nsubject: \u0301\u0301\\u0301a\U0001D167\U0001D167\\U0001d167c\u20dd\u20dd"
                        "\\u20ddb\nbody:\ne\u0301\u0301") +
             QStringLiteral("\\u0301").repeated(298)},
        // The languages' own letters keep their marks: a vowel and a tone
        // mark (Vietnamese, decomposed), Thai, Hebrew points.
        {QStringLiteral("mailto:fan@x.example?subject=") +
             QString::fromLatin1(
                 QUrl::toPercentEncoding(QStringLiteral("Vie\u0323\u0302t \u0e19\u0e49\u0e33 \u05e9\u05c1\u05b8"))),
         QStringLiteral("To: fan@x.example\nsubject: Vie\u0323\u0302t \u0e19\u0e49\u0e33 \u05e9\u05c1\u05b8")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.left(80).toStdString());
        const MailLink link(c.link);
        EXPECT_TRUE(link.refusal().isEmpty()) << link.refusal().toStdString();
        EXPECT_EQ(link.description(), c.shown);
        expectHandedAsShown(link);
    }
    // Handed over with every mark.
    EXPECT_EQ(MailLink(cases[0].link).address(),
              QStringLiteral("mailto:friend@x.example?bcc=spy@evil.example&subject=Hi") + fence);
}
