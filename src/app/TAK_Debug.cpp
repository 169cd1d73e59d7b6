/*
 * Keeps one log window that the whole program can write to through log(), which drops a message
 * when no window exists or either switch is off. A message that passes goes through logMessage to
 * logWrite, which appends it to the text area. The check boxes and the button lead to the same
 * public methods that code can call. The shared pointer g_debug is set by the accessor and cleared
 * on close or destruction, so code that must not create a window asks exists() first.
 */
#include "app/TAK_Debug.h"

#include "platform/windows/Screens.h"

#include <QDateTime>

namespace {
TAK_Debug* g_debug = nullptr;

struct ControlLayout {
    platform::Control* control;
    int left, top, width, height;
    bool edgeLockLeft, edgeLockTop, edgeLockRight, edgeLockBottom;
};
} // namespace

TAK_Debug& TAK_Debug::instance()
{
    // The pointer is set only once the constructor has returned, so during construction exists()
    // is still false and log() drops its messages.
    if (!g_debug)
        g_debug = new TAK_Debug();
    return *g_debug;
}

bool TAK_Debug::exists()
{
    return g_debug != nullptr;
}

void TAK_Debug::destroyInstance()
{
    delete g_debug;
}

bool TAK_Debug::isLogging()
{
    // The null test comes first: the switches belong to the window and can be read only while
    // there is one.
    return g_debug && g_debug->debugEnabled && g_debug->m_logEnabled;
}

void TAK_Debug::log(const QString& message)
{
    if (isLogging())
        g_debug->logMessage(message);
}

void TAK_Debug::report(const QString& message)
{
    platform::report(message);
}

namespace {
class DebugLogSink : public platform::DiagnosticSink {
public:
    bool isLogging() const override { return TAK_Debug::isLogging(); }
    void log(const QString& line) override { TAK_Debug::log(line); }
    platform::Label* figuresLabel(int number) override
    {
        // Tested first because instance() would create a window merely to hand out a label.
        if (!TAK_Debug::exists())
            return nullptr;
        switch (number) {
        case 1: return &TAK_Debug::instance().StaticText1();
        case 2: return &TAK_Debug::instance().StaticText2();
        default: return nullptr;
        }
    }
};
} // namespace

platform::DiagnosticSink& TAK_Debug::diagnosticSink()
{
    static DebugLogSink sink;
    return sink;
}

TAK_Debug::TAK_Debug()
{
    Layout();
    CreateControls();
    // Constructor proper: the separators, debugging off, the first line.
    m_columnSeparator = QStringLiteral("\t");
    m_lineSeparator = QStringLiteral("\n");
    debugEnabled = false;
    // Written directly, as logMessage would drop it while debugging is off. The text area and the
    // line separator must be ready by now.
    logWrite(QStringLiteral("Debug initialized"));
    open();
    setDeleteOnClose(true);
}

TAK_Debug::~TAK_Debug()
{
    // After a close the pointer is already null or belongs to a newer window, which must stay
    // reachable.
    if (g_debug == this)
        g_debug = nullptr;
}

void TAK_Debug::Layout()
{
    setTitle(QStringLiteral("Debug"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setMaximizeButton(false);
    setMinimizeButton(true);
    setBounds(left(), top(), 762, 416);
}

void TAK_Debug::CreateControls()
{
    _CreateControls0();
}

void TAK_Debug::_CreateControls0()
{
    // The coordinates fit the 762 by 416 window: the log ends at x 380, the right column starts at
    // 392 and ends at 392 + 360 = 752, which leaves 10 at the edge.
    const ControlLayout layout[] = {
        {&m_log, 0, 51, 380, 345, true, true, true, true},
        {&m_checkBoxAbilitaDebug, 5, 4, 125, 20, true, true, false, false},
        {&m_staticText1, 392, 61, 360, 20, false, true, true, false},
        {&m_staticText2, 392, 88, 360, 20, false, true, true, false},
        {&m_staticText3, 392, 119, 360, 20, false, true, true, false},
        {&m_staticText4, 392, 152, 360, 20, false, true, true, false},
        {&m_textField1, 392, 183, 360, 22, false, true, true, false},
        {&m_textField2, 392, 220, 360, 22, false, true, true, false},
        {&m_textField3, 392, 262, 360, 22, false, true, true, false},
        {&m_textField4, 392, 300, 360, 22, false, true, true, false},
        {&m_staticText5, 6, 28, 33, 20, true, true, false, false},
        {&m_checkBoxAbilitaLog, 41, 29, 103, 20, true, true, false, false},
        {&m_bevelButton1, 254, 26, 126, 22, false, true, true, false},
    };
    m_log.setTextSize(13); // pixels: 10 points at 96 dpi
    m_checkBoxAbilitaDebug.setCaption(QStringLiteral("Abilita Debug"));
    m_checkBoxAbilitaDebug.setValue(true);
    m_staticText5.setText(QStringLiteral("Log:"));
    m_checkBoxAbilitaLog.setCaption(QStringLiteral("Abilita Log"));
    m_checkBoxAbilitaLog.setValue(true);
    m_bevelButton1.setCaption(QStringLiteral("Cancella"));
    m_bevelButton1.setAcceptsFocus(false);
    for (const ControlLayout& entry : layout) {
        entry.control->setBounds(entry.left, entry.top, entry.width, entry.height);
        entry.control->edgeLockLeft = entry.edgeLockLeft;
        entry.control->edgeLockTop = entry.edgeLockTop;
        entry.control->edgeLockRight = entry.edgeLockRight;
        entry.control->edgeLockBottom = entry.edgeLockBottom;
        addControl(entry.control);
    }
    // Handlers are bound after the declared values are set, so setting the
    // boxes' checked state above ran none of them.
    m_checkBoxAbilitaDebug.action = [this] { CheckBoxAbilitaDebug_Action(); };
    m_checkBoxAbilitaLog.action = [this] { CheckBoxAbilitaLog_Action(); };
    m_bevelButton1.action = [this] { BevelButton1_Action(); };
}

// Looks at neither switch, so the lines that announce a switch appear in either state. The whole
// text is rebuilt for each line, so the cost grows with the log.
void TAK_Debug::logWrite(const QString& text)
{
    m_log.setText(m_log.text() + text + m_lineSeparator);
    m_log.setFirstVisibleLine(999999);
}

void TAK_Debug::logMessage(const QString& message)
{
    if (debugEnabled && m_logEnabled)
        logWrite(message);
}

void TAK_Debug::logMessage(const QString& message, bool withDate)
{
    // Returns before the date is formatted, so a dropped message costs little.
    if (!debugEnabled || !m_logEnabled)
        return;
    QString line;
    if (withDate)
        line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + m_columnSeparator;
    logMessage(line + message);
}

void TAK_Debug::logMessage(const QString& message, bool withDate, const QString& tag)
{
    if (!debugEnabled || !m_logEnabled)
        return;
    QString line;
    if (withDate)
        line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + m_columnSeparator;
    // The tag's separator is added even when the tag is empty. With a date the line reads date,
    // tab, tag, tab, message.
    logMessage(line + tag + m_columnSeparator + message);
}

void TAK_Debug::enableLog()
{
    m_logEnabled = true;
    logWrite(QStringLiteral("Log enabled"));
}

void TAK_Debug::disableLog()
{
    logWrite(QStringLiteral("Log disabled"));
    m_logEnabled = false;
}

void TAK_Debug::start()
{
    debugEnabled = true;
    logWrite(QStringLiteral("Debug started"));
    if (!isVisible()) {
        setTop(12);
        // Uses the top just set: with 1040 pixels available the height becomes 1028. A window that
        // is already visible keeps its place and size.
        setHeight(platform::mainScreenAvailableGeometry().height() - top());
        show();
    }
}

void TAK_Debug::stop()
{
    debugEnabled = false;
    logWrite(QStringLiteral("Debug stopped"));
}

void TAK_Debug::clearLog()
{
    m_log.setText(QString());
    // Written after the text is emptied, so this line is the first of the new log.
    logWrite(QStringLiteral("Log cleared"));
}

void TAK_Debug::CheckBoxAbilitaDebug_Action()
{
    if (m_checkBoxAbilitaDebug.value())
        start();
    else
        stop();
}

void TAK_Debug::CheckBoxAbilitaLog_Action()
{
    if (m_checkBoxAbilitaLog.value())
        enableLog();
    else
        disableLog();
}

void TAK_Debug::BevelButton1_Action()
{
    clearLog();
}

void TAK_Debug::Event_Close()
{
    // Closing ends the instance; the next call of the accessor makes a fresh one.
    if (g_debug == this)
        g_debug = nullptr;
}
