#pragma once

class QStyle;

namespace platform {

// The application's style with a behaviour changed for some widgets; each is
// made from the application's style when first asked for, shared by every
// widget given it, and goes with the application.

// A tall scroll bar drawn a band of rows at a time, each band on the
// painting thread (Qt's raster engine would hand the style's long fills and
// outlines to its thread pool piece by piece).
QStyle* bandedScrollBarStyle();

// No animation of a widget's move: for the content area of a main window,
// which would otherwise be moved through an animation object at each size.
QStyle* stillContentStyle();

} // namespace platform
