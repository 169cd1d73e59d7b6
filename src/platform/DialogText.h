#pragma once

#include <QTextEdit>

namespace platform {

// A dialog's text that the user must be able to read whole: plain, selectable,
// drawn on the dialog's background without a frame. A word longer than the
// line (an address, a host name, a text without blanks) breaks where the line
// ends, and a text taller than half the screen scrolls within it, so that
// nothing runs past the dialog's edge or the screen's.
class DialogText : public QTextEdit {
public:
    explicit DialogText(const QString& text, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // Up to this height the text area grows with its text; beyond, it
    // scrolls: half the height of the screen's available area.
    int maximumTextHeight() const;
    // The height of the whole text laid out at that width of the widget.
    int fullHeightForWidth(int width) const;
};

} // namespace platform
