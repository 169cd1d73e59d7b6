/*
 * Paints three 666 by 560 window pages with QPainter, out of picture files fetched by name, and
 * saves them as PNG, either one file a page or side by side on one sheet. writeMockup() hands the
 * same Pictures cache to the three page functions, so a picture used on several pages is loaded
 * once and a failed load is remembered. A page function calls frame() first, because that covers
 * the whole page with the background and both bars, and then paints its own content from back to
 * front. The helpers cut one state out of a picture strip, drop the columns a plain button lacks
 * and stretch the rest as nine pieces.
 */
#include "Mockup.h"

#include <QDir>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// Loads pictures on first use and keeps them by file name, relative to the folder given to the
// constructor. A file that cannot be read is cached as a null image, so it is tried once and
// listed once.
class Pictures {
public:
    explicit Pictures(const QString& folder) : m_dir(folder) { }
    const QImage& operator()(const QString& file)
    {
        auto it = m_cache.find(file);
        if (it == m_cache.end()) {
            QImage image(m_dir.filePath(file));
            if (image.isNull())
                m_missing.append(file);
            // The premultiplied format is the one the canvases use, so drawing needs no further
            // pixel conversion. Converting a null image gives a null image again, which is what
            // marks the name as already tried.
            it = m_cache.insert(file, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        return it.value();
    }
    // Holds the names asked for so far that failed to load, in order of first request, so it is
    // complete only after the pages have been painted.
    QStringList missing() const { return m_missing; }

private:
    QDir m_dir;
    QHash<QString, QImage> m_cache;
    QStringList m_missing;
};

// Cuts one state out of a strip whose states are stacked from top to bottom at equal height.
// States count from 1: in a strip 176 high with 8 states a row is 22 high, and state 5 starts at
// 22 * 4 = 88.
QImage slice(const QImage& strip, int states, int state)
{
    const int h = strip.height() / states;
    return strip.copy(0, h * (state - 1), strip.width(), h);
}

// Left cap, centre and right cap of one row of a button strip (no menu part).
QImage plainButtonRow(const QImage& row, int lc, int rc, int lcm, int rcm)
{
    // The columns run lc, centre, rc, lcm, rcm. With kToolbar's 5, 5, 16, 16 and a row 60 wide,
    // the centre is 60 - 42 = 18 and the result is 28 wide, with the right cap read from column 60
    // - 32 - 5 = 23.
    const int cw = row.width() - lc - rc - lcm - rcm;
    QImage out(lc + cw + rc, row.height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the parts drawn next are blended over them, so the
    // image has to be cleared first.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(0, 0, row, 0, 0, lc + cw, row.height());
    p.drawImage(lc + cw, 0, row, row.width() - lcm - rcm - rc, 0, rc, row.height());
    return out;
}

// The toolkit's nine-slice drawing in "both ways" mode, negative caps crop.
void nineSlice(QPainter& p, const QImage& image, const QRectF& rect, int top, int left, int right, int bottom)
{
    // Only the top value can crop: a negative left, right or bottom simply becomes 0. With top =
    // -17 the source rows are split at 0, 17, H while the target's top band gets height 0, so the
    // first 17 rows are not drawn and the row after them lands on the rectangle's upper edge.
    const int cropTop = top < 0 ? -top : 0;
    top = std::max(0, top);
    left = std::max(0, left);
    right = std::max(0, right);
    bottom = std::max(0, bottom);
    const int W = image.width(), H = image.height();
    // The four edges on both axes bound the three columns and rows. The corners keep their size,
    // the edge pieces stretch one way and the centre both ways. A 140 wide target with caps of 6
    // gets columns of 6, 128 and 6.
    const qreal xs[] = { rect.x(), rect.x() + left, rect.x() + rect.width() - right, rect.right() };
    const qreal ys[] = { rect.y(), rect.y() + top, rect.y() + rect.height() - bottom, rect.bottom() };
    const int sx[] = { 0, left, W - right, W };
    const int sy[] = { 0, top + cropTop, H - bottom, H };
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const QRectF target(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            const QRectF source(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            // Pieces without area are skipped, which is how caps of 0 work. It also covers a
            // target narrower than its caps: at width 10 with caps of 6 the centre would be -2
            // wide, so only the two caps are drawn, overlapping by 2.
            if (target.width() > 0 && target.height() > 0 && source.width() > 0 && source.height() > 0)
                p.drawImage(target, image, source);
        }
    p.restore();
}

// Describes how to cut a button strip: lc and rc are the widths of the end caps, lcm and rcm the
// columns at the right that plainButtonRow() drops, top and bottom the rows that keep their
// height. With widthOnly the button stretches sideways only.
struct Strip {
    QString file;
    int lc, rc, lcm, rcm, top, bottom;
    bool widthOnly;
};

// Draws a button from a strip of eight states, with state running from 1 to 8. The extra columns
// are removed before the stretching, so the caps given to nineSlice() refer to the shortened row.
void drawStripButton(QPainter& p, Pictures& pics, const Strip& s, int state, const QRectF& rect)
{
    const QImage row = plainButtonRow(slice(pics(s.file), 8, state), s.lc, s.rc, s.lcm, s.rcm);
    QRectF target = rect;
    if (s.widthOnly) {
        target.setHeight(row.height());
        // The row keeps its own height and is centred on the rectangle. Truncation goes towards
        // zero, so a row 24 high in a rectangle of 21 gives -1.5, hence -1, and starts one pixel
        // above it.
        target.moveTop(rect.y() + std::trunc((rect.height() - row.height()) / 2));
    }
    nineSlice(p, row, target, s.top, s.lc, s.rc, s.bottom);
}

// Draws one line of text centred vertically on the point. With left alignment the point is the
// left edge of the text, with right alignment the right edge, otherwise its middle. The font and
// pen stay set on the painter afterwards, so later code must not count on earlier values.
void text(QPainter& p, const QPointF& at, const QString& s, int size, const QColor& colour, int alignment,
          bool bold = false, bool shadow = false)
{
    QFont font = p.font();
    font.setPixelSize(size);
    font.setBold(bold);
    p.setFont(font);
    const QRectF box(at.x() - 400, at.y() - 200, 800, 400);
    QRectF r = box;
    if (alignment & Qt::AlignLeft)
        r = QRectF(at.x(), at.y() - 200, 800, 400);
    if (alignment & Qt::AlignRight)
        r = QRectF(at.x() - 800, at.y() - 200, 800, 400);
    // Only the horizontal part of the alignment is used; a vertical flag from the caller has no
    // effect.
    const int flags = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    // The shadow goes first, two pixels lower, so that the text itself covers it where they
    // overlap.
    if (shadow) {
        p.setPen(QColor(0, 0, 0, 200));
        p.drawText(r.translated(0, 2), flags, s);
    }
    p.setPen(colour);
    p.drawText(r, flags, s);
}

// Centres a picture on a point. The pixel size is divided by scale, so a double-size picture 44 by
// 60 with scale 2 covers 22 by 30.
void icon(QPainter& p, const QImage& image, const QPointF& centre, qreal scale = 1)
{
    const QSizeF size = QSizeF(image.size()) / scale;
    p.drawImage(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()), image);
}

// Stands in for a flag with three upright bands. The effect picture goes on top and reaches one
// pixel past each side: a 30 by 20 flag has bands 10 wide under an effect of 32 by 22.
void fakeFlag(QPainter& p, Pictures& pics, const QRectF& r, const QColor& a, const QColor& b, const QColor& c)
{
    p.fillRect(QRectF(r.x(), r.y(), r.width() / 3, r.height()), a);
    p.fillRect(QRectF(r.x() + r.width() / 3, r.y(), r.width() / 3, r.height()), b);
    p.fillRect(QRectF(r.x() + 2 * r.width() / 3, r.y(), r.width() - 2 * r.width() / 3, r.height()), c);
    p.drawImage(r.adjusted(-1, -1, 1, 1), pics(QStringLiteral("flag_effect_sx.png")));
}

// Fills the view with the desktop picture without distorting it. alignV chooses the part that
// stays visible: 0 the middle, 2 the bottom, other values the top.
void backdrop(QPainter& p, Pictures& pics, const QRectF& view, int alignV)
{
    const QImage& b = pics(QStringLiteral("Default_desktop_off.jpg"));
    // The larger ratio makes the picture cover the view both ways, and the clip cuts the surplus.
    // A picture of 1300 by 1000 in a 650 by 404 view gives max(0.5, 0.404) = 0.5, so it is drawn
    // 650 by 500 and loses 96 rows.
    const qreal k = std::max(view.width() / b.width(), view.height() / b.height());
    const QSizeF size(b.width() * k, b.height() * k);
    const qreal x = view.x() + (view.width() - size.width()) / 2;
    const qreal y = alignV == 0 ? view.y() + (view.height() - size.height()) / 2
                                : alignV == 2 ? view.bottom() - size.height() : view.y();
    p.save();
    p.setClipRect(view);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(QPointF(x, y), size), b);
    p.restore();
}

// Adds the border and the inner shadows of a scrolling view, so it has to come after the view's
// content.
void scrollShadows(QPainter& p, Pictures& pics, const QRectF& view)
{
    const QImage& up = pics(QStringLiteral("shadow_bg_up_80.png"));
    const QImage& down = pics(QStringLiteral("shadow_bg_down_80.png"));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(view.adjusted(0, 0, -1, -1));
    // The shadow is drawn at half the picture's height. The 20 columns at either end are left out,
    // so that only the middle part is stretched over the width.
    p.drawImage(QRectF(view.x(), view.y(), view.width(), up.height() / 2), up, QRectF(20, 0, up.width() - 40, up.height()));
    p.drawImage(QRectF(view.x(), view.bottom() - down.height() / 2, view.width(), down.height() / 2), down,
                QRectF(20, 0, down.width() - 40, down.height()));
}

void scrollBar(QPainter& p, const QRectF& r)
{
    p.fillRect(r, QColor(0xee, 0xee, 0xee));
    p.fillRect(QRectF(r.x() + 4, r.y() + 6, r.width() - 8, r.height() / 3), QColor(0xb8, 0xb8, 0xb8));
}

// The values follow the order of Strip's fields: lc, rc, lcm, rcm, top, bottom. kSwitch has no
// columns to drop, so plainButtonRow() keeps its full row.
const Strip kToolbar { QStringLiteral("ToolbarButton_bg_Leopard.png"), 5, 5, 16, 16, 6, 6, false };
const Strip kRound { QStringLiteral("Button_bg_RoundTextured.png"), 6, 6, 22, 22, 6, 6, false };
const Strip kLabel { QStringLiteral("Button_bg_Label.png"), 11, 11, 20, 20, 8, 8, false };
const Strip kSwitch { QStringLiteral("Button_bg_Switch.png"), 17, 17, 0, 0, 9, 9, true };

// Paints what the pages share. The page name must match a panel name below, or no toolbar button
// shows as chosen.
void frame(QPainter& p, Pictures& pics, const QString& page)
{
    // This opaque fill covers the whole page. The images made for single pages are not cleared
    // beforehand and rely on it.
    p.fillRect(QRect(0, 0, 666, 560), QColor(214, 214, 214));
    // top toolbar: the first 17 rows of the picture are cut off
    nineSlice(p, slice(pics(QStringLiteral("bg_window_topbar_maverick.png")), 2, 1), QRectF(0, 0, 666, 55), -17, 0, 0, 0);
    // One toolbar button: its left edge and width, the icon's file name without ending, the
    // caption and the page it stands for. An empty panel matches no page.
    struct Item {
        int x, w;
        QString icon, caption, panel;
    };
    const Item items[] = {
        { 4, 67, QStringLiteral("button_update"), QString(), QString() },
        { 88, 118, QStringLiteral("button_calendar"), QStringLiteral("Calendar"), QStringLiteral("calendar") },
        { 212, 118, QStringLiteral("button_groupsstage"), QStringLiteral("Groups"), QStringLiteral("groups") },
        { 336, 118, QStringLiteral("button_secondstage"), QStringLiteral("Final stage"), QStringLiteral("stage2") },
        { 460, 118, QStringLiteral("button_matchdetail"), QStringLiteral("Match"), QStringLiteral("matchdetail") },
        { 595, 67, QStringLiteral("button_options"), QStringLiteral("Options"), QStringLiteral("options") },
    };
    for (const Item& item : items) {
        const bool on = item.panel == page;
        // Row 5 of the strip is the chosen look and row 1 the normal one; the icon changes along
        // with it, for example from button_calendar.png to button_calendar_on.png.
        drawStripButton(p, pics, kToolbar, on ? 5 : 1, QRectF(item.x, 0, item.w, 50));
        const QImage& image = pics(item.icon + (on ? QStringLiteral("_on") : QString()) + QStringLiteral(".png"));
        icon(p, image, QPointF(item.x + item.w / 2.0, 2 + 16));
        text(p, QPointF(item.x + item.w / 2.0, 42), item.caption, 11, Qt::black, Qt::AlignHCenter);
    }
    const QImage sep = slice(pics(QStringLiteral("ToolbarSeparator_bg_Leopard.png")), 2, 1);
    // Centres the separator in a slot 11 by 48. The integer division keeps it on whole pixels: one
    // that is 1 wide lands at 71 + 5 = 76.
    for (int x : { 71, 584 })
        p.drawImage(QPointF(x + (11 - sep.width()) / 2, 4 + (48 - sep.height()) / 2), sep);

    // bottom bar
    nineSlice(p, slice(pics(QStringLiteral("bg_window_bottombar_snowleopard.png")), 2, 1), QRectF(0, 509, 666, 51), 2, 0, 0, 2);
    icon(p, pics(QStringLiteral("ios_version.png")), QPointF(9 + 48, 519 + 16));
    // This text goes in front of the network's name, giving share_fb.png on the match page and
    // page_fb.png on the others.
    const QString suffix = page == QStringLiteral("matchdetail") ? QStringLiteral("share_") : QStringLiteral("page_");
    const int xs[] = { 220, 299, 378 };
    const char* nets[] = { "fb", "gp", "tw" };
    for (int i = 0; i < 3; ++i)
        icon(p, pics(suffix + QLatin1String(nets[i]) + QStringLiteral(".png")), QPointF(xs[i] + 32, 524 + 12));
}

void calendarPage(QPainter& p, Pictures& pics)
{
    frame(p, pics, QStringLiteral("calendar"));
    nineSlice(p, slice(pics(QStringLiteral("bg_leopard_commandbar_dark.png")), 2, 1), QRectF(0, 55, 666, 50), 0, 30, 0, 1);
    drawStripButton(p, pics, kRound, 5, QRectF(17, 68, 140, 25));
    drawStripButton(p, pics, kRound, 1, QRectF(174, 68, 140, 25));
    text(p, QPointF(17 + 70 - 2, 68 + 13), QStringLiteral("Matches by date"), 11, Qt::black, Qt::AlignHCenter);
    text(p, QPointF(174 + 70 - 2, 68 + 13), QStringLiteral("Matches by stage"), 11, Qt::black, Qt::AlignHCenter);
    // search field with text: plain left cap, centre, right cap with the clear mark
    const QImage& field = pics(QStringLiteral("SearchField_bg.png"));
    const QRectF f(480, 69, 170, 22);
    const int P = field.width();
    p.drawImage(QRectF(f.x(), f.y(), 24, 22), field, QRectF(0, 0, 24, 22));
    // Columns 24 to 47 and the last 20 of the picture are passed over. For a field picture 200
    // wide, the centre comes from columns 48 to 159 and the right cap from 160 to 179. On the page
    // the parts are 24, 126 and 20 wide, together the field's 170.
    p.drawImage(QRectF(f.x() + 24, f.y(), f.width() - 44, 22), field, QRectF(48, 0, P - 88, 22));
    p.drawImage(QRectF(f.right() - 20, f.y(), 20, 22), field, QRectF(P - 40, 0, 20, 22));
    p.fillRect(QRectF(f.x() + 24, f.y() + 4, f.width() - 44, 16), Qt::white);
    text(p, QPointF(f.x() + 26, f.y() + 11.5), QStringLiteral("Bra"), 12, Qt::black, Qt::AlignLeft);

    const QRectF view(0, 105, 650, 404);
    backdrop(p, pics, view, 1);
    p.save();
    p.setClipRect(view);
    // The next free line of the list. Both lambdas below paint at y and then move it on, a header
    // by 24 and a row by 85, so they must be called in the order shown on the page. Two headers
    // and four rows take 388 of the view's 404 pixels.
    qreal y = view.y();
    auto header = [&](const QString& title, const QColor& colour) {
        p.fillRect(QRectF(0, y, 650, 24), colour);
        text(p, QPointF(65 + 292, y + 12), title, 13, Qt::white, Qt::AlignHCenter, true, true);
        // The effect lies over both the colour and the title, so it is drawn after them.
        p.drawImage(QRectF(0, y, 650, 24), pics(QStringLiteral("groupinfo_effect_1.png")));
        y += 24;
    };
    // Counts the matches across the date headers; each row takes the next number.
    int number = 1;
    // Paints one match: the stage box at the left, the venue on top, then flags, names and scores
    // around the centre line cx. An empty score string selects the picture of the unlit box and
    // leaves it blank.
    auto row = [&](const QString& a, const QString& b, const QString& r1, const QString& r2, bool alternate, const QColor& stage) {
        const QRectF r(0, y, 650, 85);
        p.fillRect(r, alternate ? QColor(24, 24, 24, 127) : QColor(4, 4, 4, 140));
        const QRectF box(0, y, 65, 85);
        p.fillRect(box, stage);
        text(p, QPointF(32, y + 10), QString::number(number++), 12, Qt::white, Qt::AlignHCenter, false, true);
        text(p, QPointF(32, y + 42), QStringLiteral("A"), 24, Qt::white, Qt::AlignHCenter, false, true);
        text(p, QPointF(32, y + 73), QStringLiteral("17:00"), 11, Qt::white, Qt::AlignHCenter, false, true);
        p.drawImage(box, pics(QStringLiteral("groupinfo_effect_2.png")));
        // cx is 65 + 279.5 = 344.5. The two teams are centred at half and one and a half times
        // that, 172.25 and 516.75.
        const qreal cx = 65 + 0.43 * 650, cy = y + 42.5;
        text(p, QPointF(cx - 8, y + 13), QStringLiteral("Sao Paulo"), 11, Qt::white, Qt::AlignRight, false, true);
        text(p, QPointF(cx, y + 13), QStringLiteral("::"), 11, Qt::white, Qt::AlignHCenter, false, true);
        text(p, QPointF(cx + 8, y + 13), QStringLiteral("Arena de Sao Paulo"), 11, Qt::white, Qt::AlignLeft, false, true);
        fakeFlag(p, pics, QRectF(cx / 2 - 15, cy - 11 - 10, 30, 20), QColor(0x00, 0x9b, 0x3a), QColor(0xfe, 0xdf, 0x00), QColor(0x00, 0x27, 0x76));
        fakeFlag(p, pics, QRectF(1.5 * cx - 15, cy - 11 - 10, 30, 20), QColor(0xff, 0xff, 0xff), QColor(0xd5, 0x2b, 0x1e), QColor(0x17, 0x17, 0x96));
        text(p, QPointF(cx / 2, cy + 9), a, 16, Qt::white, Qt::AlignHCenter, false, true);
        text(p, QPointF(1.5 * cx, cy + 9), b, 16, Qt::white, Qt::AlignHCenter, false, true);
        const QImage& on = pics(QStringLiteral("score_box_on.png"));
        const QImage& off = pics(QStringLiteral("score_box_off.png"));
        // Both pictures are placed by the size of the lit box, so the unlit one must have the same
        // size to line up. A gap of 8 on either side of cx leaves room for the dash.
        p.drawImage(QPointF(cx - 8 - on.width(), cy - on.height() / 2), r1.isEmpty() ? off : on);
        p.drawImage(QPointF(cx + 8, cy - on.height() / 2), r2.isEmpty() ? off : on);
        text(p, QPointF(cx, cy), QStringLiteral("-"), 12, Qt::white, Qt::AlignHCenter, false, true);
        text(p, QPointF(cx - 8 - on.width() / 2.0, cy - 1), r1, 16, Qt::black, Qt::AlignHCenter, true);
        text(p, QPointF(cx + 8 + on.width() / 2.0, cy - 1), r2, 16, Qt::black, Qt::AlignHCenter, true);
        p.fillRect(QRectF(0, y + 84, 650, 1), Qt::white);
        y += 85;
    };
    const QColor groupA(0x2f, 0x8f, 0x4e);
    header(QStringLiteral("Thursday, 12 June 2014"), QColor(0x2c, 0x6f, 0xc4));
    row(QStringLiteral("Zodada"), QStringLiteral("Croatia"), QStringLiteral("3"), QStringLiteral("1"), false, groupA);
    header(QStringLiteral("Friday, 13 June 2014"), QColor(0x2c, 0x6f, 0xc4));
    row(QStringLiteral("Mexico"), QStringLiteral("Cameroon"), QStringLiteral("1"), QStringLiteral("0"), false, groupA);
    row(QStringLiteral("Spain"), QStringLiteral("Netherlands"), QString(), QString(), true, QColor(0xc2, 0x3b, 0x3b));
    row(QStringLiteral("Chile"), QStringLiteral("Australia"), QString(), QString(), false, QColor(0xc2, 0x3b, 0x3b));
    // Ends the clipping to the list, so that the border and the scroll bar, which lies right of
    // the view, can be drawn.
    p.restore();
    scrollShadows(p, pics, view);
    scrollBar(p, QRectF(650, 105, 16, 404));
}

void detailPage(QPainter& p, Pictures& pics)
{
    frame(p, pics, QStringLiteral("matchdetail"));
    const QRectF head(0, 55, 666, 142);
    // The backdrop spans from the top bar to the bottom bar, 55 to 509, so one picture runs behind
    // both the translucent head and the event list.
    backdrop(p, pics, QRectF(0, 55, 666, 454), 2);
    p.fillRect(head, QColor(8, 8, 8, 150));
    p.fillRect(QRectF(0, 55, 666, 35), QColor(0x2f, 0x8f, 0x4e));
    text(p, QPointF(333, 55 + 17), QStringLiteral("Match 1 :: Group A :: Sao Paulo"), 13, Qt::white, Qt::AlignHCenter, false, true);
    p.drawImage(QRectF(0, 55, 666, 35), pics(QStringLiteral("groupinfo_effect_1.png")));
    fakeFlag(p, pics, QRectF(150, 110, 45, 30), QColor(0x00, 0x9b, 0x3a), QColor(0xfe, 0xdf, 0x00), QColor(0x00, 0x27, 0x76));
    fakeFlag(p, pics, QRectF(471, 110, 45, 30), QColor(0xff, 0xff, 0xff), QColor(0xd5, 0x2b, 0x1e), QColor(0x17, 0x17, 0x96));
    text(p, QPointF(172, 160), QStringLiteral("Zodada"), 18, Qt::white, Qt::AlignHCenter, false, true);
    text(p, QPointF(494, 160), QStringLiteral("Croatia"), 18, Qt::white, Qt::AlignHCenter, false, true);
    // This picture has double resolution, hence the scale of 2 passed to icon().
    const QImage& on2 = pics(QStringLiteral("score_box_on@2x.png"));
    icon(p, on2, QPointF(333 - 30, 128), 2);
    icon(p, on2, QPointF(333 + 30, 128), 2);
    text(p, QPointF(333 - 30, 127), QStringLiteral("3"), 16, Qt::black, Qt::AlignHCenter, true);
    text(p, QPointF(333 + 30, 127), QStringLiteral("1"), 16, Qt::black, Qt::AlignHCenter, true);

    // The strip of controls fills 197 to 230, exactly between the head (55 + 142) and the list.
    nineSlice(p, slice(pics(QStringLiteral("bg_window_topbar_snowleopard.png")), 2, 1), QRectF(0, 197, 666, 33), 0, 0, 0, 0);
    const char* sounds[] = { "anthem1", "anthem2", "crow", "hands", "airhorn", "goal" };
    for (int i = 0; i < 6; ++i)
        icon(p, pics(QStringLiteral("audio_effects_icons_%1%2.png").arg(QLatin1String(sounds[i]), i == 3 ? QStringLiteral("_on") : QString())),
             QPointF(2 + 26 * i + 13, 201 + 13));
    const char* panes[] = { "Scorers", "Events", "Statistics", "Line-ups" };
    const int paneX[] = { 160, 247, 334, 421 };
    for (int i = 0; i < 4; ++i) {
        // The second label is drawn as chosen, in keeping with the list of events below.
        drawStripButton(p, pics, kLabel, i == 1 ? 5 : 1, QRectF(paneX[i], 203, 83, 21));
        text(p, QPointF(paneX[i] + 41.5, 203 + 10.5), QLatin1String(panes[i]), 10, Qt::black, Qt::AlignHCenter);
    }
    icon(p, pics(QStringLiteral("icon_16_arrow_first.png")), QPointF(506 + 14, 201 + 13));
    icon(p, pics(QStringLiteral("icon_16_arrow_prev.png")), QPointF(534 + 14, 201 + 13));
    text(p, QPointF(562 + 21, 201 + 12), QStringLiteral("1"), 12, Qt::black, Qt::AlignHCenter);
    const QImage ind = pics(QStringLiteral("MenuIndicator_downArrow.png"));
    // Takes rows 20 to 29 of the indicator picture and puts them in the lower right corner of a 46
    // by 26 field, 5 pixels from its right edge and 3 from its bottom.
    p.drawImage(QPointF(562 + 46 - ind.width() - 3 - 2, 201 + 26 - 10 - 3), ind, QRectF(0, 20, ind.width(), 10));
    icon(p, pics(QStringLiteral("icon_16_arrow_next.png")), QPointF(608 + 14, 201 + 13));
    icon(p, pics(QStringLiteral("icon_16_arrow_last.png")), QPointF(636 + 14, 201 + 13));

    const QRectF view(0, 230, 650, 279);
    p.save();
    p.setClipRect(view);
    qreal y = view.y();
    const char* events[][3] = { { "0'", "Kick-off", "" }, { "11'", "Own goal", "GA" }, { "29'", "Neymar", "GS" },
                                { "71'", "Neymar (penalty)", "GP" }, { "90+1'", "Oscar", "GS" } };
    for (int i = 0; i < 5; ++i) {
        p.fillRect(QRectF(0, y, 650, 48), i % 2 ? QColor(24, 24, 24, 127) : QColor(4, 4, 4, 140));
        text(p, QPointF(20, y + 24), QLatin1String(events[i][0]), 14, Qt::white, Qt::AlignLeft, true, true);
        text(p, QPointF(90, y + 24), QLatin1String(events[i][1]), 14, Qt::white, Qt::AlignLeft, false, true);
        // The mark depends on the position in the table, not on the text: entries 1, 3 and 4 get
        // it. Reordering the events therefore moves it to other lines.
        if (i > 0 && i != 2) {
            const QImage& mark = pics(QStringLiteral("icon_event_detail_S.png"));
            p.drawImage(QPointF(650 - 16 - mark.width(), y + 24 - mark.height() / 2), mark);
        }
        p.fillRect(QRectF(0, y + 47, 650, 1), QColor(255, 255, 255, 60));
        y += 48;
    }
    const QImage& ball = pics(QStringLiteral("soccer_ball.png"));
    // Drawn after the rows so that it lies over them, and still inside the clip of the list.
    p.drawImage(QPointF(560 - ball.width() / 2, 236), ball);
    p.restore();
    scrollShadows(p, pics, view);
    scrollBar(p, QRectF(650, 230, 16, 279));
}

void optionsPage(QPainter& p, Pictures& pics)
{
    frame(p, pics, QStringLiteral("options"));
    nineSlice(p, slice(pics(QStringLiteral("bg_groupbox_darker_25.png")), 2, 1), QRectF(16, 72, 632, 380), 8, 8, 8, 8);
    const char* labels[] = { "Language:", "Update results on start:", "Restore last screen:", "Timezone conversion:", "Proxy server:" };
    const int labelY[] = { 89, 138, 192, 246, 307 };
    for (int i = 0; i < 5; ++i)
        text(p, QPointF(327, labelY[i] + 9), QLatin1String(labels[i]), 13, Qt::black, Qt::AlignRight, true);
    drawStripButton(p, pics, kRound, 1, QRectF(333, 84, 260, 26));
    text(p, QPointF(333 + 130, 84 + 13), QStringLiteral("English"), 12, Qt::black, Qt::AlignHCenter);
    const QImage ind = pics(QStringLiteral("MenuIndicator_DoubleArrow.png"));
    // Uses the first ten rows of the picture. Adding 0.6 before truncating rounds a half up: here
    // 8.6 gives 8, so it starts at 92, while a button 27 high would give 9.1 and thus 9.
    p.drawImage(QPointF(333 + 260 - ind.width() - 4, 84 + std::trunc((26 - 10) / 2.0 + 0.6)), ind, QRectF(0, 0, ind.width(), 10));
    icon(p, pics(QStringLiteral("icon_add_squared.png")), QPointF(603 + 12, 84 + 13));
    const int switchY[] = { 137, 191, 245, 306 };
    for (int i = 0; i < 4; ++i) {
        // The four switches show rows 5, 8, 5 and 1 of the strip. kSwitch keeps the picture's own
        // height, so the 21 given here only sets the line it is centred on.
        drawStripButton(p, pics, kSwitch, i == 3 ? 1 : (i == 1 ? 8 : 5), QRectF(333, switchY[i], 40, 21));
        text(p, QPointF(333, switchY[i] + 33), QStringLiteral("A short description of the option."), 10, QColor(0x33, 0x33, 0x33), Qt::AlignLeft);
    }
    for (int y : { 330, 356, 384 }) {
        p.fillRect(QRectF(406, y, 221, 21), QColor(0xf4, 0xf4, 0xf4));
        p.setPen(QColor(0xb0, 0xb0, 0xb0));
        // With antialiasing on, the half-pixel shift puts the one-pixel outline on whole pixels.
        // It covers columns 406 to 626, the same 221 as the fill.
        p.drawRect(QRectF(406.5, y + 0.5, 220, 20));
    }
    drawStripButton(p, pics, kRound, 4, QRectF(222, 419, 220, 26));
    text(p, QPointF(222 + 110, 419 + 14), QStringLiteral("Reset all data..."), 11, Qt::black, Qt::AlignHCenter);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRectF(222, 420, 220, 26), Qt::AlignCenter, QString());
    icon(p, pics(QStringLiteral("morvel_logo_e.png")), QPointF(311 + 21, 459 + 21));
    text(p, QPointF(156 + 150, 459 + 21), QStringLiteral("Made by Morvel"), 11, Qt::black, Qt::AlignRight);
    text(p, QPointF(353 + 5, 459 + 21), QStringLiteral("Morvel Web Solutions"), 11, Qt::black, Qt::AlignLeft);
}

} // namespace

// Paints the pages in the order of the table below, which also gives their numbers. Without "%1"
// in outPath they share one sheet, and magnify is not used.
bool writeMockup(const QString& resourcesDir, const QString& outPath, int magnify, QString& error)
{
    // Zero or a negative factor counts as 1, meaning no enlargement.
    magnify = std::max(1, magnify);
    Pictures pics(resourcesDir);
    void (*pages[])(QPainter&, Pictures&) = { &calendarPage, &detailPage, &optionsPage };
    if (outPath.contains(QStringLiteral("%1"))) {
        // one file per page, named by replacing %1 with the page's number
        for (int i = 0; i < 3; ++i) {
            QImage page(666, 560, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&page);
            p.setRenderHint(QPainter::Antialiasing, true);
            pages[i](p, pics);
            // The painter must let go of the image before it is replaced by the enlarged copy and
            // saved.
            p.end();
            if (magnify > 1)
                page = page.scaled(page.size() * magnify, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            // With a path such as page_%1.png the files are page_1.png to page_3.png. A failure
            // stops the loop, and pages saved before it stay on disk.
            if (!page.save(outPath.arg(i + 1), "PNG")) {
                error = QStringLiteral("cannot write %1").arg(outPath.arg(i + 1));
                return false;
            }
        }
        return true;
    }
    const int gap = 16;
    // Three pages and four gaps make 1998 + 64 = 2062 by 592 pixels. The fill gives the gaps their
    // colour.
    QImage sheet(666 * 3 + gap * 4, 560 + gap * 2, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x50, 0x55, 0x5c));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (int i = 0; i < 3; ++i) {
        // Saving the painter for each page undoes the shift, the clip, and the font and pen that
        // text() leaves behind. The pages start at 16, 698 and 1380, and the clip keeps their
        // drawing out of the gaps.
        p.save();
        p.translate(gap + i * (666 + gap), gap);
        p.setClipRect(QRect(0, 0, 666, 560));
        pages[i](p, pics);
        p.restore();
    }
    p.end();
    // Checked only now because pictures are loaded while painting, so the message can name every
    // one that failed. It comes before the save, so no sheet is written in that case.
    if (!pics.missing().isEmpty()) {
        error = QStringLiteral("missing pictures: ") + pics.missing().join(QStringLiteral(", "));
        return false;
    }
    if (!sheet.save(outPath, "PNG")) {
        error = QStringLiteral("cannot write %1").arg(outPath);
        return false;
    }
    return true;
}

} // namespace artgen
