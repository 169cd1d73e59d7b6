/*
 * Converts colours between RGB bytes and HSV fractions, and doubles to 32-bit integers. The HSV
 * getters share two helpers that scale the largest and smallest channel to 0..1, while fromHSV
 * goes the other way and rounds back to bytes, so a round trip can shift a channel slightly.
 */
#include "platform/graphics/Color.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

int32_t toInt32(double value)
{
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    // The limits are compared as doubles before the cast, because casting an out-of-range double
    // to an integer is undefined; infinities end here too.
    if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(truncated);
}

int32_t transparencyByte(double transparency)
{
    return toInt32(transparency * 255.0);
}

namespace {
double maxComponent(const Color& c) { return std::max({c.red, c.green, c.blue}) / 255.0; }
double minComponent(const Color& c) { return std::min({c.red, c.green, c.blue}) / 255.0; }
} // namespace

double Color::value() const
{
    return maxComponent(*this);
}

double Color::saturation() const
{
    const double max = maxComponent(*this);
    // Black has a maximum of 0, so it returns before the division.
    return max <= 0 ? 0.0 : (max - minComponent(*this)) / max;
}

double Color::hue() const
{
    const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
    const double max = maxComponent(*this);
    const double delta = max - minComponent(*this);
    if (delta <= 0)
        return 0.0;
    double h;
    if (max == r)
        h = std::fmod((g - b) / delta, 6.0);
    else if (max == g)
        h = (b - r) / delta + 2.0;
    else
        h = (r - g) / delta + 4.0;
    h /= 6.0;
    // fmod keeps the sign, so reds leaning to blue come out negative: (255, 0, 128) gives about
    // -0.084, which wraps to 0.916.
    if (h < 0)
        h += 1.0;
    return h;
}

Color Color::fromHSV(double hue, double saturation, double value, double transparency)
{
    auto clamp01 = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
    const double s = clamp01(saturation);
    const double v = clamp01(value);
    double h = std::isnan(hue) ? 0.0 : hue - std::floor(hue);
    h *= 6.0;
    // A tiny negative hue such as -1e-17 rounds to 1.0 when wrapped, making h 6; the remainder
    // returns it to sector 0.
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const double f = h - std::floor(h);
    // Within a sector p is the lowest channel, q falls and t rises. Hue 0.25 at full saturation
    // and value gives sector 1, f 0.5 and q 0.5, hence (128, 255, 0).
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = v, b = v;
    switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    auto byte = [](double component) { return static_cast<uint8_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0)); };
    // Already on the byte scale, and its fraction is dropped, not rounded as for the channels:
    // 127.9 gives 127.
    const double a = std::isnan(transparency) ? 0.0 : std::clamp(transparency, 0.0, 255.0);
    return Color(byte(r), byte(g), byte(b), static_cast<uint8_t>(a));
}

} // namespace platform
