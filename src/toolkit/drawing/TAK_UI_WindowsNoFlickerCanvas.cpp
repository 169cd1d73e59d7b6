/*
 * Passes the platform's open and paint events on to overridable handlers, which raise the matching
 * slot. A subclass thus adds its steps in Event_open or Event_paint, while the paint log line is
 * written before either runs.
 */
#include "toolkit/drawing/TAK_UI_WindowsNoFlickerCanvas.h"

#include "platform/graphics/Graphics.h"
#include "platform/system/Diagnostics.h"

TAK_UI_WindowsNoFlickerCanvas::TAK_UI_WindowsNoFlickerCanvas(const QString& name)
    : platform::Canvas(name)
{
}

void TAK_UI_WindowsNoFlickerCanvas::Event_Open()
{
    Event_open();
}

void TAK_UI_WindowsNoFlickerCanvas::Event_Paint(platform::Graphics& g)
{
    if (platform::isLogging()) {
        platform::log(name() + QStringLiteral(": paint WINNOFC start: ") + QString::number(g.width()) +
                      QLatin1Char(',') + QString::number(g.height()));
    }
    Event_paint(g);
}

void TAK_UI_WindowsNoFlickerCanvas::Event_open()
{
    // Calling an empty std::function throws, so an unassigned slot is skipped.
    if (open)
        open();
}

void TAK_UI_WindowsNoFlickerCanvas::Event_paint(platform::Graphics& g)
{
    if (paint)
        paint(g);
}

void TAK_UI_WindowsNoFlickerCanvas::Refresh(bool eraseBackground)
{
    refresh(eraseBackground);
}

platform::PicturePtr TAK_UI_WindowsNoFlickerCanvas::getBackgroundOfObject(const platform::Control* child) const
{
    if (!child)
        return nullptr;
    // The picture has the child's current size; a later resize is not followed.
    return platform::Picture::create(child->width(), child->height(), false);
}
