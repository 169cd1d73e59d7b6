#pragma once

#include <QColor>

#include <cstdint>

namespace platform {

// Converts a Double to a whole number the one way the program does: the
// fraction is dropped toward zero, NaN gives 0, and the result is clamped to
// the 32-bit range.
int32_t toInt32(double value);

// An RGB colour with the program's transparency byte: 0 opaque, 255 invisible.
struct Color {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0; // transparency

    constexpr Color() = default;
    constexpr Color(uint8_t r, uint8_t g, uint8_t b, uint8_t transparency = 0)
        : red(r), green(g), blue(b), alpha(transparency)
    {
    }
    static constexpr Color rgb(int r, int g, int b) { return Color(uint8_t(r), uint8_t(g), uint8_t(b)); }

    // Hue, saturation and value, each from 0 to 1 (hue 0 for greys).
    double hue() const;
    double saturation() const;
    double value() const;
    // A colour from HSV and a transparency byte. Out-of-range saturation and
    // value are clamped to 0..1 and the transparency to 0..255; the hue wraps.
    static Color fromHSV(double hue, double saturation, double value, double transparency);

    QColor toQColor() const { return QColor(red, green, blue, 255 - alpha); }
    static Color fromQColor(const QColor& color)
    {
        return Color(uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue()), uint8_t(255 - color.alpha()));
    }

    bool operator==(const Color&) const = default;
};

// The transparency byte of a transparency from 0 (opaque) to 1 (invisible):
// the whole part of transparency x 255 (0.5 gives 127).
int32_t transparencyByte(double transparency);

} // namespace platform
