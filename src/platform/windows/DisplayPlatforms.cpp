#include "platform/windows/DisplayPlatforms.h"

#include "platform/text/UntrustedText.h"

#include <QByteArray>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace platform {

namespace {

// Qt's platform names in a list such as "wayland;xcb:parameter".
QStringList platformNames(const QByteArray& list)
{
    QStringList names;
    for (const QByteArray& entry : list.split(';')) {
        const QString name = QString::fromLocal8Bit(entry).section(QLatin1Char(':'), 0, 0).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

bool isWayland(const QString& platform)
{
    return platform.startsWith(QLatin1String("wayland"), Qt::CaseInsensitive);
}

// An option of the command line and its value as a line quotes them, the
// value as a shell reads it back (shellWord).
QString argumentAsGiven(const char* option, const QByteArray& value)
{
    return QString::fromLocal8Bit(option) + QLatin1Char(' ') + shellWord(QString::fromLocal8Bit(value));
}

} // namespace

DisplayPlatforms::DisplayPlatforms(int argc, const char* const* argv)
{
    // Qt reads "--name" as "-name", and the last of an option given twice;
    // an empty value counts as given.
    std::optional<QByteArray> platformArgument;
    for (int i = 1; i + 1 < argc; ++i) {
        QByteArray option(argv[i]);
        if (option.startsWith("--"))
            option.remove(0, 1);
        if (option == "-platform") {
            platformArgument = argv[i + 1];
            m_namedBy = argumentAsGiven(argv[i], *platformArgument);
            ++i;
        } else if (option == "-display") {
            // An empty one names none: the X server of DISPLAY is tried.
            m_displayArgument = *argv[i + 1] ? argumentAsGiven(argv[i], argv[i + 1]) : QString();
            ++i;
        }
    }
    if (platformArgument) {
        m_names = platformNames(*platformArgument);
        return;
    }
    const QByteArray variable = qgetenv("QT_QPA_PLATFORM");
    if (!variable.isEmpty()) {
        m_names = platformNames(variable);
        m_namedBy = QStringLiteral("QT_QPA_PLATFORM=") + shellWord(QString::fromLocal8Bit(variable));
        return;
    }
    m_names = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland"
                  ? QStringList {QStringLiteral("wayland"), QStringLiteral("xcb")}
                  : QStringList {QStringLiteral("xcb")};
}

bool DisplayPlatforms::mayUseWayland() const
{
    if (std::none_of(m_names.begin(), m_names.end(), isWayland))
        return false;
    return std::all_of(m_names.begin(), m_names.end(), isWayland) || waylandDisplayReachable();
}

bool waylandDisplayReachable()
{
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) {
        bool number = false;
        const int handed = qEnvironmentVariableIntValue("WAYLAND_SOCKET", &number);
        struct stat status {};
        return number && ::fstat(handed, &status) == 0 && S_ISSOCK(status.st_mode);
    }
    QByteArray path = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ? qgetenv("WAYLAND_DISPLAY") : "wayland-0";
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (!runtime.startsWith('/'))
            return false;
        path = runtime + '/' + path;
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return false;
    // A compositor whose queue of new connections is full (EAGAIN) listens
    // all the same.
    const bool reached =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
    ::close(socket);
    return reached;
}

} // namespace platform
