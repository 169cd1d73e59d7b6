#include "platform/graphics/BilinearScale.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

#if defined(__SSE2__)

namespace {

constexpr double kFixedOne = 65536.0;
constexpr int kHalfPixel = 0x8000;
// The painter maps a row's pixels onto the source in runs of this many,
// stepping a fixed-point position from each run's start: the scale steps
// alike, so that its pixels are the painter's to a level or two.
constexpr int kPainterRun = 2048;
// Positions on the source are 16.16 fixed-point numbers in an int.
constexpr int kLargestSide = 32767;

// Where a target pixel's centre falls on the source, clamped to its edges:
// the first of the two source pixels blended and the second's weight in
// 256ths.
struct Tap {
    int index;
    int weight;
};

Tap tapAt(int fixed, int count)
{
    if (fixed < 0)
        return {0, 0};
    const int index = fixed >> 16;
    if (index >= count - 1)
        return {count - 1, 0};
    return {index, (fixed & 0xffff) >> 8};
}

// Per target column: the first source column read (its right neighbour is
// read with it) and the two weights as eight 16-bit lanes, the first
// pixel's four channels then the second's.
struct Columns {
    std::vector<int> first;
    std::vector<qint16> weights;
};

Columns columnsFor(int sourceWidth, int width)
{
    Columns columns;
    columns.first.resize(width);
    columns.weights.resize(std::size_t(width) * 8);
    const double step = double(sourceWidth) / width;
    const int fixedStep = int(step * kFixedOne);
    for (int run = 0; run < width; run += kPainterRun) {
        int fixed = int(step * (run + 0.5) * kFixedOne) - kHalfPixel;
        for (int x = run; x < std::min(width, run + kPainterRun); ++x, fixed += fixedStep) {
            Tap tap = tapAt(fixed, sourceWidth);
            // The last column is read as its left neighbour's pair, all of
            // its weight on the second.
            if (tap.index == sourceWidth - 1)
                tap = {sourceWidth - 2, 256};
            columns.first[x] = tap.index;
            qint16* lanes = &columns.weights[std::size_t(x) * 8];
            std::fill(lanes, lanes + 4, qint16(256 - tap.weight));
            std::fill(lanes + 4, lanes + 8, qint16(tap.weight));
        }
    }
    return columns;
}

// One source row interpolated across into a row of the target's width.
void interpolateAcross(const quint32* source, const Columns& columns, int width, quint32* into)
{
    const __m128i zero = _mm_setzero_si128();
    const auto pairAt = [&](int x) {
        const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + columns.first[x]));
        const __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&columns.weights[std::size_t(x) * 8]));
        return _mm_mullo_epi16(_mm_unpacklo_epi8(pair, zero), lanes);
    };
    int x = 0;
    for (; x + 1 < width; x += 2) {
        const __m128i left = pairAt(x);
        const __m128i right = pairAt(x + 1);
        const __m128i blended =
            _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(left, right), _mm_unpackhi_epi64(left, right)), 8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(into + x), _mm_packus_epi16(blended, blended));
    }
    if (x < width) {
        const __m128i only = pairAt(x);
        const __m128i blended = _mm_srli_epi16(_mm_add_epi16(only, _mm_srli_si128(only, 8)), 8);
        into[x] = quint32(_mm_cvtsi128_si32(_mm_packus_epi16(blended, blended)));
    }
}

// Two interpolated rows blended into a target row, the lower one weighing
// weight 256ths.
void blendDown(const quint32* upper, const quint32* lower, int weight, int width, quint32* into)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i upperWeight = _mm_set1_epi16(qint16(256 - weight));
    const __m128i lowerWeight = _mm_set1_epi16(qint16(weight));
    const auto blend = [&](__m128i a, __m128i b) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, upperWeight), _mm_mullo_epi16(b, lowerWeight)), 8);
    };
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
        const __m128i low = blend(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i high = blend(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(into + x), _mm_packus_epi16(low, high));
    }
    for (; x < width; ++x) {
        const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(upper[x])), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(lower[x])), zero);
        const __m128i blended = blend(a, b);
        into[x] = quint32(_mm_cvtsi128_si32(_mm_packus_epi16(blended, blended)));
    }
}

} // namespace

bool scaleRowsBilinear(const QImage& source, uchar* bits, qsizetype bytesPerLine, QSize size, int first, int last)
{
    if ((source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32_Premultiplied) ||
        source.width() < 2 || source.height() < 1 || size.isEmpty() || source.width() > kLargestSide ||
        source.height() > kLargestSide)
        return false;
    const int width = size.width();
    const Columns columns = columnsFor(source.width(), width);
    // The two source rows the current target row blends, interpolated
    // across; each is made once while the rows step down over it.
    std::vector<quint32> upper(width), lower(width);
    int upperRow = -1;
    int lowerRow = -1;
    const auto across = [&](int row, std::vector<quint32>& into) {
        interpolateAcross(reinterpret_cast<const quint32*>(source.constScanLine(row)), columns, width, into.data());
    };
    const double step = double(source.height()) / size.height();
    for (int y = first; y < last; ++y) {
        const Tap tap = tapAt(int(step * (y + 0.5) * kFixedOne) - kHalfPixel, source.height());
        if (upperRow != tap.index) {
            if (lowerRow == tap.index) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                across(tap.index, upper);
                upperRow = tap.index;
            }
        }
        auto* into = reinterpret_cast<quint32*>(bits + qsizetype(y) * bytesPerLine);
        if (tap.weight == 0) {
            std::memcpy(into, upper.data(), std::size_t(width) * 4);
            continue;
        }
        if (lowerRow != tap.index + 1) {
            across(tap.index + 1, lower);
            lowerRow = tap.index + 1;
        }
        blendDown(upper.data(), lower.data(), tap.weight, width, into);
    }
    return true;
}

#else

bool scaleRowsBilinear(const QImage&, uchar*, qsizetype, QSize, int, int)
{
    return false;
}

#endif

} // namespace platform
