#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/TextCache.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;
class QImage;
class QRect;
class QRectF;
class QColor;
class QSize;

namespace platform {

class Picture;

// A drawing surface: a widget being painted, a picture, or (in tests) a
// recording of the calls. Coordinates are whole pixels of the surface.
class Graphics {
public:
    virtual ~Graphics() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    Color foreColor() const { return m_foreColor; }
    virtual void setForeColor(const Color& color) { m_foreColor = color; }

    // Text: the font is the application font unless a name is given; sizes
    // are pixel sizes (0: the default size).
    const QString& textFont() const { return m_fontName; }
    virtual void setTextFont(const QString& name) { m_fontName = name; }
    int textSize() const { return m_textSize; }
    virtual void setTextSize(int pixels) { m_textSize = pixels; }
    bool bold() const { return m_bold; }
    virtual void setBold(bool bold) { m_bold = bold; }
    bool italic() const { return m_italic; }
    virtual void setItalic(bool italic) { m_italic = italic; }
    bool underline() const { return m_underline; }
    virtual void setUnderline(bool underline) { m_underline = underline; }

    // Measures of the current font, the same whether the surface paints or
    // only measures (a recording for tests sets its own).
    virtual int textHeight() const;
    virtual int textAscent() const;
    virtual double stringWidth(const QString& text) const;
    // The height of the text when lines wrap at wrapWidth (at word breaks,
    // and at line feeds): one text height per line, at least one line.
    int stringHeight(const QString& text, double wrapWidth) const;
    // Draws the text with its first baseline at (x, y); every line after a
    // line feed starts one text height lower at the same x.
    virtual void drawString(const QString& text, int x, int y) = 0;

    int penWidth() const { return m_penWidth; }
    virtual void setPenWidth(int width) { m_penWidth = width; }
    int penHeight() const { return m_penHeight; }
    virtual void setPenHeight(int height) { m_penHeight = height; }

    virtual void fillRect(int x, int y, int width, int height) = 0;
    virtual void drawRect(int x, int y, int width, int height) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) = 0;
    virtual void fillOval(int x, int y, int width, int height) = 0;
    // Draws the source area of the picture scaled into the destination,
    // honouring its alpha channel or mask. A null picture draws nothing.
    virtual void drawPicture(const Picture* picture, int x, int y, int width, int height, int sourceX, int sourceY,
                             int sourceWidth, int sourceHeight) = 0;
    void drawPicture(const Picture* picture, int x, int y);

    // A surface for the area (x, y, width, height) of this one: its origin is
    // the area's top-left and nothing is drawn outside the area.
    virtual std::unique_ptr<Graphics> clip(int x, int y, int width, int height) = 0;

protected:
    // The current font with its measures and the texts it shaped.
    const TextCache::Font& cachedFont() const;
    void copyStateTo(Graphics& other) const;

    Color m_foreColor;
    QString m_fontName;
    int m_textSize { 0 };
    bool m_bold { false };
    bool m_italic { false };
    bool m_underline { false };
    int m_penWidth { 1 };
    int m_penHeight { 1 };
};

// Drawing through a QPainter, on a widget or an image.
class PainterGraphics : public Graphics {
public:
    // Paints on the device (the painter is made and owned here).
    explicit PainterGraphics(QPaintDevice* device);
    // Paints through an existing painter on an area of the given size.
    PainterGraphics(QPainter* painter, int width, int height);
    ~PainterGraphics() override;

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void drawString(const QString& text, int x, int y) override;
    void fillRect(int x, int y, int width, int height) override;
    void drawRect(int x, int y, int width, int height) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) override;
    void fillOval(int x, int y, int width, int height) override;
    void drawPicture(const Picture* picture, int x, int y, int width, int height, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight) override;
    std::unique_ptr<Graphics> clip(int x, int y, int width, int height) override;

    QPainter* painter() const { return m_painter; }

private:
    bool drawNearestSize(const Picture& picture, int x, int y, int width, int height, const QRect& source,
                         const QSize& deviceSize, qreal ratio);
    bool stretchOnce(const Picture& picture, int x, int y, int width, int height, const QRect& source);
    bool stretchUniform(const Picture& picture, int x, int y, int width, int height, const QRect& source,
                        qreal ratio, bool smooth);

    // The device pixels a stretched area covers at least to be kept.
    static constexpr qint64 kStretchedAreaAtLeast = 128 * 128;

    std::unique_ptr<QPainter> m_ownedPainter;
    QPainter* m_painter;
    int m_width;
    int m_height;
};

// Records every call as one line of text, with text metrics that tests set:
// each character is charWidth wide; lines are lineHeight high with the given
// ascent. Clipped surfaces record into the same list, in their own coordinates,
// prefixed with "clip(x,y,w,h) ".
class RecordingGraphics : public Graphics {
public:
    RecordingGraphics(int width, int height);

    QStringList calls;
    double charWidth = 8.0;
    int lineHeight = 15;
    int ascent = 12;

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void setForeColor(const Color& color) override;
    int textHeight() const override { return lineHeight; }
    int textAscent() const override { return ascent; }
    double stringWidth(const QString& text) const override { return text.size() * charWidth; }
    void drawString(const QString& text, int x, int y) override;
    void fillRect(int x, int y, int width, int height) override;
    void drawRect(int x, int y, int width, int height) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) override;
    void fillOval(int x, int y, int width, int height) override;
    void drawPicture(const Picture* picture, int x, int y, int width, int height, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight) override;
    std::unique_ptr<Graphics> clip(int x, int y, int width, int height) override;

    static QString colorText(const Color& color);

private:
    void record(const QString& line);

    int m_width;
    int m_height;
    RecordingGraphics* m_root { this };
    QString m_prefix;
};

} // namespace platform
