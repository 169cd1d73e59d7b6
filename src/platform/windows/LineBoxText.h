#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QTextLayout;
class QTextOption;

namespace platform {

// A text from outside the program shown on a dialog line by line, each line
// drawn within a box of its own: the line's height (that of the tallest font
// it uses) with a margin above and below, which the letters of every script
// stay within, accents on capitals and stacked vowels included. Nothing drawn
// for a line reaches the pixels of another line or of any other widget, so
// that no text can cover another (a page may stack hundreds of marks on a
// letter, which are drawn far above or below its line, as far as they go):
// what passes the box is cut off at its edge.
//
// Each paragraph starts a line, and breaks where the widget's width ends, at
// a blank or, in a word longer than the line, anywhere. The text is shown as
// given: its caller escapes what must not show as itself (printableText).
class LineBoxText : public QWidget {
    Q_OBJECT

public:
    // The paragraphs and their direction: LeftToRight for an address, whose
    // parts must stand in the order written; LayoutDirectionAuto to take each
    // paragraph's own (a Hebrew line reads from the right).
    explicit LineBoxText(QStringList paragraphs, Qt::LayoutDirection direction = Qt::LayoutDirectionAuto,
                         QWidget* parent = nullptr);
    ~LineBoxText() override;

    const QStringList& paragraphs() const { return m_paragraphs; }
    void setParagraphs(QStringList paragraphs);

    // The boxes of the lines as the widget lays them out at its width, top
    // to bottom, in its own coordinates.
    std::vector<QRect> lineBoxes() const;
    // Where characters of a paragraph show, as the widget lays it out at its
    // width: the box of the glyphs drawn for them (from `from`, `length` of
    // them), in its own coordinates; empty for characters that draw nothing.
    QRectF glyphBox(int paragraph, int from, int length) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout;
    // The text laid out at the width, kept until the width, the text or the
    // font changes; heights at other widths the dialog's layout asks for
    // are kept as numbers.
    const Layout& layoutAt(int width) const;
    void forgetLayout();
    // The margin above and below each line.
    int lineMargin() const;
    QTextOption textOption(const QString& paragraph) const;
    // The paragraph laid out at the width from the top, each line's box
    // height told as it is laid out.
    std::unique_ptr<QTextLayout> laidOut(const QString& paragraph, int width, int top,
                                         const std::function<void(int height)>& eachLine) const;

    QStringList m_paragraphs;
    Qt::LayoutDirection m_direction;
    mutable std::unique_ptr<Layout> m_layout;
    mutable std::vector<std::pair<int, int>> m_heights; // (width, height)
    mutable int m_naturalWidth = -1;
};

} // namespace platform
