#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The display platforms Qt tries as the Qt application is made, in the order
// it tries them, and where they and the X server were named: read from the
// command line and the environment before Qt takes its own arguments out of
// the command line. Qt 6 takes the command line's "-platform" (or
// "--platform"), else QT_QPA_PLATFORM, else Wayland and then X11 where a
// Wayland display or a Wayland session is named (WAYLAND_DISPLAY set,
// XDG_SESSION_TYPE=wayland, whatever else XDG_SESSION_TYPE says), else X11.
class DisplayPlatforms {
public:
    DisplayPlatforms(int argc, const char* const* argv);

    // Qt's names of the platforms ("wayland", "xcb"), without parameters;
    // none where the value that names them names none ("", ";").
    const QStringList& names() const { return m_names; }
    // Where the platforms were named, as a line quotes it, the value as a
    // shell reads it back ("-platform nosuch", "-platform ''",
    // "QT_QPA_PLATFORM='x y'": shellWord); empty when Qt chose them itself.
    const QString& namedBy() const { return m_namedBy; }
    // The X server the command line names ("-display :1", "-display ';'"),
    // as a line quotes it; empty when it names none (an empty value names
    // none: Qt then tries the one DISPLAY names).
    const QString& displayArgument() const { return m_displayArgument; }

    // Whether Qt will show the windows on a Wayland compositor, whose
    // platform loads the display's graphics driver as it starts: Wayland is
    // the only platform named, or it is among those Qt tries and a
    // compositor answers where Qt's Wayland platform connects.
    bool mayUseWayland() const;

private:
    QStringList m_names;
    QString m_namedBy;
    QString m_displayArgument;
};

// Whether a Wayland compositor takes connections where the Wayland library
// connects: the socket it was handed (WAYLAND_SOCKET), else the one
// WAYLAND_DISPLAY names ("wayland-0" when it is not set), in XDG_RUNTIME_DIR
// unless its path is absolute. A socket that a compositor no longer listens
// on (a variable left from a session that ended) takes none.
bool waylandDisplayReachable();

} // namespace platform
