#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace platform {

// The frame the X window manager will draw around a top-level window that
// is not mapped yet, asked of it as the window-manager standard has it
// (_NET_REQUEST_FRAME_EXTENTS, which it answers by setting
// _NET_FRAME_EXTENTS on the window): the size a window is given before it
// is mapped can then fit the screen with its frame, title bar included.
// None on another windowing system, where the window manager does not offer
// the request, or when it does not answer within kFrameAnswerMs: a window
// manager that did not answer is not asked again while it runs. fluxbox,
// which offers the request but answers it only for windows it shows, is
// not asked. The top-level window given (hidden) is made on the X server for
// the request.
std::optional<QMargins> frameBeforeMapping(QWidget* window);

// Far longer than a window manager takes to answer (a few milliseconds; the
// first time after it started, while it loads its theme, up to half a
// second), short beside a start.
inline constexpr int kFrameAnswerMs = 1000;

} // namespace platform
