#pragma once

#include "platform/graphics/Graphics.h"

namespace platform {

// The graphics context a control offers outside painting: it measures text
// with the real fonts exactly as a paint would, keeps its settings between
// uses, reports the size it is given (the control's) and draws nothing.
class MeasuringGraphics : public Graphics {
public:
    explicit MeasuringGraphics(int width = 0, int height = 0)
        : m_width(width)
        , m_height(height)
    {
    }

    void setSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void drawString(const QString&, int, int) override {}
    void fillRect(int, int, int, int) override {}
    void drawRect(int, int, int, int) override {}
    void drawLine(int, int, int, int) override {}
    void fillRoundRect(int, int, int, int, int, int) override {}
    void fillOval(int, int, int, int) override {}
    void drawPicture(const Picture*, int, int, int, int, int, int, int, int) override {}
    std::unique_ptr<Graphics> clip(int x, int y, int width, int height) override;

private:
    int m_width;
    int m_height;
};

} // namespace platform
