#pragma once

// The diagnostics of the layers below the application, caught by a test: a
// sink plugged in for the object's lifetime that keeps every logged line as
// the debug log shows it, and the two labels where parts show running
// figures. For tests that do not link the application and its debug log.
#include "platform/system/Diagnostics.h"
#include "platform/windows/StandardControls.h"

#include <QString>

namespace testsupport {

class CapturedLog : public platform::DiagnosticSink {
public:
    CapturedLog() { platform::setDiagnosticSink(this); }
    ~CapturedLog() override { platform::setDiagnosticSink(nullptr); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    bool isLogging() const override { return true; }
    void log(const QString& line) override { m_log.setText(m_log.text() + line + QLatin1Char('\n')); }
    platform::Label* figuresLabel(int number) override
    {
        return number == 1 ? &m_staticText1 : (number == 2 ? &m_staticText2 : nullptr);
    }

    // Named as the debug log's own controls.
    platform::TextArea& Log() { return m_log; }
    platform::Label& StaticText1() { return m_staticText1; }
    platform::Label& StaticText2() { return m_staticText2; }
    void clearLog() { m_log.setText(QString()); }

private:
    platform::TextArea m_log { QStringLiteral("Log") };
    platform::Label m_staticText1 { QStringLiteral("StaticText1") };
    platform::Label m_staticText2 { QStringLiteral("StaticText2") };
};

} // namespace testsupport
