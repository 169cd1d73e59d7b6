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
    // A timer of Qt's default kind may fire up to a twentieth of its
    // interval early; the elapsed time is checked when it fires all the
    // same.
    m_delay.setSingleShot(true);
    m_delay.setTimerType(Qt::PreciseTimer);
    connect(&m_delay, &QTimer::timeout, this, [this] {
        // Still in view with the keyboard (follow stops the delay when
        // not), checked again all the same.
        if (!inView()) {
            follow();
            return;
        }
        const qint64 left = kDelayMs - m_inView.elapsed();
        if (left > 0)
            m_delay.start(int(left));
        else
            setButtonsEnabled(true);
    });
    // The dialog's showing and activation, its window's exposure, and the
    // keys and clicks that reach it.
    qApp->installEventFilter(this);
    // Which window has the keyboard, once the change has been told to
    // every window (a window the dialog holds may be given it).
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &AnswerDelay::takeBackTheKeyboard,
            Qt::QueuedConnection);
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

bool AnswerDelay::answersNow() const
{
    return m_answering && m_inView.isValid() && m_inView.elapsed() >= kDelayMs && inView();
}

bool AnswerDelay::holds(const QWidget* window) const
{
    if (!window || !m_dialog || !m_dialog->isVisible() || QApplication::activeModalWidget() != m_dialog)
        return false;
    for (const QWidget* over = m_dialog->parentWidget(); over; over = over->parentWidget()) {
        if (over->window() == window)
            return true;
    }
    return false;
}

void AnswerDelay::takeBackTheKeyboard()
{
    // Qt on X11 means to hand the keyboard on from a window a modal dialog
    // blocks to the dialog, but from the window a dialog is modal to (the
    // page's window under the question) it hands it to that window itself,
    // which is then the active one: the dialog would wait for a click.
    if (holds(QApplication::activeWindow()))
        m_dialog->activateWindow();
}

void AnswerDelay::follow()
{
    // Whether the window is in view, as the windowing system says (not
    // minimised, not on another desktop), is told to its window.
    m_handle = m_dialog ? m_dialog->windowHandle() : nullptr;
    if (!inView()) {
        m_inView.invalidate();
        m_delay.stop();
        setButtonsEnabled(false);
    } else if (!m_inView.isValid()) {
        // The delay counts from now, whatever came before.
        m_inView.start();
        m_delay.start(kDelayMs);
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
    if (!answersNow()) {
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
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // A press or a release on an answer before the delay has passed by
        // the clock answers nothing, whatever state the button shows.
        auto* button = qobject_cast<QAbstractButton*>(watched);
        return button && m_buttons.contains(button) && !answersNow();
    }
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
