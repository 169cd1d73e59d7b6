#pragma once

#include "platform/system/Diagnostics.h"
#include "platform/windows/StandardControls.h"
#include "platform/windows/Window.h"

#include <QString>

// The diagnostic log: a hidden window whose text area collects one line per
// logged message while both its switches (debug and log) are on. Both start
// off, and nothing in the program turns them on: only the window's check
// boxes do, once someone shows it.
class TAK_Debug : public platform::Window {
public:
    // The open log window, created hidden on the first call.
    static TAK_Debug& instance();
    static bool exists();
    static void destroyInstance();

    // Logging entry for the whole program: writes through the open window and
    // does nothing (not even format) while no window exists or a switch is off.
    static void log(const QString& message);
    static bool isLogging();
    // A problem the user may need to know about (a rejected download, a file
    // moved aside): said on standard error after "verevu2014: ", and logged
    // (platform::report).
    static void report(const QString& message);
    // The log as the program's diagnostic sink, which the application plugs
    // in at start: the lines of every layer reach the open log window, and
    // the toolbar's figures its first two labels.
    static platform::DiagnosticSink& diagnosticSink();

    TAK_Debug();
    ~TAK_Debug() override;

    void logMessage(const QString& message);
    void logMessage(const QString& message, bool withDate);
    void logMessage(const QString& message, bool withDate, const QString& tag);
    void enableLog();
    void disableLog();
    void start();
    void stop();
    void clearLog();

    bool debugEnabled = false;
    bool logEnabled() const { return m_logEnabled; }

    platform::TextArea& Log() { return m_log; }
    platform::CheckBox& CheckBoxAbilitaDebug() { return m_checkBoxAbilitaDebug; }
    platform::Label& StaticText1() { return m_staticText1; }
    platform::Label& StaticText2() { return m_staticText2; }
    platform::Label& StaticText3() { return m_staticText3; }
    platform::Label& StaticText4() { return m_staticText4; }
    platform::TextField& TextField1() { return m_textField1; }
    platform::TextField& TextField2() { return m_textField2; }
    platform::TextField& TextField3() { return m_textField3; }
    platform::TextField& TextField4() { return m_textField4; }
    platform::Label& StaticText5() { return m_staticText5; }
    platform::CheckBox& CheckBoxAbilitaLog() { return m_checkBoxAbilitaLog; }
    platform::PushButton& BevelButton1() { return m_bevelButton1; }

    void CheckBoxAbilitaDebug_Action();
    void CheckBoxAbilitaLog_Action();
    void BevelButton1_Action();

    void Event_Close() override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void logWrite(const QString& text);

    bool m_logEnabled = false;
    QString m_columnSeparator;
    QString m_lineSeparator;

    platform::TextArea m_log { QStringLiteral("Log") };
    platform::CheckBox m_checkBoxAbilitaDebug { QStringLiteral("CheckBoxAbilitaDebug") };
    platform::Label m_staticText1 { QStringLiteral("StaticText1") };
    platform::Label m_staticText2 { QStringLiteral("StaticText2") };
    platform::Label m_staticText3 { QStringLiteral("StaticText3") };
    platform::Label m_staticText4 { QStringLiteral("StaticText4") };
    platform::TextField m_textField1 { QStringLiteral("TextField1") };
    platform::TextField m_textField2 { QStringLiteral("TextField2") };
    platform::TextField m_textField3 { QStringLiteral("TextField3") };
    platform::TextField m_textField4 { QStringLiteral("TextField4") };
    platform::Label m_staticText5 { QStringLiteral("StaticText5") };
    platform::CheckBox m_checkBoxAbilitaLog { QStringLiteral("CheckBoxAbilitaLog") };
    platform::PushButton m_bevelButton1 { QStringLiteral("BevelButton1") };
};
