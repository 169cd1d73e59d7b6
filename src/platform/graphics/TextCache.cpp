#include "platform/graphics/TextCache.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

namespace platform {

namespace {

// Texts kept per font before the font's list starts again: more than every
// text of the largest page in one language.
constexpr qsizetype kTextsKept = 2048;

struct FontKey {
    QString family;
    int pixelSize;
    bool bold;
    bool italic;
    bool underline;
    bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
    size_t operator()(const FontKey& key) const
    {
        return qHashMulti(0, key.family, key.pixelSize, key.bold, key.italic, key.underline);
    }
};

struct Fonts {
    QFont applicationFont;
    std::unordered_map<FontKey, std::unique_ptr<TextCache::Font>, FontKeyHash> byKey;
};

Fonts& fonts()
{
    static Fonts kept;
    return kept;
}

} // namespace

TextCache::Font::Font(const QFont& qfont)
    : font(qfont)
{
    const QFontMetricsF metrics(qfont);
    height = static_cast<int>(std::ceil(metrics.height()));
    ascent = static_cast<int>(std::ceil(metrics.ascent()));
}

double TextCache::Font::advance(const QString& text) const
{
    // The line drawn is the line measured: one shaping for both.
    return shaped(text)->advance;
}

std::shared_ptr<const TextCache::Font::Line> TextCache::Font::shaped(const QString& text) const
{
    const auto found = m_lines.constFind(text);
    if (found != m_lines.constEnd())
        return *found;
    if (m_lines.size() >= kTextsKept)
        m_lines.clear();
    auto line = std::make_shared<Line>();
    QTextLayout& layout = line->layout;
    layout.setText(text);
    layout.setFont(font);
    QTextOption option;
    // A line reads in the direction of its first letter, as the Unicode
    // rules for a paragraph have it: right-to-left text keeps its end
    // punctuation and the Latin letters and digits among its words where a
    // reader of that script looks for them ("خطأ!" ends at the left with
    // its "!"). The line is placed from its left edge all the same: the
    // callers align it by its advance.
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    // The shaped glyphs stay with the layout for the draws to come.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid()) {
        // As wide as a layout line can be: laid out from its left edge.
        textLine.setLineWidth(std::numeric_limits<int>::max());
        textLine.setPosition(QPointF(0, 0));
        line->ascent = textLine.ascent();
        line->advance = textLine.horizontalAdvance();
    }
    layout.endLayout();
    m_lines.insert(text, line);
    return line;
}

void TextCache::Font::Line::draw(QPainter& painter, qreal x, qreal y) const
{
    layout.draw(&painter, QPointF(x, y - ascent));
}

const TextCache::Font& TextCache::font(const QString& family, int pixelSize, bool bold, bool italic, bool underline)
{
    Fonts& kept = fonts();
    const QFont application = QApplication::font();
    if (!(application == kept.applicationFont)) {
        kept.byKey.clear();
        kept.applicationFont = application;
    }
    const bool named = !family.isEmpty() && family != QLatin1String("System") && family != QLatin1String("SmallSystem");
    FontKey key{named ? family : QString(), std::max(pixelSize, 0), bold, italic, underline};
    auto found = kept.byKey.find(key);
    if (found == kept.byKey.end()) {
        QFont font = application;
        if (named)
            font.setFamily(family);
        if (pixelSize > 0)
            font.setPixelSize(pixelSize);
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        found = kept.byKey.emplace(std::move(key), std::make_unique<Font>(font)).first;
    }
    return *found->second;
}

} // namespace platform
