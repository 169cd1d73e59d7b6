// The captions of the group headers drawn with the real fonts: in every
// language, at the narrowest table of each width class (where a column is
// the narrowest for its text size), every caption's ink stays within its
// column, a pixel clear of each edge, so that no two captions touch; and a
// caption too wide for its column takes its header to a smaller size. Built
// twice: at the standard density and with QT_SCALE_FACTOR=2.
#include "localization/LanguageDataTable.h"
#include "localization/Localization.h"
#include "platform/graphics/Graphics.h"
#include "views/groups/GroupStatisticColumns.h"
#include "views/groups/GroupTableColumns.h"
#include "views/groups/GroupsSectionHeaderCell.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <iterator>
#include <sstream>

namespace {

// The group table at the window's smallest width (630, less its scroll
// bar), and the narrowest tables of the medium and large classes.
constexpr int kNarrowestTables[] = {614, 750, 1151};
constexpr int kHeaderHeight = 24;

// A window's painting that shows one text alone (its shadow included): the
// header measures all its texts and places them as ever.
class OneTextGraphics : public platform::PainterGraphics {
public:
    OneTextGraphics(QPainter* painter, int width, int height, QString shown)
        : PainterGraphics(painter, width, height)
        , m_shown(std::move(shown))
    {
    }

    void drawString(const QString& text, int x, int y) override
    {
        if (text == m_shown)
            PainterGraphics::drawString(text, x, y);
    }

private:
    QString m_shown;
};

// The header drawn at the screen's density, showing the one text.
QImage drawn(GroupsSectionHeaderCell& header, int width, const QString& shown)
{
    const qreal density = qGuiApp->devicePixelRatio();
    QImage image(int(width * density), int(kHeaderHeight * density), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(density);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        OneTextGraphics g(&painter, width, kHeaderHeight, shown);
        header.drawIntoGraphicsRect(&g, TAK_UI_Rect::make(0, 0, width, kHeaderHeight));
    }
    return image;
}

// The logical x range of the ink of the header's caption k: where the header
// showing it differs from the header showing none of its texts.
struct Ink {
    double left = -1, right = -1;
};

Ink inkOfCaption(GroupsSectionHeaderCell& header, int k, int width)
{
    const QImage shown = drawn(header, width, header.*kGroupStatisticColumns[k].caption);
    const QImage bare = drawn(header, width, QString());
    const qreal density = qGuiApp->devicePixelRatio();
    Ink ink;
    for (int x = 0; x < shown.width(); ++x) {
        for (int y = 0; y < shown.height(); ++y) {
            if (shown.pixel(x, y) != bare.pixel(x, y)) {
                if (ink.left < 0)
                    ink.left = x / density;
                ink.right = (x + 1) / density;
                break;
            }
        }
    }
    return ink;
}

// Whether the ink stands within column k, a pixel clear of each edge.
bool standsClear(const Ink& ink, const GroupTableColumns& columns, int k)
{
    const double left = columns.figures.x + k * columns.figureWidth;
    return ink.left >= std::floor(left + 1) && ink.right <= std::ceil(left + columns.figureWidth - 1);
}

} // namespace

TEST(GroupHeaderCaptions, EveryCaptionStaysWithinItsColumnInEveryLanguage)
{
    Localization languages;
    languages.defaultLanguageID = QStringLiteral("en");
    languages.setLocalizationData();
    std::ostringstream misfits;
    int measured = 0;
    for (const auto& [code, entry] : *languages.LanguageDataDict) {
        ASSERT_EQ(languages.loadLocalizationData(code, {}), code);
        GroupsSectionHeaderCell header;
        for (const GroupStatisticColumn& column : kGroupStatisticColumns)
            header.*column.caption = languages.getLocalizedString(QStringLiteral("kGroupsView") + column.key);
        for (const int width : kNarrowestTables) {
            const GroupTableColumns columns(TAK_UI_Rect(0, 0, width, kHeaderHeight));
            for (int k = 0; k < kGroupStatisticColumnCount; ++k) {
                const QString& caption = header.*kGroupStatisticColumns[k].caption;
                const Ink ink = inkOfCaption(header, k, width);
                ASSERT_GE(ink.left, 0) << code.toStdString() << " " << caption.toStdString() << " not drawn";
                ++measured;
                if (!standsClear(ink, columns, k))
                    misfits << "\n  " << code.toStdString() << " at " << width << ": \"" << caption.toStdString()
                            << "\" drawn over " << ink.left << "-" << ink.right << ", its column "
                            << columns.figures.x + k * columns.figureWidth << "-"
                            << columns.figures.x + (k + 1) * columns.figureWidth;
            }
        }
    }
    EXPECT_EQ(measured, languages.LanguageDataDict->count() * int(std::size(kNarrowestTables)) *
                            kGroupStatisticColumnCount);
    EXPECT_TRUE(misfits.str().empty()) << "captions that leave their column:" << misfits.str();
}

// A caption too wide for its column at the width class's size (a longer word
// than any language has, or a wider font than the program's) is drawn
// smaller, and so are the other captions of its header.
TEST(GroupHeaderCaptions, ACaptionTooWideForItsColumnTakesItsHeaderToASmallerSize)
{
    const int width = kNarrowestTables[0];
    const GroupTableColumns columns(TAK_UI_Rect(0, 0, width, kHeaderHeight));
    GroupsSectionHeaderCell header;
    for (const GroupStatisticColumn& column : kGroupStatisticColumns)
        header.*column.caption = QString::fromLatin1(column.key);
    const Ink usualFirst = inkOfCaption(header, 0, width);

    const int last = kGroupStatisticColumnCount - 1;
    header.*kGroupStatisticColumns[last].caption = QStringLiteral("Punktzahl");
    const Ink wide = inkOfCaption(header, last, width);
    ASSERT_GE(wide.left, 0);
    EXPECT_TRUE(standsClear(wide, columns, last)) << "drawn over " << wide.left << "-" << wide.right;
    const Ink smallerFirst = inkOfCaption(header, 0, width);
    EXPECT_LT(smallerFirst.right - smallerFirst.left, usualFirst.right - usualFirst.left);
}
