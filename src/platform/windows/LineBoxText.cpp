#include "platform/windows/LineBoxText.h"

#include "platform/text/UntrustedText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {

namespace {

// How many heights at other widths than its own the widget keeps.
constexpr std::size_t kKeptHeights = 8;

// The widest the widget asks to be, in average characters.
constexpr int kWidestChars = 80;

// Whether the paragraph is of printable ASCII alone: shorter than the line,
// it is one line as tall as any other such line, laid out only when drawn.
bool isPlainAscii(const QString& paragraph)
{
    return std::all_of(paragraph.cbegin(), paragraph.cend(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

} // namespace

struct LineBoxText::Layout {
    int width = -1;
    int height = 0;
    // Each paragraph's layout; none yet for a plain line not drawn so far.
    mutable std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    // Each line: its paragraph, its index there, and its box.
    struct Line {
        int paragraph;
        int line;
        int top;
        int height;
    };
    std::vector<Line> lines;
};

LineBoxText::LineBoxText(QStringList paragraphs, Qt::LayoutDirection direction, QWidget* parent)
    : QWidget(parent)
    , m_paragraphs(std::move(paragraphs))
    , m_direction(direction)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

LineBoxText::~LineBoxText() = default;

void LineBoxText::setParagraphs(QStringList paragraphs)
{
    m_paragraphs = std::move(paragraphs);
    forgetLayout();
    updateGeometry();
    update();
}

int LineBoxText::lineMargin() const
{
    // A sixth of the font's height: room for the accents of capitals and the
    // vowels stacked on a letter, which fonts draw a little past their
    // ascent and descent.
    return std::max(2, (fontMetrics().height() + 5) / 6);
}

// Past this many characters without a blank, a paragraph breaks anywhere:
// breaking at word boundaries, Qt looks for the end of such a word again for
// each of its lines.
constexpr qsizetype kLongestWordChars = 256;

QTextOption LineBoxText::textOption(const QString& paragraph) const
{
    QTextOption option;
    option.setWrapMode(hasWordLongerThan(paragraph, kLongestWordChars) ? QTextOption::WrapAnywhere
                                              : QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(m_direction);
    if (m_direction == Qt::LeftToRight)
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    return option;
}

std::unique_ptr<QTextLayout> LineBoxText::laidOut(const QString& paragraph, int width, int top,
                                                  const std::function<void(int height)>& eachLine) const
{
    auto layout = std::make_unique<QTextLayout>(paragraph, font(), this);
    layout->setTextOption(textOption(paragraph));
    layout->setCacheEnabled(true);
    const int margin = lineMargin();
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(width, 1));
        line.setPosition(QPointF(0, top + margin));
        const int height = int(std::ceil(line.height())) + 2 * margin;
        eachLine(height);
        top += height;
    }
    layout->endLayout();
    return layout;
}

const LineBoxText::Layout& LineBoxText::layoutAt(int width) const
{
    if (m_layout && m_layout->width == width)
        return *m_layout;
    auto laid = std::make_unique<Layout>();
    laid->width = width;
    const QFontMetricsF metrics(font(), this);
    // The height of a line of plain letters in the widget's font.
    int plainHeight = 0;
    laidOut(QStringLiteral("x"), width, 0, [&plainHeight](int height) { plainHeight = height; });
    int top = 0;
    laid->paragraphs.reserve(std::size_t(m_paragraphs.size()));
    for (const QString& paragraph : m_paragraphs) {
        const int index = int(laid->paragraphs.size());
        // (No character is narrower than a pixel: a paragraph of more
        // characters than that is not measured.)
        if (paragraph.size() <= width && isPlainAscii(paragraph) &&
            metrics.horizontalAdvance(paragraph) + 2 <= width) {
            laid->paragraphs.emplace_back();
            laid->lines.push_back({index, 0, top, plainHeight});
            top += plainHeight;
            continue;
        }
        int line = 0;
        laid->paragraphs.push_back(laidOut(paragraph, width, top, [&](int height) {
            laid->lines.push_back({index, line++, top, height});
            top += height;
        }));
    }
    laid->height = top;
    m_layout = std::move(laid);
    return *m_layout;
}

void LineBoxText::forgetLayout()
{
    m_layout.reset();
    m_heights.clear();
    m_naturalWidth = -1;
}

std::vector<QRect> LineBoxText::lineBoxes() const
{
    std::vector<QRect> boxes;
    for (const Layout::Line& line : layoutAt(width()).lines)
        boxes.emplace_back(0, line.top, width(), line.height);
    return boxes;
}

QRectF LineBoxText::glyphBox(int paragraph, int from, int length) const
{
    const Layout& laid = layoutAt(width());
    if (paragraph < 0 || std::size_t(paragraph) >= laid.paragraphs.size())
        return {};
    std::unique_ptr<QTextLayout>& layout = laid.paragraphs[std::size_t(paragraph)];
    if (!layout) {
        const auto line = std::find_if(laid.lines.begin(), laid.lines.end(),
                                       [paragraph](const Layout::Line& each) { return each.paragraph == paragraph; });
        layout = laidOut(m_paragraphs.at(paragraph), width(), line->top, [](int) {});
    }
    QRectF box;
    for (const QGlyphRun& run : layout->glyphRuns(from, length))
        box |= run.boundingRect();
    return box;
}

int LineBoxText::heightForWidth(int width) const
{
    if (m_layout && m_layout->width == width)
        return m_layout->height;
    const auto kept = std::find_if(m_heights.begin(), m_heights.end(),
                                   [width](const std::pair<int, int>& entry) { return entry.first == width; });
    if (kept != m_heights.end())
        return kept->second;
    // Laid out at that width, then the layout at the widget's own width is
    // made again when it is drawn.
    const int height = layoutAt(width).height;
    if (m_heights.size() == kKeptHeights)
        m_heights.erase(m_heights.begin());
    m_heights.emplace_back(width, height);
    return height;
}

QSize LineBoxText::sizeHint() const
{
    if (m_naturalWidth < 0) {
        const QFontMetricsF metrics(font(), this);
        m_naturalWidth = 0;
        // Measured as far as the widest the widget asks to be: a long
        // paragraph breaks anyway.
        const qsizetype enough = kWidestChars * 2;
        for (const QString& paragraph : m_paragraphs)
            m_naturalWidth = std::max(
                m_naturalWidth, int(std::ceil(metrics.horizontalAdvance(paragraph.left(enough)))) + 2);
    }
    const int width =
        std::clamp(m_naturalWidth, minimumSizeHint().width(), fontMetrics().averageCharWidth() * kWidestChars);
    // The height at the width the widget was given, once it has one: a long
    // text is laid out at one width rather than two.
    return {width, heightForWidth(testAttribute(Qt::WA_Resized) ? this->width() : width)};
}

QSize LineBoxText::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 4, fontMetrics().height() + 2 * lineMargin()};
}

void LineBoxText::paintEvent(QPaintEvent* event)
{
    const Layout& laid = layoutAt(width());
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect exposed = event->rect();
    // The lines from the first that reaches the exposed area.
    auto line = std::lower_bound(laid.lines.begin(), laid.lines.end(), exposed.top(),
                                 [](const Layout::Line& each, int top) { return each.top + each.height <= top; });
    for (; line != laid.lines.end() && line->top <= exposed.bottom(); ++line) {
        std::unique_ptr<QTextLayout>& layout = laid.paragraphs[std::size_t(line->paragraph)];
        if (!layout)
            layout = laidOut(m_paragraphs.at(line->paragraph), width(), line->top, [](int) {});
        painter.setClipRect(QRect(0, line->top, width(), line->height));
        layout->lineAt(line->line).draw(&painter, QPointF(0, 0));
    }
}

void LineBoxText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void LineBoxText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        forgetLayout();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace platform
