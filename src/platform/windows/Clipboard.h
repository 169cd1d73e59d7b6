#pragma once

#include <QString>

namespace platform {

// The desktop's clipboard, as plain text.
void setClipboardText(const QString& text);
QString clipboardText();

} // namespace platform
