#include "platform/windows/DialogText.h"

#include "platform/text/UntrustedText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStringTokenizer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The widest a text asks its dialog to be, in average characters: a line
// that a reader follows easily; a longer text wraps at this width.
constexpr int kPreferredLineChars = 60;

// A text is measured block by block (its lines as the text gives them) and
// a long block from its start, in parts each this many times longer than
// the last, until what is measured is as tall or as wide as the dialog
// needs to know: the rest of the text cannot make it shorter or narrower.
constexpr qsizetype kFirstMeasuredPart = 1024;
constexpr qsizetype kPartGrowth = 4;

// Qt breaks a line within a word only after it has looked for the word's
// end from the line's start, which for a word of thousands of characters
// costs the square of its length (a mail body of one 65,000-character word
// took seconds). A text with a longer word breaks anywhere.
constexpr qsizetype kLongestWordBrokenAtItsEnd = 8192;

// A text cut after at most n UTF-16 units, not within a surrogate pair.
QStringView startOf(QStringView text, qsizetype n)
{
    if (n >= text.size())
        return text;
    if (n > 0 && text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

// A text of thousands of lines takes Qt's document longer to take in, a
// block for each line, than anything else the dialog does (a mail body of
// 16,374 lines: 25 ms). Its lines are joined into blocks of up to this many
// lines and characters by line separators (U+2028), which break the line as
// a new block does, read back as line breaks (toPlainText, a copied
// selection), and keep each block that the view lays out whole short.
constexpr qsizetype kLinesPerBlock = 64;
constexpr qsizetype kCharsPerBlock = 2048;

QString inFewerBlocks(QString text)
{
    qsizetype lines = 1;
    qsizetype blockStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\n'))
            continue;
        if (lines < kLinesPerBlock && i - blockStart < kCharsPerBlock) {
            text[i] = QChar::LineSeparator;
            ++lines;
        } else {
            lines = 1;
            blockStart = i + 1;
        }
    }
    return text;
}

} // namespace

DialogText::DialogText(const QString& text, QWidget* parent)
    : QPlainTextEdit(parent)
{
    // Lined up with the dialog's other texts. The way lines break is set
    // before the text, which is then laid out once.
    document()->setDocumentMargin(0);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(hasWordLongerThan(text, kLongestWordBrokenAtItsEnd) ? QTextOption::WrapAnywhere
                                                                     : QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setPlainText(inFewerBlocks(text));
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab goes on to the dialog's buttons; Return and Escape, which the text
    // leaves alone, answer the dialog as they do elsewhere in it.
    setTabChangesFocus(true);
    setFocusPolicy(Qt::ClickFocus);
    // The dialog's own background, as a label has.
    viewport()->setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    setPalette(colours);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(document(), &QTextDocument::contentsChanged, this, [this] { forgetMeasures(); });
}

void DialogText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        forgetMeasures();
    QPlainTextEdit::changeEvent(event);
}

void DialogText::forgetMeasures()
{
    m_heights.clear();
    m_heightsUpTo = -1;
    m_unwrappedWidth.reset();
}

int DialogText::maximumTextHeight() const
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return shown ? std::max(shown->availableGeometry().height() / 2, fontMetrics().height() * 3) : 300;
}

int DialogText::textHeightForWidth(int width, int most) const
{
    // Laid out apart from the widget, which keeps its own layout for the
    // width it has now, the way the widget lays it out: block by block, each
    // as tall as its lines, from the first until the text is taller than the
    // most it may show. A long block is laid out in parts from its start,
    // until a part is tall enough. The widget shows the whole text without
    // scrolling when its view is a pixel taller than the text. The lines are
    // as wide as the view beside the scroll bar: a text measured at the
    // whole width could break into more lines once a scroll bar shows, and
    // keep it showing.
    const int viewWidth = width - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
    const qreal lineWidth = std::max(1, viewWidth) - 2 * document()->documentMargin();
    qreal height = 2 * document()->documentMargin() + 1;
    for (QTextBlock block = document()->begin(); block.isValid() && height <= most; block = block.next()) {
        const QString text = block.text();
        qreal blockHeight = 0;
        for (qsizetype part = kFirstMeasuredPart;; part *= kPartGrowth) {
            const QStringView measured = startOf(text, part);
            QTextLayout layout(measured.toString(), font());
            layout.setTextOption(document()->defaultTextOption());
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLeadingIncluded(true);
                line.setLineWidth(lineWidth);
                line.setPosition(QPointF(0, blockHeight));
                blockHeight += line.height() + std::min<qreal>(0, std::ceil(line.leading()));
            }
            layout.endLayout();
            if (measured.size() == text.size() || height + blockHeight > most)
                break;
            blockHeight = 0;
        }
        height += blockHeight;
    }
    return int(std::ceil(height)) + 2 * frameWidth();
}

int DialogText::heightForWidth(int width) const
{
    const int most = maximumTextHeight();
    if (most != m_heightsUpTo) {
        m_heights.clear();
        m_heightsUpTo = most;
    }
    auto found = m_heights.constFind(width);
    if (found == m_heights.cend())
        found = m_heights.insert(width, std::min(textHeightForWidth(width, most), most));
    return *found;
}

int DialogText::unwrappedWidth(int enough) const
{
    if (m_unwrappedWidth)
        return *m_unwrappedWidth;
    // Line by line, until one is wide enough. A line that cannot be wider
    // than the widest so far, all its characters as wide as the font's
    // widest, is not measured: thousands of short lines cost nothing. (A
    // character drawn from another font may be wider; the text then only
    // wraps a little sooner than it could.)
    const QFontMetricsF metrics(font());
    const QString text = toPlainText();
    qreal widest = 0;
    for (const QStringView line : QStringTokenizer(text, QLatin1Char('\n'))) {
        if (line.size() * metrics.maxWidth() <= widest)
            continue;
        for (qsizetype part = kFirstMeasuredPart;; part *= kPartGrowth) {
            const QStringView measured = startOf(line, part);
            widest = std::max(widest, metrics.horizontalAdvance(measured.toString()));
            if (widest > enough || measured.size() == line.size())
                break;
        }
        if (widest > enough)
            break;
    }
    m_unwrappedWidth = int(std::ceil(widest)) + 2 * int(document()->documentMargin());
    return *m_unwrappedWidth;
}

QSize DialogText::sizeHint() const
{
    // As wide as the text's longest line, up to the preferred line length;
    // as tall as the text needs at that width, up to the maximum.
    const int preferred =
        fontMetrics().averageCharWidth() * kPreferredLineChars + verticalScrollBar()->sizeHint().width();
    const int width = std::min(unwrappedWidth(preferred) + 2 * frameWidth(), preferred);
    return {width, heightForWidth(width)};
}

QSize DialogText::minimumSizeHint() const
{
    // A dialog is laid out no narrower than the text's preferred width: its
    // lines stay readable however narrow the dialog's other parts are.
    return sizeHint();
}

} // namespace platform
