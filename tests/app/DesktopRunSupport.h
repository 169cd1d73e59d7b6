#pragma once

// Helpers of the tests that run the real executable and watch it from
// outside: a program left running, an X server of the test's own (with a
// window manager and a session bus when asked) on which its windows show,
// driven and looked at with xdotool, and a Wayland compositor of the test's
// own: weston, headless or on such an X server, or sway, headless.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>

#include <signal.h>
#include <unistd.h>
#include <optional>
#include <vector>

namespace desktoprun {

// Ends a process the test started, asking first, then killing it when it
// does not end.
inline void endProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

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
        if (m_process.exitStatus() != QProcess::NormalExit) {
            // Said where a failing test shows what the program wrote.
            if (!m_crashSaid)
                m_err += "[the test: the program was ended by signal " + QByteArray::number(m_process.exitCode()) + "]\n";
            m_crashSaid = true;
            return -1;
        }
        return m_process.exitCode();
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
    bool m_crashSaid = false;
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

// An Xvfb server of its own (1280x900 unless another screen is given, as
// WIDTHxHEIGHTxDEPTH), without a window manager unless one is started, ended
// by the test.
class XServer {
public:
    explicit XServer(const QString& screen = QStringLiteral("1280x900x24"))
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        // -noreset: an X server whose last client leaves starts itself
        // afresh, and closes a connection that arrives meanwhile at once; a
        // test's server often has the program alone as its client, which
        // the next start would then find closed ("could not connect to
        // display"), as no desktop's server does.
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"), QStringLiteral("-noreset")});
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
    // Sends the X server a signal (SIGSTOP: it stops answering its clients,
    // as a server whose machine is swapping or suspended does; SIGCONT).
    void signalServer(int signal) const
    {
        if (const qint64 pid = m_server.processId(); pid > 0)
            ::kill(pid_t(pid), signal);
    }
    // Sends the window manager a signal (SIGSTOP: it answers nothing, as a
    // window manager busy loading its theme on a loaded machine; SIGCONT).
    void signalWindowManager(int signal) const
    {
        if (const qint64 pid = m_windowManager.processId(); pid > 0)
            ::kill(pid_t(pid), signal);
    }
    void end()
    {
        // A stopped server or window manager ends too.
        signalServer(SIGCONT);
        signalWindowManager(SIGCONT);
        for (QProcess* process : {&m_bus, &m_windowManager, &m_server})
            endProcess(*process);
    }

    // Starts a window manager (openbox unless another is named: icewm,
    // fluxbox, mutter, metacity, xfwm4) on the server, with a home folder of
    // its own for the settings it keeps, and a session bus as a desktop has
    // (the toolkit asks for one; mutter, metacity and xfwm4 talk to it too);
    // true once the window manager has announced itself and set the free
    // area of the desktop.
    // Either is started again when it ends before it is ready (on a busy
    // machine, rarely, one does); what they said is in desktopOutput().
    bool startDesktop(const QString& windowManager = QStringLiteral("openbox"))
    {
        for (int attempt = 0; attempt < 3 && m_busAddress.isEmpty(); ++attempt) {
            endProcess(m_bus);
            m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                        QStringLiteral("--print-address=1")});
            m_bus.waitForStarted(10000);
            QByteArray address;
            QElapsedTimer clock;
            clock.start();
            while (!address.contains('\n') && m_bus.state() == QProcess::Running && clock.elapsed() < 20000) {
                m_bus.waitForReadyRead(50);
                address += m_bus.readAllStandardOutput();
            }
            m_desktopOutput += m_bus.readAllStandardError();
            if (address.contains('\n'))
                m_busAddress = address.trimmed();
        }
        if (m_busAddress.isEmpty())
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("HOME"), QString::fromStdString(m_windowManagerHome.path().string()));
        // fluxbox sets its style's wallpaper through fbsetbg, which, where no
        // program to set one with is installed, says so in an xmessage
        // window that takes the keyboard a moment after the desktop is
        // ready: no wallpaper, as a user's overlay can say.
        if (windowManager == QStringLiteral("fluxbox")) {
            std::filesystem::create_directories(m_windowManagerHome.path() / ".fluxbox");
            testsupport::writeFile(m_windowManagerHome.path() / ".fluxbox" / "overlay", "background: none\n");
        }
        QStringList arguments;
        if (windowManager == QStringLiteral("mutter"))
            arguments = {QStringLiteral("--x11"), QStringLiteral("--replace")};
        else if (windowManager == QStringLiteral("metacity"))
            arguments = {QStringLiteral("--replace")};
        else if (windowManager == QStringLiteral("xfwm4"))
            arguments = {QStringLiteral("--compositor=off")};
        if (!arguments.isEmpty())
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(m_busAddress));
        m_windowManager.setProcessEnvironment(env);
        m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_windowManager.start(windowManager, arguments);
            m_windowManager.waitForStarted(10000);
            QElapsedTimer clock;
            clock.start();
            while (m_windowManager.state() == QProcess::Running && clock.elapsed() < 20000) {
                QProcess probe;
                probe.setProcessEnvironment(env);
                probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK"),
                                                      QStringLiteral("_NET_WORKAREA")});
                probe.waitForFinished(10000);
                // Announced, and the free area of the desktop set: icewm can
                // announce itself before it sets the area that its taskbar
                // leaves, and a program that starts in between takes the
                // whole screen for free.
                const QByteArray said = probe.readAllStandardOutput();
                if (said.contains("window id") && said.contains("_NET_WORKAREA(CARDINAL)"))
                    return true;
                m_windowManager.waitForFinished(100);
            }
            m_desktopOutput += m_windowManager.readAll();
            endProcess(m_windowManager);
        }
        return false;
    }
    // What the session bus and the window manager said when they ended
    // before they were ready.
    const QByteArray& desktopOutput() const { return m_desktopOutput; }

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

    // Runs an X client (xdotool, xprop, xwininfo) on this server; its
    // standard output.
    QByteArray run(const QString& program, const QStringList& arguments) const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(env);
        tool.start(program, arguments);
        tool.waitForFinished(10000);
        return tool.readAllStandardOutput().trimmed();
    }
    QByteArray xdotool(const QStringList& arguments) const { return run(QStringLiteral("xdotool"), arguments); }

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
    testsupport::TempFolder m_windowManagerHome;
    QProcess m_windowManager;
    QProcess m_bus;
    QString m_display;
    QByteArray m_busAddress;
    QByteArray m_desktopOutput;
};

// A Wayland compositor of its own (weston, with its desktop shell), with a
// runtime folder and a socket of its own and a session bus, as a Wayland
// desktop has: headless, or in a window on an X server of the test's own
// (weston's X11 backend), where xdotool's input on that server reaches it.
// Its desktop is one plain colour without a panel, so that a screenshot
// shows the program's windows and nothing else.
class Weston {
public:
    // The colour of the desktop's background.
    static constexpr QRgb kBackground = 0xff204060;

    explicit Weston(const XServer* onServer = nullptr)
    {
        std::filesystem::permissions(m_runtime.path(), std::filesystem::perms::owner_all);
        const std::filesystem::path config = m_runtime / "weston.ini";
        testsupport::writeFile(config, "[core]\nidle-time=0\n"
                                       "[shell]\nbackground-color=0xff204060\npanel-position=none\nlocking=false\n"
                                       "animation=none\nstartup-animation=none\nclose-animation=none\n"
                                       "focus-animation=none\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DISPLAY"));
        QStringList arguments = {QStringLiteral("--socket=") + kSocket, QStringLiteral("--use-pixman"),
                                 QStringLiteral("--width=1280"), QStringLiteral("--height=900"),
                                 QStringLiteral("--config=") + QString::fromStdString(config.string()),
                                 // Lets weston-screenshooter take screenshots.
                                 QStringLiteral("--debug")};
        if (onServer) {
            env.insert(QStringLiteral("DISPLAY"), onServer->display());
            arguments << QStringLiteral("--backend=x11-backend.so");
        } else {
            arguments << QStringLiteral("--backend=headless-backend.so");
        }
        m_compositor.setProcessEnvironment(env);
        m_compositor.setProcessChannelMode(QProcess::MergedChannels);
        m_compositor.start(QStringLiteral("weston"), arguments);
        if (!m_compositor.waitForStarted(10000))
            return;
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        m_bus.waitForStarted(10000);
        // Ready once its shell has drawn the desktop's background.
        m_ready = testsupport::waitUntil(
            [&] {
                m_bus.waitForReadyRead(20);
                m_busAddress += m_bus.readAllStandardOutput();
                const QImage shot = screenshot();
                return m_busAddress.contains('\n') && !shot.isNull() && shownOnDesktop(shot).isEmpty();
            },
            60000);
        m_busAddress = m_busAddress.trimmed();
    }
    ~Weston() { end(); }
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // Whether it runs and shows its desktop, else what it said.
    bool ready() const { return m_ready && m_compositor.state() == QProcess::Running; }
    QByteArray output()
    {
        m_output += m_compositor.readAll();
        return m_output;
    }
    QString runtimeFolder() const { return QString::fromStdString(m_runtime.path().string()); }

    // Ends it (as a compositor that is ended or crashes: its clients lose
    // their connection), and the session bus with it.
    void end()
    {
        for (QProcess* process : {&m_compositor, &m_bus})
            endProcess(*process);
    }

    // The settings a program needs to show its windows here, natively
    // (Qt's Wayland platform), with no X server to fall back to.
    QStringList environment() const
    {
        return {QStringLiteral("XDG_RUNTIME_DIR=") + runtimeFolder(), QStringLiteral("WAYLAND_DISPLAY=") + kSocket,
                QStringLiteral("QT_QPA_PLATFORM=wayland"),
                QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + QString::fromUtf8(m_busAddress)};
    }
    // The run on this desktop, where a user answers the program's dialogs.
    testsupport::AppRun shown(testsupport::AppRun run) const
    {
        run.environment << environment();
        run.unsetEnvironment << QStringLiteral("VEREVU_NONINTERACTIVE") << QStringLiteral("DISPLAY");
        return run;
    }

    // What the compositor shows now (null when no screenshot could be
    // taken).
    QImage screenshot() const
    {
        testsupport::TempFolder folder;
        QProcess shooter;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        shooter.setProcessEnvironment(env);
        shooter.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        shooter.start(QStringLiteral("weston-screenshooter"), QStringList());
        if (!shooter.waitForFinished(20000) || shooter.exitCode() != 0)
            return QImage();
        for (const std::string& name : testsupport::namesIn(folder.path()))
            return QImage(QString::fromStdString((folder / name).string())).convertToFormat(QImage::Format_RGB32);
        return QImage();
    }

    // The bounds of what the screenshot shows on the desktop's background
    // (the program's windows with their frames); empty when nothing is. The
    // pointer, which weston draws on an X server, counts for nothing: only
    // rows and columns with more of the picture than a pointer has count.
    static QRect shownOnDesktop(const QImage& shot)
    {
        constexpr int kMorePixelsThanAPointer = 64;
        std::vector<int> columns(size_t(std::max(0, shot.width())), 0);
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < shot.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            int inRow = 0;
            for (int x = 0; x < shot.width(); ++x) {
                if (line[x] != kBackground) {
                    ++inRow;
                    ++columns[size_t(x)];
                }
            }
            if (inRow > kMorePixelsThanAPointer) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        const auto counts = [](int pixels) { return pixels > kMorePixelsThanAPointer; };
        const auto left = std::find_if(columns.begin(), columns.end(), counts);
        const auto right = std::find_if(columns.rbegin(), columns.rend(), counts);
        if (top < 0 || left == columns.end())
            return QRect();
        return QRect(QPoint(int(left - columns.begin()), top),
                     QPoint(int(columns.rend() - right) - 1, bottom));
    }

private:
    static inline const QString kSocket = QStringLiteral("verevu-test-wayland");
    testsupport::TempFolder m_runtime;
    QProcess m_compositor;
    QProcess m_bus;
    QByteArray m_busAddress;
    QByteArray m_output;
    bool m_ready = false;
};

// sway, headless, with a runtime folder and a socket of its own: a Wayland
// desktop that offers xdg-activation, and hands out the tokens a launcher
// gives the programs it starts. sway refuses to run as root: run by root,
// it runs as user 65534, in a runtime folder of that user's; the program
// reaches its socket by the socket's full path.
class Sway {
public:
    Sway()
    {
        const bool asRoot = ::geteuid() == 0;
        const uid_t user = asRoot ? 65534 : ::geteuid();
        if (asRoot && ::chown(m_runtime.path().c_str(), user, user) != 0)
            return;
        std::filesystem::permissions(m_runtime.path(), std::filesystem::perms::owner_all);
        std::filesystem::permissions(m_programRuntime.path(), std::filesystem::perms::owner_all);
        m_config = m_programRuntime / "sway.config";
        testsupport::writeFile(m_config, "output HEADLESS-1 resolution 1280x900\n");
        std::filesystem::permissions(m_config, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                   std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
        std::filesystem::permissions(m_programRuntime.path(), std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), runtimeFolder());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        m_compositor.setProcessEnvironment(env);
        m_compositor.setProcessChannelMode(QProcess::MergedChannels);
        QStringList command = {QStringLiteral("sway"), QStringLiteral("-c"), QString::fromStdString(m_config.string())};
        if (asRoot)
            command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups")} +
                      command;
        m_compositor.start(command.first(), command.mid(1));
        if (!m_compositor.waitForStarted(10000))
            return;
        // Ready once it answers on its control socket.
        m_ready = testsupport::waitUntil(
            [&] {
                for (const std::string& name : testsupport::namesIn(m_runtime.path())) {
                    if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos)
                        m_socket = QString::fromStdString((m_runtime / name).string());
                    else if (name.rfind("sway-ipc.", 0) == 0)
                        m_control = QString::fromStdString((m_runtime / name).string());
                }
                return !m_socket.isEmpty() && !m_control.isEmpty() &&
                       !message({QStringLiteral("-t"), QStringLiteral("get_version")}).isEmpty();
            },
            30000);
    }
    ~Sway() { endProcess(m_compositor); }
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    // Whether it runs and answers, else what it said.
    bool ready() const { return m_ready && m_compositor.state() == QProcess::Running; }
    QByteArray output()
    {
        m_output += m_compositor.readAll();
        return m_output;
    }
    QString runtimeFolder() const { return QString::fromStdString(m_runtime.path().string()); }
    // Sends it a signal (SIGSTOP holds it, as a compositor too busy to
    // answer; SIGCONT lets it go on), while it runs.
    void signal(int number)
    {
        if (m_compositor.state() == QProcess::Running)
            ::kill(static_cast<pid_t>(m_compositor.processId()), number);
    }

    // What swaymsg answers (a command, or a question with -t).
    QByteArray message(const QStringList& arguments) const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SWAYSOCK"), m_control);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("swaymsg"), arguments);
        if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
            return QByteArray();
        return tool.readAllStandardOutput();
    }

    // The settings a program needs to show its windows here, natively
    // (Qt's Wayland platform); its runtime folder is its own.
    QStringList environment() const
    {
        return {QStringLiteral("XDG_RUNTIME_DIR=") + QString::fromStdString(m_programRuntime.path().string()),
                QStringLiteral("WAYLAND_DISPLAY=") + m_socket, QStringLiteral("QT_QPA_PLATFORM=wayland")};
    }
    testsupport::AppRun shown(testsupport::AppRun run) const
    {
        run.environment << environment();
        run.unsetEnvironment << QStringLiteral("VEREVU_NONINTERACTIVE") << QStringLiteral("DISPLAY");
        return run;
    }

    // A token for the program to start with, as a launcher asks it of the
    // compositor; empty when none came.
    QByteArray activationToken() const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        tool.setProcessEnvironment(env);
        tool.start(QString::fromStdString((testsupport::buildDir() / "tests" / "wayland_activation_token").string()),
                   QStringList());
        if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
            return QByteArray();
        return tool.readAllStandardOutput().trimmed();
    }

private:
    testsupport::TempFolder m_runtime;
    testsupport::TempFolder m_programRuntime;
    std::filesystem::path m_config;
    QProcess m_compositor;
    QString m_socket;
    QString m_control;
    QByteArray m_output;
    bool m_ready = false;
};

// Opens the window's first menu with a click on its title in the menu bar,
// and waits until the menu is on the screen, one more window of the
// program's than it had: the program has then handled every event that
// came before the click. False when it did not come within the time.
inline bool opensItsFirstMenu(const XServer& desktop, qint64 pid, const QByteArray& window, qsizetype windowsBefore)
{
    desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(window),
                     QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("click"), QStringLiteral("1")});
    return testsupport::waitUntil([&] { return desktop.visibleWindows(pid).size() > windowsBefore; }, 120000);
}

// The menu that opensItsFirstMenu opened closes with Escape.
inline bool closesItsMenu(const XServer& desktop, qint64 pid, qsizetype windowsBefore)
{
    desktop.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    return testsupport::waitUntil([&] { return desktop.visibleWindows(pid).size() == windowsBefore; });
}

} // namespace desktoprun
