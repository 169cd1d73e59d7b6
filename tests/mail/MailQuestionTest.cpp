// The question before a page's mail link as the user sees it: the real
// dialog, shown on the offscreen screen and drawn, for links a page author
// writes to shape it. Each line stays within its own box, the recipients
// stay in view, and the letters of every script show whole.
#include "ScriptSamples.h"

#include "mail/MailLink.h"
#include "mail/MailQuestionDialog.h"
#include "platform/text/UntrustedText.h"
#include "platform/windows/LineBoxText.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// The question for a link, shown and drawn as the program shows it.
class ShownQuestion {
public:
    explicit ShownQuestion(const QString& link)
    {
        const mail::MailLink mail(link);
        EXPECT_TRUE(mail.refusal().isEmpty()) << mail.refusal().toStdString();
        dialog = std::make_unique<mail::MailQuestionDialog>(mail.question(), mail.content());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    QImage image() const { return dialog->grab().toImage(); }

    // The texts of the link, in the order the form shows them.
    QList<platform::LineBoxText*> texts() const { return dialog->findChildren<platform::LineBoxText*>(); }

    template <typename Widget>
    Widget* named(const char* name) const
    {
        return dialog->findChild<Widget*>(QLatin1String(name));
    }

    // The part of the dialog the user sees of a widget within the scroll
    // areas.
    QRect visiblePart(const QWidget* widget) const
    {
        QRect visible = QRect(widget->mapTo(dialog.get(), QPoint(0, 0)), widget->size());
        for (const QWidget* above = widget->parentWidget(); above && above != dialog.get();
             above = above->parentWidget())
            visible &= QRect(above->mapTo(dialog.get(), QPoint(0, 0)), above->size());
        return visible & dialog->rect();
    }

    // Whether the whole of the widget is in view.
    bool inView(const QWidget* widget) const
    {
        return widget->isVisible() && visiblePart(widget).size() == widget->size();
    }

    std::unique_ptr<mail::MailQuestionDialog> dialog;
};

// The boxes of the text's lines in the dialog's coordinates.
std::vector<QRect> boxesInDialog(const platform::LineBoxText& text, const QWidget& dialog)
{
    std::vector<QRect> boxes;
    for (const QRect& box : text.lineBoxes())
        boxes.push_back(box.translated(text.mapTo(&dialog, QPoint(0, 0))));
    return boxes;
}

QString links(const char* start, const QString& repeated, int times, const char* end)
{
    return QString::fromLatin1(start) + repeated.repeated(times) + QString::fromLatin1(end);
}

} // namespace

// A text that stacks marks on its letters, in an address, a field or the
// body, draws nothing outside its own line's box: the dialog is the same
// pixel for pixel, but for that box, as with plain letters in their place.
TEST(MailQuestion, NothingALineDrawsReachesAnotherLine)
{
    // A letter with two marks of its own (Ǘ) and U+0344, which draws two;
    // marks below the letter; hundreds on one letter.
    const QString above = QStringLiteral("%C7%97%CD%84%CD%84");
    const QString below = QStringLiteral("F") + QStringLiteral("%CC%96").repeated(25);
    const QString hundreds = QStringLiteral("x") + QStringLiteral("%CC%81").repeated(300);
    const struct {
        QString hostile;
        QString plain; // the same with plain letters in place of the marked ones
    } cases[] = {
        {links("mailto:friend@x.example?bcc=", above, 12, "@evil.example"),
         links("mailto:friend@x.example?bcc=", QStringLiteral("U"), 12, "@evil.example")},
        {links("mailto:friend@x.example?bcc=spy@evil.example&subject=", above, 12, ""),
         links("mailto:friend@x.example?bcc=spy@evil.example&subject=", QStringLiteral("U"), 12, "")},
        {links("mailto:", below, 3, "@x.example?bcc=spy@evil.example&subject=Hi"),
         links("mailto:", QStringLiteral("F"), 3, "@x.example?bcc=spy@evil.example&subject=Hi")},
        {links("mailto:fan@x.example?bcc=spy@evil.example&body=first%0A", hundreds, 1, "%0Athird"),
         QStringLiteral("mailto:fan@x.example?bcc=spy@evil.example&body=first%0Ax%0Athird")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostile.left(120).toStdString());
        const ShownQuestion hostile(c.hostile);
        const ShownQuestion plain(c.plain);
        const QList<platform::LineBoxText*> hostileTexts = hostile.texts();
        const QList<platform::LineBoxText*> plainTexts = plain.texts();
        ASSERT_EQ(hostileTexts.size(), plainTexts.size());
        ASSERT_EQ(hostile.dialog->size(), plain.dialog->size());
        // The boxes of the lines that differ: the only place where the
        // pixels may.
        std::vector<QRect> differing;
        for (qsizetype i = 0; i < hostileTexts.size(); ++i) {
            const platform::LineBoxText& marked = *hostileTexts[i];
            const platform::LineBoxText& letters = *plainTexts[i];
            const std::vector<QRect> boxes = boxesInDialog(marked, *hostile.dialog);
            ASSERT_EQ(boxes, boxesInDialog(letters, *plain.dialog)) << marked.objectName().toStdString();
            if (marked.paragraphs() == letters.paragraphs())
                continue;
            ASSERT_EQ(marked.paragraphs().size(), letters.paragraphs().size());
            // Each paragraph here is one line.
            ASSERT_EQ(boxes.size(), std::size_t(marked.paragraphs().size()));
            for (qsizetype line = 0; line < marked.paragraphs().size(); ++line) {
                if (marked.paragraphs()[line] != letters.paragraphs()[line])
                    differing.push_back(boxes[std::size_t(line)]);
            }
        }
        ASSERT_FALSE(differing.empty());
        const QImage drawn = hostile.image();
        const QImage expected = plain.image();
        ASSERT_EQ(drawn.size(), expected.size());
        int outside = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) == expected.pixel(x, y))
                    continue;
                const bool within = std::any_of(differing.begin(), differing.end(),
                                                [&](const QRect& box) { return box.contains(x, y); });
                outside += within ? 0 : 1;
            }
        }
        EXPECT_EQ(outside, 0) << "pixels drawn outside the marked line's box";
    }
}

// The recipients first, in view: how many of each kind, whatever the page
// wrote, and each recipient's address whole, however long the fields after
// it; those the mail's readers do not see (Bcc, Cc) before the To rows, in
// view whatever the To list holds.
TEST(MailQuestion, TheRecipientsAreInViewWhateverThePageWrote)
{
    const QString friends = QStringLiteral("Friends%20and%20family%20").repeated(250);
    QStringList crowd;
    for (int i = 1; i <= 300; ++i)
        crowd << QStringLiteral("fan%1@example.org").arg(i);
    const struct {
        QString link;
        const char* summary;
        const char* hidden; // the Bcc and Cc rows, first
        bool everyAddressInView;
    } cases[] = {
        // A subject and a body as long as a link may hold after the
        // recipients.
        {QStringLiteral("mailto:friend@x.example?bcc=spy@evil.example&cc=watch@evil.example&subject=") + friends +
             QStringLiteral("&body=") + QStringLiteral("line%0A").repeated(2000),
         "Recipients: To 1, Cc 1, Bcc 1", "Bcc spy@evil.example Cc watch@evil.example", true},
        // More To rows than the form shows at once, the Bcc and the Cc named
        // last: their rows come first.
        {QStringLiteral("mailto:") + crowd.join(QLatin1Char(',')) +
             QStringLiteral("?cc=watch@evil.example&bcc=spy@evil.example"),
         "Recipients: To 300, Cc 1, Bcc 1", "Bcc spy@evil.example Cc watch@evil.example", false},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.left(120).toStdString());
        const ShownQuestion question(c.link);
        // The whole dialog within the screen, its buttons in it.
        EXPECT_LE(question.dialog->frameGeometry().height(), screen.height());
        const auto* summary = question.named<QLabel>("verevu_mail_summary");
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->text(), QString::fromLatin1(c.summary));
        EXPECT_TRUE(question.inView(summary));
        EXPECT_TRUE(question.inView(question.dialog->actionButton()));
        const QList<platform::LineBoxText*> addresses =
            question.dialog->findChildren<platform::LineBoxText*>(QStringLiteral("verevu_mail_address"));
        const QList<platform::LineBoxText*> kinds =
            question.dialog->findChildren<platform::LineBoxText*>(QStringLiteral("verevu_mail_kind"));
        ASSERT_EQ(kinds.size(), addresses.size());
        QStringList hidden;
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            if (kinds[i]->paragraphs() == QStringList {QStringLiteral("To")})
                continue;
            EXPECT_TRUE(question.inView(kinds[i]) && question.inView(addresses[i]));
            hidden += kinds[i]->paragraphs() + addresses[i]->paragraphs();
        }
        EXPECT_EQ(platform::withoutBidiControls(hidden.join(QLatin1Char(' '))), QString::fromLatin1(c.hidden));
        if (c.everyAddressInView) {
            for (const platform::LineBoxText* address : addresses)
                EXPECT_TRUE(question.inView(address)) << address->paragraphs().join(QLatin1Char(' ')).toStdString();
        }
    }

    // Return answers Cancel, the default: a key pressed for the page opens
    // nothing.
    const ShownQuestion question(cases[0].link);
    QTest::keyClick(question.dialog.get(), Qt::Key_Return);
    EXPECT_FALSE(question.dialog->isVisible());
    ASSERT_TRUE(question.dialog->clickedButton());
    EXPECT_EQ(question.dialog->clickedButton()->text(), QStringLiteral("Cancel"));
}

// Ordinary text in any script shows as written in a subject and a body,
// without escapes, the invisible characters of its spelling (joiners,
// variation selectors) included, and its letters with their marks lie within
// their lines' boxes: nothing of them is cut at a box's edge.
TEST(MailQuestion, TheLettersOfEveryScriptShowWhole)
{
    QList<const char*> samples(std::begin(kScriptSamples), std::end(kScriptSamples));
    samples.append(QList<const char*>(std::begin(kOrdinarySpellings), std::end(kOrdinarySpellings)));
    for (const char* text : samples) {
        SCOPED_TRACE(text);
        const QString written = QString::fromUtf8(text);
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(written));
        const ShownQuestion question(QStringLiteral("mailto:fan@x.example?subject=") + encoded +
                                     QStringLiteral("&body=") + encoded);
        auto* body = question.named<platform::LineBoxText>("verevu_mail_body");
        ASSERT_TRUE(body);
        EXPECT_EQ(body->paragraphs(), (QStringList {QStringLiteral("body:"), written}));
        auto* value = question.named<platform::LineBoxText>("verevu_mail_field_value");
        ASSERT_TRUE(value);
        EXPECT_EQ(value->paragraphs(), QStringList {written});
        const QImage drawn = value->grab().toImage();
        const QRgb background = drawn.pixel(drawn.width() - 1, 0);
        int ink = 0;
        for (const QRect& box : value->lineBoxes()) {
            for (int x = 0; x < drawn.width(); ++x) {
                EXPECT_EQ(drawn.pixel(x, box.top()), background) << "cut at the top, x " << x;
                EXPECT_EQ(drawn.pixel(x, box.bottom()), background) << "cut at the bottom, x " << x;
                for (int y = box.top(); y <= box.bottom(); ++y)
                    ink += drawn.pixel(x, y) != background ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0);
    }
}

// An address is drawn with its parts where they are written: every glyph of
// the part before the "@" left of the "@", every glyph of the domain right of
// it, whatever the direction of their letters. (Left to the bidi algorithm
// alone, a right-to-left local part draws "בנק@24.co.il" as "24@בנק.co.il",
// which reads as a mail to the domain "בנק.co.il".)
TEST(MailQuestion, NothingMovesTheAtOfAnAddress)
{
    const char* addresses[] = {
        "%D7%91%D7%A0%D7%A7@24.co.il",                 // Hebrew before a domain that starts with digits
        "%D8%A8%D9%86%D9%83@24.example",               // Arabic
        "%D7%91%D7%A0%D7%A7@192.0.2.example",          // Hebrew before a domain of digits
        "%D7%91%D7%A0%D7%A7.42@%D7%91%D7%A0%D7%A7.co.il", // right-to-left letters on both sides
        "42@x.example",
    };
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        const ShownQuestion question(QStringLiteral("mailto:") + QLatin1String(address));
        auto* line = question.named<platform::LineBoxText>("verevu_mail_address");
        ASSERT_TRUE(line);
        const QString paragraph = line->paragraphs().value(0);
        const mail::MailRecipient recipient =
            mail::MailLink(QStringLiteral("mailto:") + QLatin1String(address)).to().value(0);
        // The parts as the line holds them, marks of direction aside.
        const qsizetype local = paragraph.indexOf(recipient.localPart);
        const qsizetype domain = paragraph.lastIndexOf(recipient.domain);
        const qsizetype at = paragraph.indexOf(QLatin1Char('@'), local + recipient.localPart.size());
        ASSERT_TRUE(local >= 0 && at > local && domain > at) << paragraph.toStdString();
        const QRectF localBox = line->glyphBox(0, int(local), int(recipient.localPart.size()));
        const QRectF atBox = line->glyphBox(0, int(at), 1);
        const QRectF domainBox = line->glyphBox(0, int(domain), int(recipient.domain.size()));
        ASSERT_FALSE(localBox.isEmpty() || atBox.isEmpty() || domainBox.isEmpty());
        EXPECT_LT(localBox.right(), atBox.center().x());
        EXPECT_GT(domainBox.left(), atBox.center().x());
        EXPECT_LT(localBox.center().x(), domainBox.center().x());
    }
}

// Without a user, the question says in one line what its form shows: the
// message, then the form's text (its summary, each row in the form's order,
// the body's lines whole), then the buttons.
TEST(MailQuestion, ThePrintedQuestionIsTheFormsText)
{
    const QString longName = QStringLiteral("Fan%20").repeated(40);
    const QString link = QStringLiteral("mailto:fan@x.example,%22") + longName +
                         QStringLiteral("%22%20%3Cfriend@x.example%3E?subject=Goal%20%E2%9A%BD%EF%B8%8F&cc=") +
                         QStringLiteral("%D7%91%D7%A0%D7%A7@24.co.il&bcc=%3D%3Futf-8%3Fq%3FSp%3DC3%3DBD%3F%3D%20") +
                         QStringLiteral("%3Cspy@evil.example%3E&body=first%0Asecond%0A") + QString(5000, QLatin1Char('x'));
    const mail::MailLink mail(link);
    ASSERT_TRUE(mail.refusal().isEmpty()) << mail.refusal().toStdString();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(mail.ask(), platform::DialogButton::Cancel);
    const QString printed = QString::fromStdString(::testing::internal::GetCapturedStderr()).trimmed();

    // The form's text, line by line, as the real form shows it.
    const platform::MessageDialog asked = mail.question();
    const mail::MailQuestionDialog form(asked, mail.content());
    QStringList lines {form.findChild<QLabel*>(QStringLiteral("verevu_mail_summary"))->text()};
    for (const platform::LineBoxText* text : form.findChildren<platform::LineBoxText*>()) {
        const QString shown = platform::withoutBidiControls(text->paragraphs().join(QLatin1Char('\n')));
        const QString kind = text->objectName();
        if (kind == QLatin1String("verevu_mail_kind") || kind == QLatin1String("verevu_mail_field_name"))
            lines.append(shown + QStringLiteral(": "));
        else if (kind == QLatin1String("verevu_mail_address") || kind == QLatin1String("verevu_mail_field_value"))
            lines.last() += shown;
        else
            lines.append(shown);
    }
    EXPECT_EQ(lines.join(QLatin1Char('\n')), mail.description());
    EXPECT_EQ(lines.size(), 7) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[6].endsWith(QString(5000, QLatin1Char('x'))));
    EXPECT_EQ(lines[1], QStringLiteral("Bcc: spy@evil.example"));
    EXPECT_EQ(lines[4], QStringLiteral("To: friend@x.example"));
    EXPECT_EQ(printed, QStringLiteral("dialog: Open this address with your mail program? | ") +
                           platform::printableText(lines.join(QLatin1Char('\n')), 1 << 20) +
                           QStringLiteral(" | Open | Cancel"));
}
