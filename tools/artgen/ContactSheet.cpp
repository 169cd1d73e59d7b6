/*
 * Lays the generated pictures out on one large sheet, each on a light and a dark checkerboard,
 * next to its twin file or an enlarged copy. writeContactSheet works in three passes: it loads and
 * measures the chosen pictures as cards, flows the cards into rows, and then draws them. The sheet
 * is created only after the second pass, because its height depends on the rows. Panel sizes come
 * from panelSize in both measuring and drawing, so the two agree.
 */
#include "ContactSheet.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace artgen {

namespace {

constexpr int kSheetWidth = 1800;
constexpr int kGap = 12;
constexpr int kStateGap = 4;
constexpr int kLabelHeight = 30;
constexpr int kMaxPanel = 420;

void checkerboard(QPainter& p, const QRect& rect, bool dark)
{
    const QColor a = dark ? QColor(0x2a, 0x2d, 0x33) : QColor(0xff, 0xff, 0xff);
    const QColor b = dark ? QColor(0x34, 0x38, 0x3f) : QColor(0xe4, 0xe4, 0xe4);
    p.save();
    // Squares are drawn whole in steps of 8, so the last ones can reach past the rectangle; the
    // clip cuts them off.
    p.setClipRect(rect);
    const int cell = 8;
    for (int y = rect.top(); y <= rect.bottom(); y += cell)
        for (int x = rect.left(); x <= rect.right(); x += cell)
            p.fillRect(QRect(x, y, cell, cell), (((x - rect.left()) / cell + (y - rect.top()) / cell) % 2) ? b : a);
    p.restore();
}

// The states of a strip one under the other, set apart by a small gap.
QSize panelSize(const QImage& image, int states)
{
    // The states must number at least 1. They share the strip's height equally: 60 pixels with 3
    // states give slices of 20, and a panel of 60 + 2 * 4 = 68.
    const int sliceH = image.height() / states;
    return { image.width(), sliceH * states + kStateGap * (states - 1) };
}

void drawPanel(QPainter& p, const QImage& image, int states, const QPoint& at, qreal zoom)
{
    const int sliceH = image.height() / states;
    p.save();
    // Smoothing is used only when shrinking. Enlarged pictures keep hard pixel edges, so single
    // pixels can be inspected.
    p.setRenderHint(QPainter::SmoothPixmapTransform, zoom < 1);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int s = 0; s < states; ++s) {
        // The gap between states is zoomed along with the slices, which keeps the drawn panel
        // equal to panelSize times the zoom.
        const QRectF target(at.x(), at.y() + (sliceH + kStateGap) * s * zoom, image.width() * zoom, sliceH * zoom);
        p.drawImage(target, image, QRectF(0, sliceH * s, image.width(), sliceH));
    }
    p.restore();
}

struct Card {
    // Points into the caller's list, which outlives the cards because they exist only during
    // writeContactSheet.
    const PictureDescription* picture;
    QImage normal;
    QImage twin;       // the twin file, or the normal file enlarged without smoothing
    bool hasTwin;
    qreal zoom;        // < 1 for pictures too large for the sheet
    QSize size;        // of the whole card
};

} // namespace

bool writeContactSheet(const DescriptionList& list, const QString& resourcesDir, const QString& outPath,
                       const QString& only, int magnify, QString& error)
{
    magnify = std::max(1, magnify);
    const QDir dir(resourcesDir);
    QVector<Card> cards;
    for (const PictureDescription& picture : list.pictures) {
        // The filter accepts either an exact group name or the beginning of a picture name; an
        // empty filter takes everything.
        if (!only.isEmpty() && groupName(picture.group) != only && !picture.name.startsWith(only))
            continue;
        Card card { &picture, QImage(dir.filePath(picture.fileName)), {}, picture.twin, 1, {} };
        if (card.normal.isNull()) {
            error = QStringLiteral("cannot read %1").arg(dir.filePath(picture.fileName));
            return false;
        }
        card.twin = picture.twin ? QImage(dir.filePath(picture.twinFileName()))
                                 : card.normal.scaled(card.normal.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (card.twin.isNull()) {
            error = QStringLiteral("cannot read %1").arg(dir.filePath(picture.twinFileName()));
            return false;
        }
        const QSize one = panelSize(card.normal, picture.states);
        const QSize two = panelSize(card.twin, picture.states);
        // Limits the longer side of the twin panel to 420 * magnify. With magnify 1, a twin of 840
        // gets zoom 0.5, while one of 300 stays at 1.
        card.zoom = std::min<qreal>(magnify, qreal(kMaxPanel * magnify) / std::max(two.width(), two.height()));
        // Four panels stand side by side, the normal picture twice and the twin twice, with a gap
        // before, between and after them: five in all.
        const int w = int((one.width() * 2 + two.width() * 2) * card.zoom) + kGap * 5;
        const int h = int(std::max(one.height(), two.height()) * card.zoom) + kLabelHeight + kGap * 2;
        card.size = QSize(std::max(w, 220), h);
        cards.append(card);
    }

    // Flow the cards left to right in rows.
    QVector<QPoint> positions;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const Card& card : cards) {
        // The second condition keeps a card wider than the sheet in the row it starts, where it
        // would otherwise leave an empty row behind.
        if (x + card.size.width() > kSheetWidth && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        positions.append(QPoint(x, y));
        x += card.size.width() + kGap;
        rowHeight = std::max(rowHeight, card.size.height());
    }
    QImage sheet(kSheetWidth, y + rowHeight + kGap, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xd6, 0xd6, 0xd6));
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const Card& card = cards[i];
        const QPoint at = positions[i];
        p.fillRect(QRect(at, card.size), QColor(0xc4, 0xc6, 0xca));
        p.setPen(Qt::black);
        p.drawText(QRect(at.x() + kGap, at.y() + 2, card.size.width() - kGap, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   card.picture->fileName);
        p.setPen(QColor(0x44, 0x44, 0x44));
        p.drawText(QRect(at.x() + kGap, at.y() + 15, card.size.width() - kGap, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1 x %2, %3 state%4%5")
                       .arg(card.normal.width())
                       .arg(card.normal.height())
                       .arg(card.picture->states)
                       .arg(card.picture->states == 1 ? QString() : QStringLiteral("s"))
                       .arg(card.hasTwin ? QStringLiteral(", twin") : QStringLiteral(", enlarged x2")));
        int px = at.x() + kGap;
        const int py = at.y() + kLabelHeight;
        // Each picture comes twice in a row, and the odd panels get the dark background.
        const QImage* images[] = { &card.normal, &card.normal, &card.twin, &card.twin };
        for (int panel = 0; panel < 4; ++panel) {
            const QImage& image = *images[panel];
            const QSize size = panelSize(image, card.picture->states);
            const QRect area(px - 3, py - 3, int(size.width() * card.zoom) + 6, int(size.height() * card.zoom) + 6);
            checkerboard(p, area, panel % 2 == 1);
            drawPanel(p, image, card.picture->states, QPoint(px, py), card.zoom);
            // The area already includes its border of 3 on either side, so taking off 6 moves on
            // by the panel's width and one gap.
            px += area.width() + kGap - 6;
        }
    }
    // Painting ends before saving, so the finished drawing is what gets written.
    p.end();
    if (!sheet.save(outPath, "PNG")) {
        error = QStringLiteral("cannot write %1").arg(outPath);
        return false;
    }
    return true;
}

} // namespace artgen
