/*
 * Runs the drawing of a view through one private routine, whichever surface it is aimed at. A
 * platform paint, a picture and a caller's graphics all end in draw, which settles the target
 * rectangle and then calls the hooks in a fixed order around the overridable drawing step.
 */
#include "toolkit/sizing/TAK_UI_View.h"

#include "platform/graphics/Graphics.h"

#include <QApplication>
#include <QPalette>

TAK_UI_View::TAK_UI_View(const QString& name)
    : TAK_UI_SizeManagedCanvas(name)
{
}

void TAK_UI_View::paintContent(platform::Graphics& g)
{
    draw(&g, nullptr);
}

void TAK_UI_View::drawIntoGraphicsRect(platform::Graphics* g, const TAK_UI_Rect::Ptr& rect)
{
    draw(g, rect);
}

void TAK_UI_View::drawIntoGraphics(platform::Graphics* g)
{
    draw(g, nullptr);
}

void TAK_UI_View::drawView(platform::Graphics&, TAK_UI_Rect&)
{
}

void TAK_UI_View::draw(platform::Graphics* g, TAK_UI_Rect::Ptr rect)
{
    if (!g)
        return;
    // The caller's rectangle wins, then boundsRect, then the whole surface, so a picture is not
    // filled edge to edge when boundsRect is set.
    TAK_UI_Rect::Ptr r = rect ? rect : boundsRect;
    if (!r)
        r = TAK_UI_Rect::make(0, 0, g->width(), g->height());
    if (willDrawView)
        willDrawView(*g, *r);
    drawView(*g, *r);
    if (didDrawView)
        didDrawView(*g, *r);
    if (paint)
        paint(*g);
}

platform::PicturePtr TAK_UI_View::getAsPicture(int32_t width, int32_t height, int32_t depth)
{
    platform::PicturePtr picture = platform::Picture::create(width, height, depth != 32);
    if (!picture)
        return nullptr;
    auto g = picture->graphics();
    const QColor fill = qApp ? QApplication::palette().color(QPalette::Window) : QColor(Qt::white);
    g->setForeColor(platform::Color::fromQColor(fill));
    g->fillRect(0, 0, picture->width(), picture->height());
    draw(g.get(), nullptr);
    return picture;
}

TAK_UI_Rect::Ptr TAK_UI_View::getViewRect() const
{
    // Positions share the parent's coordinate space: left 120 in a parent at 100 gives 20.
    const int parentLeft = parent() ? parent()->left() : 0;
    const int parentTop = parent() ? parent()->top() : 0;
    return TAK_UI_Rect::make(left() - parentLeft, top() - parentTop, width(), height());
}
