#pragma once

namespace platform {

// The caret of a text field blinks while the user works in the field and
// stops blinking (it stays shown) once nothing was typed or clicked for a
// while, as on GTK desktops: a blinking caret wakes the program twice a
// second for as long as the field keeps the focus. The next key, click or
// change of focus makes it blink again.
//
// Watches the application's input from the first call on (one watch per Qt
// application); with no text field in focus it keeps no timer.
void limitCaretBlinking();

// How long the caret blinks after the last input: 10 seconds, unless set.
void setCaretBlinkTimeout(int milliseconds);
int caretBlinkTimeout();

} // namespace platform
