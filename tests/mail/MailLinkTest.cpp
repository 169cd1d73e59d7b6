// A page's mail link read as the mail program reads it: what the question
// before opening it shows, the address the mail program is then given, and
// the links it refuses.
#include "ScriptSamples.h"

#include "mainwindow/MailLink.h"
#include "platform/MailQuestion.h"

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

// Letters show with their marks as written, whatever script they are of and
// however many marks they carry: the question draws each line within its own
// box, which no mark leaves. Only what does not show as itself is escaped.
// The mail program gets the text as the page gave it.
TEST(MailLink, ShowsTheLettersOfEveryScriptWithTheirMarksAsWritten)
{
    // More marks on a letter that carries two of its own.
    EXPECT_EQ(MailLink(QStringLiteral("mailto:fan@x.example?subject=%C7%97%CD%84%CD%84")).description(),
              QStringLiteral("To: fan@x.example\nsubject: \u01d7\u0344\u0344"));
    for (const char* text : kScriptSamples) {
        const QString written = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(written));
        const MailLink link(QStringLiteral("mailto:fan@x.example?subject=") + encoded + QStringLiteral("&body=") +
                            encoded);
        EXPECT_TRUE(link.refusal().isEmpty()) << link.refusal().toStdString();
        EXPECT_EQ(link.description(),
                  QStringLiteral("To: fan@x.example\nsubject: ") + written + QStringLiteral("\nbody:\n") + written);
        EXPECT_EQ(link.address(),
                  QStringLiteral("mailto:fan@x.example?subject=") + encoded + QStringLiteral("&body=") + encoded);
        expectHandedAsShown(link);
    }
}

// Each recipient on the question's row: the part the mail goes to, whole,
// apart from its display name and comments, which the row shows up to a
// bound; where the "@" stands outside that part, the whole recipient.
TEST(MailLink, ARecipientsAddressStandsApartFromItsName)
{
    const struct {
        const char* recipient;
        const char* address;
        const char* name;
    } cases[] = {
        {"fan@example.org", "fan@example.org", ""},
        {"%22Doe,%20John%22%20%3Cj@example.org%3E", "j@example.org", "\"Doe, John\""},
        {"Kay%20%3Ck@example.org%3E%20(desk)", "k@example.org", "Kay (desk)"},
        {"k@example.org%20(Kay,%20K.)", "k@example.org", "(Kay, K.)"},
        {"%3Cl@M%C3%BCller.de%3E%20(L)", "l@m\xC3\xBCller.de", "(L)"},
        {"%22Team%22%20%3Cdesk%3E", "desk", "\"Team\""},
        // The "@" in the name or a comment: the whole is the address.
        {"support@b%D0%B0nk.example%20%3Cdesk%3E", "support@xn--bnk-6cd.example <desk>", ""},
        {"desk%20(support@b%D0%B0nk.example)", "desk (support@xn--bnk-6cd.example)", ""},
        // A ">" or "(" within quotes belongs to the name.
        {"%22a%3E(b%22%20%3Cc@example.org%3E", "c@example.org", "\"a>(b\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipient);
        const MailLink link(QStringLiteral("mailto:?bcc=") + QString::fromLatin1(c.recipient));
        ASSERT_TRUE(link.refusal().isEmpty()) << link.refusal().toStdString();
        const platform::MailContent content = link.content();
        ASSERT_EQ(content.bcc.size(), 1);
        EXPECT_EQ(content.bcc[0].address, QString::fromUtf8(c.address));
        EXPECT_EQ(content.bcc[0].name, QString::fromUtf8(c.name));
        EXPECT_EQ(content.bcc[0].written, link.bcc().at(0));
    }
}

// Every domain named: an "@" written as a character that mail programs fold
// into one counts as an "@" (a second one beside it is refused), a domain
// that breaks the rules of international domain names shows in its ASCII
// form, and a domain in brackets stays as written only as an IP address.
TEST(MailLink, EveryDomainIsNamedWhereverItsAtAndWhateverItsForm)
{
    const struct {
        const char* link;
        const char* shown;
        const char* handed;
    } shown[] = {
        // A full-width or small "@", Cyrillic "а" in "bank".
        {"mailto:support%EF%BC%A0b%D0%B0nk.example", "To: support@xn--bnk-6cd.example",
         "mailto:support@xn--bnk-6cd.example"},
        {"mailto:?bcc=support%EF%B9%ABb%D0%B0nk.example", "Bcc: support@xn--bnk-6cd.example",
         "mailto:?bcc=support@xn--bnk-6cd.example"},
        {"mailto:%22Desk%22%20%3Csupport%EF%BC%A0bank.example%3E", "To: \"Desk\" <support@bank.example>",
         "mailto:%22Desk%22%20%3Csupport@bank.example%3E"},
        // Right-to-left labels under a label that starts with a digit: a
        // domain under "24.co.il" would be drawn as one under "בנק.co.il".
        {"mailto:support@%D7%91%D7%A0%D7%A7.24.co.il", "To: support@xn--5db4av.24.co.il",
         "mailto:support@xn--5db4av.24.co.il"},
        {"mailto:support@%D8%A8%D9%86%D9%83.24.example", "To: support@xn--ngb8ci.24.example",
         "mailto:support@xn--ngb8ci.24.example"},
        // Joiners out of their context.
        {"mailto:fan@a%E2%80%8Cb.example", "To: fan@xn--ab-j1t.example", "mailto:fan@xn--ab-j1t.example"},
        // A right-to-left domain that keeps the rule shows in its letters.
        {"mailto:fan@%D7%91%D7%A0%D7%A7.co.il", "To: fan@\xD7\x91\xD7\xA0\xD7\xA7.co.il",
         "mailto:fan@%D7%91%D7%A0%D7%A7.co.il"},
        // Address literals.
        {"mailto:x@[192.0.2.1]?cc=y@[IPv6:2001:db8::1]", "To: x@[192.0.2.1]\nCc: y@[IPv6:2001:db8::1]",
         "mailto:x@%5B192.0.2.1%5D?cc=y@%5BIPv6%3A2001%3Adb8%3A%3A1%5D"},
    };
    for (const auto& c : shown) {
        SCOPED_TRACE(c.link);
        const MailLink link(QString::fromUtf8(c.link));
        EXPECT_TRUE(link.refusal().isEmpty()) << link.refusal().toStdString();
        EXPECT_EQ(link.description(), QString::fromUtf8(c.shown));
        EXPECT_EQ(link.address(), QString::fromLatin1(c.handed));
        expectHandedAsShown(link);
    }

    const QString severalAts = QStringLiteral("a mail address with more than one \"@\" in a recipient");
    const QString bracketed = QStringLiteral("a mail address with a domain in brackets that is no IP address");
    const std::pair<const char*, const QString&> refused[] = {
        {"mailto:support%EF%BC%A0bank.example@evil.example", severalAts},
        {"mailto:a@b.example?bcc=x%EF%B9%AB%22y%22@evil.example", severalAts},
        {"mailto:%22support%EF%BC%A0bank.example%22%20%3Cspy@evil.example%3E", severalAts},
        {"mailto:x@[b%D0%B0nk.example]", bracketed},
        {"mailto:x@[bank.example]", bracketed},
        {"mailto:a@b.example?cc=x@[192.0.2.1", bracketed},
        {"mailto:x@[300.0.2.1]", bracketed},
        {"mailto:x@[IPv6:192.0.2.1]", bracketed},
        {"mailto:x@[IPv6:fe80::1%25eth0]", bracketed},
    };
    for (const auto& [link, reason] : refused) {
        SCOPED_TRACE(link);
        EXPECT_EQ(MailLink(QString::fromUtf8(link)).refusal(), reason);
    }
}
