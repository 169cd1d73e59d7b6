#pragma once

#include <QPushButton>
#include <QString>

namespace platform {

// What a dialog's button shows of its caption: a longer one is cut with "…".
inline constexpr qsizetype kDialogCaptionMaxChars = 100;

// A dialog button's caption as the button shows it: without direction
// overrides, at most kDialogCaptionMaxChars characters.
QString shownCaption(const QString& caption);

// A dialog's button whose caption, when the dialog has less room than the
// caption asks for (a message box is no wider than a part of the screen),
// is cut at its end with "…", so that its start shows, instead of being
// clipped on both sides around its middle. The button still asks for the
// room of its whole caption. A caption's "&" is a character, not the mark
// of a shortcut key.
class CaptionButton : public QPushButton {
public:
    explicit CaptionButton(const QString& caption, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_caption;
};

} // namespace platform
