/*
 * Stops the caret by setting the application-wide cursor flash time to 0, and later puts the saved
 * time back. One watch object listens to the application: a change of focus, or a key, input
 * method or mouse press event delivered to the focus widget, restores the blinking and, if that
 * widget is a QLineEdit, restarts a single-shot timer whose timeout stops it again.
 */
#include "platform/windows/CaretBlink.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>

namespace platform {

namespace {

constexpr int kDefaultTimeoutMs = 10000;
// The watch's name among the application's children.
const char* const kWatchName = "verevu-caret-blink-watch";
int g_timeoutMs = kDefaultTimeoutMs;

// Lives with the application, as its child. The text fields follow the
// application's cursor flash time as it changes: 0 stops every caret
// blinking, the desktop's time starts it again.
class CaretBlinkWatch : public QObject {
public:
    explicit CaretBlinkWatch(QApplication& app)
        : QObject(&app)
    {
        setObjectName(QLatin1String(kWatchName));
        m_stop.setSingleShot(true);
        connect(&m_stop, &QTimer::timeout, this, [this] { stopBlinking(); });
        connect(&app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { inputAt(now); });
        app.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
            // The application's filter sees an event at each object it is delivered to, such as
            // the window before the widget; only the delivery to the focus widget counts.
            if (receiver == QApplication::focusWidget())
                inputAt(QApplication::focusWidget());
            break;
        default:
            break;
        }
        return false;
    }

private:
    void inputAt(QWidget* focus)
    {
        blinkAgain();
        if (qobject_cast<QLineEdit*>(focus))
            m_stop.start(g_timeoutMs);
        else
            m_stop.stop();
    }

    void stopBlinking()
    {
        QStyleHints* hints = QGuiApplication::styleHints();
        // When the flash time is 0 already, m_stopped stays false, so blinkAgain has no saved 0 to
        // write back.
        if (m_stopped || hints->cursorFlashTime() == 0)
            return;
        m_flashTimeMs = hints->cursorFlashTime();
        m_stopped = true;
        hints->setCursorFlashTime(0);
    }

    void blinkAgain()
    {
        if (!m_stopped)
            return;
        m_stopped = false;
        QGuiApplication::styleHints()->setCursorFlashTime(m_flashTimeMs);
    }

    QTimer m_stop;
    bool m_stopped = false;
    int m_flashTimeMs = 0;
};

} // namespace

void limitCaretBlinking()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Found by name, an existing watch makes further calls do nothing.
    if (!app || app->findChild<QObject*>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly))
        return;
    new CaretBlinkWatch(*app);
}

void setCaretBlinkTimeout(int milliseconds)
{
    // A negative time counts as 0. A timer already running keeps its old interval; the next input
    // uses the new one.
    g_timeoutMs = milliseconds < 0 ? 0 : milliseconds;
}

int caretBlinkTimeout()
{
    return g_timeoutMs;
}

} // namespace platform
