/*
 * Holds the state of labels, text fields, text areas, check boxes and push buttons in the controls
 * themselves and shows it through Qt widgets when a peer exists. Property setters store the value
 * first and then update the peer, so they work without one, and syncPeer later writes the stored
 * state to the widget. Typing in a text field, toggles and clicks return through signals connected
 * in createPeer and run the same methods that code calls. The text area connects no signal: its
 * text is read from the widget on request.
 */
#include "platform/windows/StandardControls.h"

#include "platform/system/UnhandledExceptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace platform {

namespace {
// A size of 0 or less keeps the size the widget's font already has, while the weight is set on
// each call.
void applyFont(QWidget* widget, int pixels, bool bold)
{
    QFont font = widget->font();
    if (pixels > 0)
        font.setPixelSize(pixels);
    font.setBold(bold);
    widget->setFont(font);
}
} // namespace

// Label

void Label::setText(const QString& text)
{
    m_text = text;
    if (auto* label = qobject_cast<QLabel*>(peer()))
        label->setText(text);
}

void Label::setTextSize(int pixels)
{
    m_textSize = pixels;
    if (peer())
        syncPeer();
}

void Label::setBold(bool bold)
{
    m_bold = bold;
    if (peer())
        syncPeer();
}

void Label::setAlignment(int alignment)
{
    m_alignment = alignment;
    if (peer())
        syncPeer();
}

void Label::setMultiline(bool on)
{
    m_multiline = on;
    // The whole label is synced because this flag changes both the word wrap and the vertical
    // alignment.
    if (peer())
        syncPeer();
}

QWidget* Label::createPeer(QWidget* parentPeer)
{
    auto* label = new QLabel(parentPeer);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

void Label::syncPeer()
{
    auto* label = qobject_cast<QLabel*>(peer());
    label->setText(m_text);
    applyFont(label, m_textSize, m_bold);
    // Left and right as the form places them: text of a right-to-left
    // language does not mirror them.
    const Qt::Alignment horizontal = m_alignment == 2 ? Qt::AlignRight | Qt::AlignAbsolute
                                     : m_alignment == 1 ? Qt::AlignHCenter
                                                        : Qt::AlignLeft | Qt::AlignAbsolute;
    // Wrapped text starts at the top, a single line is centred vertically. Alignment 2 on a
    // multi-line label gives absolute right and top; values other than 1 and 2 count as left.
    label->setAlignment(horizontal | (m_multiline ? Qt::AlignTop : Qt::AlignVCenter));
    label->setWordWrap(m_multiline);
}

// TextField

void TextField::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // While the user types, the line edit already holds this text. Writing it again would move the
    // cursor to the end and drop the undo history, so only a differing text is written.
    if (auto* line = qobject_cast<QLineEdit*>(peer()); line && line->text() != text)
        line->setText(text);
    if (textChange)
        textChange();
}

void TextField::setMasked(bool masked)
{
    m_masked = masked;
    if (auto* line = qobject_cast<QLineEdit*>(peer()))
        line->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setTextSize(int pixels)
{
    m_textSize = pixels;
    if (peer())
        applyFont(peer(), m_textSize, false);
}

void TextField::Event_Open()
{
    if (open)
        open();
}

void TextField::setCueText(const QString& cue)
{
    m_cueText = cue;
    if (auto* line = qobject_cast<QLineEdit*>(peer()))
        line->setPlaceholderText(cue);
}

QWidget* TextField::createPeer(QWidget* parentPeer)
{
    auto* line = new QLineEdit(parentPeer);
    // textEdited is emitted for the user's edits but not for QLineEdit::setText, so text written
    // by code does not come back here, and syncPeer raises no textChange.
    QObject::connect(line, &QLineEdit::textEdited, line, [this](const QString& text) {
        guarded([&] { setText(text); });
    });
    return line;
}

void TextField::syncPeer()
{
    auto* line = qobject_cast<QLineEdit*>(peer());
    line->setText(m_text);
    line->setPlaceholderText(m_cueText);
    line->setEchoMode(m_masked ? QLineEdit::Password : QLineEdit::Normal);
    applyFont(line, m_textSize, false);
}

// TextArea

QString TextArea::text() const
{
    // The widget holds what the user typed, so its text is copied into m_text on each call; that
    // is why the field is mutable. Without a peer the stored text answers.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(peer()))
        m_text = edit->toPlainText();
    return m_text;
}

void TextArea::setText(const QString& text)
{
    m_text = text;
    if (auto* edit = qobject_cast<QPlainTextEdit*>(peer()))
        edit->setPlainText(text);
}

void TextArea::setTextSize(int pixels)
{
    m_textSize = pixels;
    if (peer())
        applyFont(peer(), m_textSize, false);
}

void TextArea::setFirstVisibleLine(int line)
{
    auto* edit = qobject_cast<QPlainTextEdit*>(peer());
    if (!edit)
        return;
    QScrollBar* bar = edit->verticalScrollBar();
    bar->setValue(std::min(line, bar->maximum()));
}

QWidget* TextArea::createPeer(QWidget* parentPeer)
{
    auto* edit = new QPlainTextEdit(parentPeer);
    // Tab moves on to the next control instead of inserting a tab character.
    edit->setTabChangesFocus(true);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return edit;
}

void TextArea::syncPeer()
{
    auto* edit = qobject_cast<QPlainTextEdit*>(peer());
    edit->setPlainText(m_text);
    applyFont(edit, m_textSize, false);
}

// CheckBox

void CheckBox::setCaption(const QString& caption)
{
    m_caption = caption;
    if (auto* box = qobject_cast<QCheckBox*>(peer()))
        box->setText(caption);
}

void CheckBox::setValue(bool value)
{
    if (value == m_value)
        return;
    // Must be stored before the box is changed: setChecked emits toggled, which calls setValue
    // again with the same value. That inner call returns at the check above, so going from false
    // to true runs the action once.
    m_value = value;
    if (auto* box = qobject_cast<QCheckBox*>(peer()); box && box->isChecked() != value)
        box->setChecked(value);
    if (action)
        action();
}

QWidget* CheckBox::createPeer(QWidget* parentPeer)
{
    auto* box = new QCheckBox(parentPeer);
    QObject::connect(box, &QCheckBox::toggled, box, [this](bool checked) {
        guarded([&] { setValue(checked); });
    });
    return box;
}

void CheckBox::syncPeer()
{
    auto* box = qobject_cast<QCheckBox*>(peer());
    const QSignalBlocker blocker(box);
    box->setText(m_caption);
    box->setChecked(m_value);
}

// PushButton

void PushButton::setCaption(const QString& caption)
{
    m_caption = caption;
    if (auto* button = qobject_cast<QPushButton*>(peer()))
        button->setText(caption);
}

void PushButton::setAcceptsFocus(bool accepts)
{
    m_acceptsFocus = accepts;
    // Without focus the button can still be clicked, but neither a click nor the Tab key takes the
    // focus away from another control.
    if (peer())
        peer()->setFocusPolicy(accepts ? Qt::StrongFocus : Qt::NoFocus);
}

// Calls the action directly and does not touch the widget, so it also works without a peer. The
// clicked signal of the widget leads here too.
void PushButton::push()
{
    if (action)
        action();
}

QWidget* PushButton::createPeer(QWidget* parentPeer)
{
    auto* button = new QPushButton(parentPeer);
    QObject::connect(button, &QPushButton::clicked, button, [this] { guarded([&] { push(); }); });
    return button;
}

void PushButton::syncPeer()
{
    auto* button = qobject_cast<QPushButton*>(peer());
    button->setText(m_caption);
    button->setFocusPolicy(m_acceptsFocus ? Qt::StrongFocus : Qt::NoFocus);
}

} // namespace platform
