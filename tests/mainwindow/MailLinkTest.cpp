// A page's mail link read as the mail program reads it: what the question
// before opening it shows, and the links it refuses.
#include "mainwindow/MailLink.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

struct Described {
    const char* link;
    const char* shown;
};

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
         "e@example.org"},
        // The fields by the names the link gives, the body last with its
        // own lines; "+" is a plus sign.
        {"mailto:news@example.org?body=first%0D%0Asecond%0Athird&subject=1+1%20goals&In-Reply-To=%3Cid@example.org%3E",
         "To: news@example.org\nsubject: 1+1 goals\nIn-Reply-To: <id@example.org>\nbody:\nfirst\nsecond\nthird"},
        // A line break in a header would start another header: it shows as
        // an escape, on the header's own line. So do direction overrides
        // and zero widths anywhere.
        {"mailto:fan%E2%80%AEgro.elpmaxe@example.org?subject=hi%0ABcc:%20spy@example.org&body=a%E2%80%8Bb",
         "To: fan\\u202egro.elpmaxe@example.org\nsubject: hi\\u000aBcc: spy@example.org\nbody:\na\\u200bb"},
        // No recipient at all, a field without a value.
        {"mailto:?subject", "subject: "},
    };
    for (const Described& c : cases) {
        SCOPED_TRACE(c.link);
        const MailLink link(QString::fromUtf8(c.link));
        EXPECT_EQ(link.description(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(link.refusal().isEmpty()) << link.refusal().toStdString();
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
}
