#pragma once

// Helpers of the tests that run the real executable and watch it from
// outside: a program left running, and an X server of the test's own (with a
// window manager and a session bus when asked) on which its windows show,
// driven and looked at with xdotool.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <csignal>
#include <optional>

namespace desktoprun {

// A program started and left running, once its window is shown unless
// asked not to wait for that.
class RunningProgram {
public:
    explicit RunningProgram(const testsupport::AppRun& run, bool waitUntilShown = true)
    {
        testsupport::prepareApplicationProcess(m_process, run);
        m_process.start();
        EXPECT_TRUE(m_process.waitForStarted(10000));
        m_pid = m_process.processId();
        if (waitUntilShown)
            waitFor("first-paint");
    }
    ~RunningProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            signal(SIGCONT);
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    bool waitFor(const QByteArray& text, int timeoutMs = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_err.contains(text) && m_process.state() == QProcess::Running && clock.elapsed() < timeoutMs) {
            m_process.waitForReadyRead(20);
            m_err += m_process.readAllStandardError();
        }
        return m_err.contains(text);
    }
    // Only while it runs: its number may be another process's afterwards.
    void signal(int number)
    {
        if (m_pid > 1 && m_process.state() == QProcess::Running)
            ::kill(static_cast<pid_t>(m_pid), number);
    }
    // Waits for its end by itself; its exit status, or -1 when it crashed or
    // did not end within the time.
    int waitForExit(int timeoutMs = 60000)
    {
        if (m_process.state() != QProcess::NotRunning) {
            EXPECT_TRUE(m_process.waitForFinished(timeoutMs)) << m_err.constData();
        }
        m_err += m_process.readAllStandardError();
        if (m_process.state() != QProcess::NotRunning)
            return -1;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // Asks it to quit and waits for its exit status.
    int quit()
    {
        signal(SIGCONT);
        signal(SIGTERM);
        return waitForExit();
    }
    qint64 pid() const { return m_pid; }
    bool running() const { return m_process.state() == QProcess::Running; }
    QProcess& process() { return m_process; }
    // What it said so far (read while waiting).
    const QByteArray& standardError()
    {
        m_err += m_process.readAllStandardError();
        return m_err;
    }

private:
    QProcess m_process;
    qint64 m_pid = 0;
    QByteArray m_err;
};

// The first of the tools that is missing, if any.
inline std::optional<QString> missingTool(const QStringList& tools)
{
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return tool;
    }
    return std::nullopt;
}

// An Xvfb server of its own, without a window manager unless one is started,
// ended by the test.
class XServer {
public:
    XServer()
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        m_server.start();
        if (!m_server.waitForStarted(10000))
            return;
        QByteArray number;
        QElapsedTimer clock;
        clock.start();
        while (!number.contains('\n') && m_server.state() == QProcess::Running && clock.elapsed() < 20000) {
            m_server.waitForReadyRead(50);
            number += m_server.readAllStandardOutput();
        }
        if (number.contains('\n'))
            m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~XServer() { end(); }

    const QString& display() const { return m_display; }
    void end()
    {
        for (QProcess* process : {&m_bus, &m_windowManager, &m_server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(10000)) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
    }

    // Starts openbox on the server, and a session bus as a desktop has (the
    // toolkit asks for one); true once the window manager has announced
    // itself.
    bool startDesktop()
    {
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        m_bus.waitForStarted(10000);
        QElapsedTimer clock;
        clock.start();
        while (!m_busAddress.contains('\n') && m_bus.state() == QProcess::Running && clock.elapsed() < 20000) {
            m_bus.waitForReadyRead(50);
            m_busAddress += m_bus.readAllStandardOutput();
        }
        m_busAddress = m_busAddress.trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_windowManager.setProcessEnvironment(env);
        m_windowManager.start(QStringLiteral("openbox"), QStringList());
        m_windowManager.waitForStarted(10000);
        clock.restart();
        while (m_windowManager.state() == QProcess::Running && clock.elapsed() < 20000) {
            QProcess probe;
            probe.setProcessEnvironment(env);
            probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            probe.waitForFinished(10000);
            if (probe.readAllStandardOutput().contains("window id"))
                return !m_busAddress.isEmpty();
            m_windowManager.waitForFinished(100);
        }
        return false;
    }

    // The run on this desktop, where a user answers the program's dialogs.
    testsupport::AppRun shown(testsupport::AppRun run) const
    {
        run.environment << environment();
        run.unsetEnvironment << QStringLiteral("VEREVU_NONINTERACTIVE");
        return run;
    }
    // The settings a program needs to show its windows here.
    QStringList environment() const
    {
        QStringList settings = {QStringLiteral("DISPLAY=") + m_display, QStringLiteral("QT_QPA_PLATFORM=xcb")};
        if (!m_busAddress.isEmpty())
            settings << QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + QString::fromUtf8(m_busAddress);
        return settings;
    }

    // Runs xdotool on this server; its standard output.
    QByteArray xdotool(const QStringList& arguments) const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(10000);
        return tool.readAllStandardOutput().trimmed();
    }

    // The windows of the process that are on the screen (mapped, with every
    // window they lie in), whose title matches the pattern.
    QList<QByteArray> visibleWindows(qint64 pid, const QString& title = QStringLiteral(".*")) const
    {
        const QByteArray found = xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), title});
        return found.isEmpty() ? QList<QByteArray>() : found.split('\n');
    }

private:
    QProcess m_server;
    QProcess m_windowManager;
    QProcess m_bus;
    QString m_display;
    QByteArray m_busAddress;
};

} // namespace desktoprun
