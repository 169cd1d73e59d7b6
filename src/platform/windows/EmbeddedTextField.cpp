/*
 * Holds a field's text, selection and look in members, and mirrors them in a QLineEdit while there
 * is one. Setters store the value first and then write it to the widget, so they also work before
 * the widget is made; syncPeer() later writes the whole state at once. The user's edits come back
 * through the widget's signals into the same members. While m_syncing is set, signals caused by
 * the code's own writes are ignored.
 */
#include "platform/windows/EmbeddedTextField.h"

#include "platform/system/UnhandledExceptions.h"

#include <QLineEdit>
#include <QPalette>

#include <algorithm>

namespace platform {

void EmbeddedTextField::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (auto* line = qobject_cast<QLineEdit*>(peer())) {
        // Text the user typed is in the widget already; setting it again would move the cursor to
        // the end.
        if (line->text() != text) {
            m_syncing = true;
            line->setText(text);
            m_syncing = false;
        }
        // The signals were ignored during the write, so the new cursor is read here; selChange
        // thus comes before textChange.
        peerSelectionChanged();
    } else {
        // A shorter text cannot keep a selection beyond its end.
        const int size = static_cast<int>(m_text.size());
        // With 4+3 selected and a new text of 5 characters, 7 > 5 leaves the insertion point at 4.
        if (m_selStart + m_selLength > size)
            setSelection(std::min(m_selStart, size), 0);
    }
    if (textChange)
        textChange();
}

void EmbeddedTextField::setCueText(const QString& cue)
{
    m_cueText = cue;
    if (auto* line = qobject_cast<QLineEdit*>(peer()))
        line->setPlaceholderText(cue);
}

void EmbeddedTextField::setBorder(bool on)
{
    m_border = on;
    applyLook();
}

void EmbeddedTextField::setTextSize(int pixels)
{
    m_textSize = pixels;
    applyLook();
}

void EmbeddedTextField::setTextColor(const Color& color)
{
    m_textColor = color;
    applyLook();
}

void EmbeddedTextField::setBackColor(const Color& color)
{
    m_backColor = color;
    applyLook();
}

void EmbeddedTextField::setSelection(int start, int length)
{
    const int size = static_cast<int>(m_text.size());
    start = std::clamp(start, 0, size);
    // Start is clamped first, so the upper bound is never negative: (3, 10) in 5 characters
    // becomes (3, 2).
    length = std::clamp(length, 0, size - start);
    if (start == m_selStart && length == m_selLength)
        return;
    m_selStart = start;
    m_selLength = length;
    if (auto* line = qobject_cast<QLineEdit*>(peer())) {
        m_syncing = true;
        if (length > 0)
            line->setSelection(start, length);
        else
            line->setCursorPosition(start);
        m_syncing = false;
    }
    if (selChange)
        selChange();
}

void EmbeddedTextField::applyLook()
{
    auto* line = qobject_cast<QLineEdit*>(peer());
    if (!line)
        return;
    line->setFrame(m_border);
    QFont font = line->font();
    if (m_textSize > 0)
        font.setPixelSize(m_textSize);
    line->setFont(font);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Text, m_textColor.toQColor());
    palette.setColor(QPalette::Base, m_backColor.toQColor());
    line->setPalette(palette);
    line->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void EmbeddedTextField::peerSelectionChanged()
{
    auto* line = qobject_cast<QLineEdit*>(peer());
    if (!line || m_syncing)
        return;
    // Without a selection selectionStart() is -1, so the cursor gives the start.
    const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    const int length = line->hasSelectedText() ? line->selectionLength() : 0;
    // One change can arrive through both signals; the second finds nothing new and raises no
    // event.
    if (start == m_selStart && length == m_selLength)
        return;
    m_selStart = start;
    m_selLength = length;
    if (selChange)
        selChange();
}

QWidget* EmbeddedTextField::createPeer(QWidget* parentPeer)
{
    auto* line = new QLineEdit(parentPeer);
    // textEdited is not emitted for QLineEdit::setText(), so writes from code do not come back
    // here.
    QObject::connect(line, &QLineEdit::textEdited, line, [this](const QString& text) {
        guarded([&] { setText(text); });
    });
    QObject::connect(line, &QLineEdit::selectionChanged, line, [this] { guarded([&] { peerSelectionChanged(); }); });
    QObject::connect(line, &QLineEdit::cursorPositionChanged, line,
                     [this](int, int) { guarded([&] { peerSelectionChanged(); }); });
    return line;
}

void EmbeddedTextField::syncPeer()
{
    auto* line = qobject_cast<QLineEdit*>(peer());
    // Setting the text moves the cursor to its end; unignored, that signal would overwrite
    // m_selStart before it is restored below.
    m_syncing = true;
    line->setText(m_text);
    line->setPlaceholderText(m_cueText);
    if (m_selLength > 0)
        line->setSelection(m_selStart, m_selLength);
    else
        line->setCursorPosition(m_selStart);
    m_syncing = false;
    applyLook();
}

} // namespace platform
