#include "platform/windows/AnswerDelay.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

namespace platform {

AnswerDelay::AnswerDelay(QDialog& dialog)
    : QObject(&dialog)
    , m_dialog(&dialog)
{
    // The buttons that take answers now (a button disabled for a reason of
    // its own stays so).
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isEnabled())
            m_buttons.append(button);
    }
    m_delay.setSingleShot(true);
    m_delay.setInterval(kDelayMs);
    connect(&m_delay, &QTimer::timeout, this, [this] {
        // Still in view with the keyboard (follow stops the delay when
        // not), checked again all the same.
        if (inView())
            setButtonsEnabled(true);
    });
    // The dialog's showing and activation, its window's exposure, and the
    // keys that reach the widget that has the focus within it.
    qApp->installEventFilter(this);
    setButtonsEnabled(false);
}

void AnswerDelay::guard(QDialog& dialog)
{
    if (!dialog.findChild<AnswerDelay*>(QString(), Qt::FindDirectChildrenOnly))
        new AnswerDelay(dialog);
}

bool AnswerDelay::waiting(const QDialog& dialog)
{
    const auto* delay = dialog.findChild<AnswerDelay*>(QString(), Qt::FindDirectChildrenOnly);
    return delay && !delay->m_answering;
}

bool AnswerDelay::inView() const
{
    const QWindow* handle = m_dialog ? m_dialog->windowHandle() : nullptr;
    return handle && m_dialog->isVisible() && m_dialog->isActiveWindow() && handle->isExposed();
}

void AnswerDelay::follow()
{
    // Whether the window is in view, as the windowing system says (not
    // minimised, not on another desktop), is told to its window.
    m_handle = m_dialog ? m_dialog->windowHandle() : nullptr;
    if (!inView()) {
        m_delay.stop();
        setButtonsEnabled(false);
    } else if (!m_answering && !m_delay.isActive()) {
        m_delay.start();
    }
}

void AnswerDelay::setButtonsEnabled(bool enabled)
{
    // A key held now was pressed before the change.
    for (const quint32 key : std::as_const(m_freshKeys))
        m_staleKeys.insert(key, kStillHeld);
    m_freshKeys.clear();
    if (!m_dialog)
        return;
    // Disabling the button that has the focus hands the focus on: it comes
    // back with the buttons.
    if (!enabled) {
        auto* focused = qobject_cast<QAbstractButton*>(m_dialog->focusWidget());
        if (focused && m_buttons.contains(focused))
            m_focused = focused;
    }
    m_answering = enabled;
    for (const QPointer<QAbstractButton>& button : m_buttons) {
        if (button)
            button->setEnabled(enabled);
    }
    if (!enabled)
        return;
    // The button that had the focus, else the default one.
    if (!m_focused) {
        for (const QPointer<QAbstractButton>& button : m_buttons) {
            if (auto* push = qobject_cast<QPushButton*>(button.data()); push && push->isDefault())
                m_focused = push;
        }
    }
    if (m_focused)
        m_focused->setFocus(Qt::OtherFocusReason);
}

bool AnswerDelay::takesKey(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape)
        return true;
    // A key is known by the key of the keyboard that made it, where the
    // windowing system says which (its character may change with a
    // modifier taken between press and release).
    const quint32 key = event.nativeScanCode() ? event.nativeScanCode() : quint32(event.key());
    const bool press = event.type() != QEvent::KeyRelease;
    if (!m_answering) {
        // Held since before the buttons take answers, for as long as it is.
        if (press)
            m_staleKeys.insert(key, kStillHeld);
        else if (m_staleKeys.contains(key))
            m_staleKeys[key] = event.timestamp();
        return false;
    }
    if (m_freshKeys.contains(key)) {
        if (!press && !event.isAutoRepeat())
            m_freshKeys.remove(key);
        return true;
    }
    if (!press) {
        // A key held since before: released, perhaps for one of its
        // repeats, whose press comes at the same moment.
        if (m_staleKeys.contains(key))
            m_staleKeys[key] = event.timestamp();
        return false;
    }
    // A press of a key held since before is a repeat of it: the windowing
    // system repeats a held key as a release and a press at the same moment,
    // which Qt cannot always tell from a release and a press of the user's
    // (on X11 it sees the pair only when both have come). A key held since
    // before the dialog came repeats with no press before.
    const auto stale = m_staleKeys.constFind(key);
    const bool repeat = event.isAutoRepeat() ||
                        (stale != m_staleKeys.cend() &&
                         (*stale == kStillHeld || event.timestamp() - *stale <= kRepeatPairMs));
    if (repeat) {
        m_staleKeys.insert(key, kStillHeld);
        return false;
    }
    if (event.type() == QEvent::KeyPress) {
        m_staleKeys.remove(key);
        m_freshKeys.insert(key);
    }
    return true;
}

bool AnswerDelay::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange:
    case QEvent::WindowStateChange:
        if (watched == m_dialog)
            follow();
        return false;
    case QEvent::Expose:
        if (watched == m_handle)
            follow();
        return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!m_dialog || !widget || widget->window() != m_dialog)
            return false;
        if (takesKey(*static_cast<QKeyEvent*>(event)))
            return false;
        // Taken by the dialog's widget (which then ignores it), so that no
        // shortcut of the program's takes it either.
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        return true;
    }
    default: return false;
    }
}

} // namespace platform
