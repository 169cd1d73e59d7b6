// Recipes of the two-state bar backgrounds: the window's toolbars, the
// bottom bar, the calendar's command bar and the options page's group box.
// Row 1 is the active look, row 2 the inactive one.

#include "Recipes.h"
#include "Shapes.h"

namespace artgen {
namespace {

// bar: a vertical gradient between two optional 1-pixel rules. "hidden"
// rows at the top are cut off by the bar that shows the picture; the
// gradient starts below them so that what shows is the whole design.
void bar(QPainter& p, const DrawContext& c)
{
    const Recipe& r = c.recipe();
    const bool active = c.state == 1;
    const QString prefix = active ? QString() : QStringLiteral("inactive-");
    const qreal w = c.width();
    const qreal h = c.height();
    const qreal hidden = r.number(QStringLiteral("hidden"), 0);

    const QColor top = r.colour(prefix + QStringLiteral("top"), r.colour(QStringLiteral("top"), Qt::white));
    const QColor bottom = r.colour(prefix + QStringLiteral("bottom"), r.colour(QStringLiteral("bottom"), Qt::lightGray));
    const QColor ruleTop = r.colour(prefix + QStringLiteral("rule-top"), QColor(Qt::transparent));
    const QColor ruleBottom = r.colour(prefix + QStringLiteral("rule-bottom"), QColor(Qt::transparent));
    const int sheen = int(r.number(QStringLiteral("sheen"), 0));

    // the hidden rows continue the top colour upwards
    p.fillRect(QRectF(0, 0, w, hidden), top);
    p.fillRect(QRectF(0, hidden, w, h - hidden), verticalGradient(hidden, h, top, bottom));
    qreal y = hidden;
    if (ruleTop.alpha() > 0) {
        p.fillRect(QRectF(0, y, w, 1), ruleTop);
        ++y;
    }
    // a light line under the top edge
    p.fillRect(QRectF(0, y, w, 1), QColor(255, 255, 255, active ? 170 : 120));
    if (sheen > 0) {
        const qreal mid = hidden + (h - hidden) / 2;
        p.fillRect(QRectF(0, y + 1, w, mid - y - 1),
                   verticalGradient(y + 1, mid, QColor(255, 255, 255, sheen), QColor(255, 255, 255, 0)));
    }
    if (ruleBottom.alpha() > 0)
        p.fillRect(QRectF(0, h - 1, w, 1), ruleBottom);
}

// group-box: a softly recessed rounded panel, drawn as nine slices.
void groupBox(QPainter& p, const DrawContext& c)
{
    const bool active = c.state == 1;
    const qreal radius = c.recipe().number(QStringLiteral("radius"), 6);
    const QRectF box(0.5, 0.5, c.width() - 1, c.height() - 2);
    const QPainterPath outer = roundedRectPath(box, radius);
    const QPainterPath inner = roundedRectPath(box.adjusted(1, 1, -1, -1), radius - 1);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, active ? 170 : 110));
    p.drawPath(outer.translated(0, 1).subtracted(outer));
    p.setBrush(verticalGradient(box.top(), box.bottom(), QColor(0, 0, 0, active ? 62 : 34), QColor(0, 0, 0, active ? 38 : 22)));
    p.drawPath(outer.subtracted(inner));
    p.setBrush(QColor(0, 0, 0, active ? 16 : 9));
    p.drawPath(inner);
    p.setBrush(verticalGradient(box.top() + 1, box.top() + 4, QColor(0, 0, 0, active ? 22 : 12), QColor(0, 0, 0, 0)));
    p.drawPath(inner.subtracted(inner.translated(0, 3)));
    p.restore();
}

} // namespace

void registerBarRecipes(QMap<QString, RecipeFunction>& registry)
{
    registry.insert(QStringLiteral("bar"), &bar);
    registry.insert(QStringLiteral("group-box"), &groupBox);
}

} // namespace artgen
