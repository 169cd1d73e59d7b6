// The texts of the main window in every language, measured with the real
// fonts at the default window width: every caption fits its control, and a
// right-to-left language mirrors nothing the form places.
#include "MainWindowFixture.h"

#include "localization/LanguageDataTable.h"
#include "platform/windows/StandardControls.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <sstream>

using namespace mainwindowtest;

namespace {

class MainWindowCaptions : public MainWindowFixture {
protected:
    // The window at its default size, each page shown once so that every
    // bar has laid out its items.
    void startLaidOut()
    {
        start();
        waitUntilIdle();
        for (const char* page : {"matchdetail", "groups", "stage2", "options", "calendar"}) {
            window().switchPanel(QString::fromLatin1(page));
            waitUntilIdle();
        }
    }

    std::vector<QString> languageCodes()
    {
        std::vector<QString> codes;
        for (const auto& item : window().Option_LanguageMenu().popupMenu->children()) {
            if (!item->isSeparator())
                codes.push_back(item->tag.toString());
        }
        return codes;
    }
};

// The width a button needs for its caption: its content as the button
// measures it to size itself and, beside a centred caption, room for the
// menu indicator on both sides.
int neededWidth(TAK_UI_BaseButton& button)
{
    int need = button.getWidthByContent();
    if (button.menuType == 1 && button.menuIndicatorType != 4) {
        const int indicator = MenuIndicator_downArrow() ? MenuIndicator_downArrow()->width() : 0;
        need += 2 * (indicator + 5) - button.resizeByContentExtraWidth;
    }
    return need;
}

// Columns of a grabbed label that hold text: pixels far from the background.
struct TextColumns {
    int left = -1, right = -1;
};

TextColumns textColumns(const QImage& image, int top, int bottom)
{
    const QColor background = image.pixelColor(image.width() - 1, image.height() - 1);
    TextColumns columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = top; y < bottom; ++y) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                    std::abs(c.blue() - background.blue()) > 150) {
                if (columns.left < 0)
                    columns.left = x;
                columns.right = x;
                break;
            }
        }
    }
    return columns;
}

// The bands of rows that hold text (the lines of a wrapped label).
std::vector<std::pair<int, int>> textLines(const QImage& image)
{
    const QColor background = image.pixelColor(image.width() - 1, image.height() - 1);
    std::vector<std::pair<int, int>> lines;
    int start = -1;
    for (int y = 0; y <= image.height(); ++y) {
        bool ink = false;
        for (int x = 0; y < image.height() && x < image.width() && !ink; ++x) {
            const QColor c = image.pixelColor(x, y);
            ink = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                      std::abs(c.blue() - background.blue()) > 150;
        }
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            lines.emplace_back(start, y);
            start = -1;
        }
    }
    return lines;
}

} // namespace

TEST_F(MainWindowCaptions, EveryCaptionFitsItsControlInEveryLanguage)
{
    startLaidOut();
    Window7& w = window();
    ASSERT_EQ(w.width(), 640);
    const auto codes = languageCodes();
    ASSERT_EQ(int(codes.size()), app->LanguageDataDict->count());

    std::ostringstream misfits;
    int measured = 0;
    const auto report = [&](const QString& code, const platform::Control& control, const QString& text, int need,
                            int have, const char* what) {
        misfits << "\n  " << code.toStdString() << "  " << control.name().toStdString() << "  \""
                << text.toStdString() << "\"  needs " << need << " " << what << ", has " << have;
    };

    for (const QString& code : codes) {
        w.setLanguage(code);
        for (platform::Control* control : w.controls()) {
            if (auto* button = dynamic_cast<TAK_UI_BaseButton*>(control)) {
                std::vector<QString> captions {button->caption()};
                // The results button shows the failure in words for a while.
                if (button == &w.ToolbarButton_UpdateResults())
                    captions = {app->getLocalizedString(QStringLiteral("kOnlineUpdateError"))};
                const QString shown = button->caption();
                for (const QString& caption : captions) {
                    if (caption.isEmpty())
                        continue;
                    button->setCaption(caption);
                    ++measured;
                    if (neededWidth(*button) > button->width())
                        report(code, *button, caption, neededWidth(*button), button->width(), "wide");
                    if (button->getHeightByContent() > button->height())
                        report(code, *button, caption, button->getHeightByContent(), button->height(), "high");
                }
                button->setCaption(shown);
            } else if (auto* label = dynamic_cast<platform::Label*>(control)) {
                if (label->text().isEmpty() || !label->peer())
                    continue;
                ++measured;
                const QFontMetrics metrics(label->peer()->font());
                if (label->multiline()) {
                    const QRect used = metrics.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap,
                                                            label->text());
                    if (used.height() > label->height())
                        report(code, *label, label->text(), used.height(), label->height(), "high");
                    if (used.width() > label->width())
                        report(code, *label, label->text(), used.width(), label->width(), "wide");
                } else if (metrics.horizontalAdvance(label->text()) > label->width()) {
                    report(code, *label, label->text(), metrics.horizontalAdvance(label->text()), label->width(),
                           "wide");
                }
            }
        }
    }
    EXPECT_GT(measured, int(codes.size()) * 20);
    EXPECT_TRUE(misfits.str().empty()) << "captions that do not fit:" << misfits.str();
}

TEST_F(MainWindowCaptions, InArabicTheOptionLabelsStayBesideTheirSwitches)
{
    startLaidOut();
    Window7& w = window();
    w.setLanguage(QStringLiteral("ar"));
    w.switchPanel(QStringLiteral("options"));
    waitUntilIdle();
    grabContent(QStringLiteral("mainwindow-options-ar"));

    // The bold labels are right-aligned, their text ending at their right
    // edge next to the switches, and shorter than the label.
    for (platform::Label* label : {&w.Option_LanguageLabel(), &w.Option_UpdateOnStartLabel(),
                                   &w.Option_RestoreLastScreenLabel(), &w.Option_TimezoneConversionLabel()}) {
        ASSERT_TRUE(label->text().isRightToLeft()) << label->name().toStdString();
        const QImage image = label->peer()->grab().toImage();
        const TextColumns columns = textColumns(image, 0, image.height());
        ASSERT_GE(columns.left, 0) << label->name().toStdString();
        EXPECT_GE(columns.right, image.width() - 4) << label->name().toStdString();
        EXPECT_GT(columns.left, 20) << label->name().toStdString();
    }
    // The descriptions are left-aligned: every line starts at the left edge.
    for (platform::Label* label : {&w.Option_UpdateOnStartDescriptionLabel(),
                                   &w.Option_RestoreLastScreenDescriptionLabel(),
                                   &w.Option_TimezoneConversionDescriptionLabel()}) {
        ASSERT_TRUE(label->text().isRightToLeft()) << label->name().toStdString();
        const QImage image = label->peer()->grab().toImage();
        const auto lines = textLines(image);
        ASSERT_FALSE(lines.empty()) << label->name().toStdString();
        int shortest = image.width();
        for (const auto& [top, bottom] : lines) {
            const TextColumns columns = textColumns(image, top, bottom);
            EXPECT_LE(columns.left, 3) << label->name().toStdString();
            shortest = std::min(shortest, columns.right);
        }
        EXPECT_LT(shortest, image.width() - 20) << label->name().toStdString() << ": a line shorter than the label";
    }
}

// A caption of a right-to-left language reads from the right and ends at the
// left: the reset button's "..." stands left of its words, where its reader
// finishes, not in front of them.
TEST_F(MainWindowCaptions, RightToLeftCaptionsEndAtTheLeft)
{
    startLaidOut();
    Window7& w = window();
    w.switchPanel(QStringLiteral("options"));
    TAK_UI_Button& button = w.Option_ResetAllDataButton();
    for (const char* code : {"ar", "fa", "he"}) {
        SCOPED_TRACE(code);
        w.setLanguage(QString::fromLatin1(code));
        waitUntilIdle();
        const QString caption = button.caption();
        ASSERT_TRUE(caption.isRightToLeft());
        ASSERT_TRUE(caption.endsWith(QStringLiteral("...")));
        const QImage shown = button.peer()->grab().toImage();
        button.setCaption(QString());
        const QImage bare = button.peer()->grab().toImage();
        button.setCaption(caption);
        grabContent(QStringLiteral("mainwindow-options-reset-%1").arg(QLatin1String(code)));

        // The caption's ink: where the button with its caption differs from the bare one.
        const auto ink = [&](int x, int y) {
            const QColor a = shown.pixelColor(x, y), b = bare.pixelColor(x, y);
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 90;
        };
        const auto inkRows = [&](int x) {
            std::pair<int, int> rows {-1, -1};
            for (int y = 0; y < shown.height(); ++y) {
                if (ink(x, y)) {
                    if (rows.first < 0)
                        rows.first = y;
                    rows.second = y;
                }
            }
            return rows;
        };
        // The leftmost mark of the caption: its first columns with ink, up to a column without.
        int left = 0;
        while (left < shown.width() && inkRows(left).first < 0)
            ++left;
        ASSERT_LT(left, shown.width()) << "no caption drawn";
        int right = left, top = shown.height(), bottom = -1;
        for (; right < shown.width() && inkRows(right).first >= 0; ++right) {
            top = std::min(top, inkRows(right).first);
            bottom = std::max(bottom, inkRows(right).second);
        }
        // A dot of the "...", not a letter.
        EXPECT_LE(right - left, 3) << "the leftmost mark is " << right - left << " pixels wide";
        EXPECT_LE(bottom - top + 1, 3) << "the leftmost mark is " << bottom - top + 1 << " pixels high";
    }
}
