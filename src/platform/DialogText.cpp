#include "platform/DialogText.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

namespace {

// The widest a text asks its dialog to be, in average characters: a line
// that a reader follows easily; a longer text wraps at this width.
constexpr int kPreferredLineChars = 60;

} // namespace

DialogText::DialogText(const QString& text, QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    // Lined up with the dialog's other texts.
    document()->setDocumentMargin(0);
    setPlainText(text);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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
}

int DialogText::maximumTextHeight() const
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return shown ? std::max(shown->availableGeometry().height() / 2, fontMetrics().height() * 3) : 300;
}

int DialogText::fullHeightForWidth(int width) const
{
    // Laid out apart from the widget, which keeps its own layout for the
    // width it has now.
    const std::unique_ptr<QTextDocument> laidOut(document()->clone());
    laidOut->setDefaultFont(font());
    laidOut->setTextWidth(std::max(1, width - 2 * frameWidth()));
    return int(std::ceil(laidOut->size().height())) + 2 * frameWidth();
}

int DialogText::heightForWidth(int width) const
{
    return std::min(fullHeightForWidth(width), maximumTextHeight());
}

QSize DialogText::sizeHint() const
{
    // As wide as the text's longest line, up to the preferred line length;
    // as tall as the text needs at that width, up to the maximum.
    const std::unique_ptr<QTextDocument> unwrapped(document()->clone());
    unwrapped->setDefaultFont(font());
    unwrapped->setTextWidth(-1);
    const int preferred =
        fontMetrics().averageCharWidth() * kPreferredLineChars + verticalScrollBar()->sizeHint().width();
    const int width = std::min(int(std::ceil(unwrapped->idealWidth())) + 2 * frameWidth(), preferred);
    return {width, heightForWidth(width)};
}

QSize DialogText::minimumSizeHint() const
{
    // A dialog is laid out no narrower than the text's preferred width: its
    // lines stay readable however narrow the dialog's other parts are.
    return sizeHint();
}

} // namespace platform
