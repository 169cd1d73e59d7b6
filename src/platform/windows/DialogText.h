#pragma once

#include <QHash>
#include <QPlainTextEdit>

#include <optional>

namespace platform {

// A dialog's text that the user must be able to read whole: plain, selectable,
// drawn on the dialog's background without a frame. A word longer than the
// line (an address, a host name, a text without blanks) breaks where the line
// ends, and a text taller than half the screen scrolls within it, so that
// nothing runs past the dialog's edge or the screen's.
//
// A long text (a mail address's body of thousands of lines) is shown by Qt's
// plain text view, which lays out only the lines in view, and measured only
// as far as the dialog needs: its height up to the most it may show, its
// width up to the line it prefers; each measure is kept until the text or its
// font changes, for the dialog's layout asks for it again and again.
class DialogText : public QPlainTextEdit {
public:
    explicit DialogText(const QString& text, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Up to this height the text area grows with its text; beyond, it
    // scrolls: half the height of the screen's available area.
    int maximumTextHeight() const;
    // The height of the text laid out at that width of the widget, or some
    // height beyond `most` when it is taller.
    int textHeightForWidth(int width, int most) const;
    // The width of the text's longest line, unwrapped, or some width beyond
    // `enough` when that line is wider.
    int unwrappedWidth(int enough) const;
    void forgetMeasures();

    mutable QHash<int, int> m_heights; // by the widget's width, for m_heightsUpTo
    mutable int m_heightsUpTo = -1;
    mutable std::optional<int> m_unwrappedWidth;
};

} // namespace platform
