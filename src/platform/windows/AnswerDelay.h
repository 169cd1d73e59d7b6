#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

class QAbstractButton;
class QDialog;
class QKeyEvent;
class QWindow;

namespace platform {

// The delay before a dialog that comes at a moment the user did not choose
// (a web page raised it, from a key or a click of the user's meant for the
// page; a server's answer brought it) takes an answer, as browsers guard
// their own prompts: keys and clicks meant for what was under the pointer or
// had the keyboard must not answer it.
//
// Every push button of the dialog (its answers) is disabled until the dialog
// has been in view and had the keyboard for kDelayMs without a break,
// measured on the system's monotonic clock from the moment it was both
// (never less: the timer that enables them is a precise one, and a press or
// a release on a button, or a key, counts only once that much time has
// passed by the clock when it arrives). A click that lands on one, or Tab
// and the arrow keys that would bring one the focus, do nothing meanwhile.
// Every key but Escape is ignored until then, and so is a key pressed
// before then for as long as it is held (its auto-repeat and its release),
// also a key held since before the dialog came: only a key pressed afresh
// once the buttons are enabled counts. The delay starts again whenever the
// dialog loses the keyboard or goes out of view. Escape and the window's
// close button close the dialog at once: that answers nothing, and hands
// nothing on.
//
// A window that the dialog is modal to hands the keyboard on to it: where
// the windowing system gives one of them the keyboard (the window brought
// forward from a taskbar, or chosen by the window manager as the next to
// have it when a window over it closed) the dialog asks for it back, and
// its delay starts again once it has it, without a click of the user's.
class AnswerDelay : public QObject {
    Q_OBJECT

public:
    static constexpr int kDelayMs = 1000;

    // Guards the dialog's push buttons, for as long as the dialog lives.
    static void guard(QDialog& dialog);
    // Whether the dialog's buttons still wait (false for a dialog without
    // the guard).
    static bool waiting(const QDialog& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit AnswerDelay(QDialog& dialog);

    // Whether the dialog is in view with the keyboard.
    bool inView() const;
    // Whether the buttons take an answer now: enabled, and the dialog in
    // view with the keyboard for the whole delay by the clock.
    bool answersNow() const;
    // Whether the dialog is modal to the window (one it is shown over, its
    // parent's or an ancestor's), and is the topmost modal dialog.
    bool holds(const QWidget* window) const;
    // The program's active window changed: one that the dialog holds hands
    // the keyboard on to the dialog.
    void takeBackTheKeyboard();
    // Starts the delay, or stops it and disables the buttons, as the dialog
    // is in view with the keyboard or not.
    void follow();
    void setButtonsEnabled(bool enabled);
    bool takesKey(const QKeyEvent& event);

    QPointer<QDialog> m_dialog;
    // The dialog's window, watched for its exposure.
    QPointer<QWindow> m_handle;
    QList<QPointer<QAbstractButton>> m_buttons;
    // The button that had the focus when the buttons were disabled, which
    // gets it again with them.
    QPointer<QAbstractButton> m_focused;
    QTimer m_delay;
    // Since the dialog has been in view with the keyboard (invalid while it
    // is not).
    QElapsedTimer m_inView;
    bool m_answering = false;
    // The keys pressed afresh since the buttons were enabled, held now.
    QSet<quint32> m_freshKeys;
    // The keys pressed before then: when each was last released (a press
    // at that moment is one of its repeats), or kStillHeld.
    static constexpr quint64 kStillHeld = ~quint64(0);
    static constexpr quint64 kRepeatPairMs = 10;
    QHash<quint32, quint64> m_staleKeys;
};

} // namespace platform
