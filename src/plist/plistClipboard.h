#pragma once

#include <string>

// The system clipboard's text, as far as the diagnostic dump needs it. The
// application installs an adapter over its toolkit's clipboard.
class plistClipboard {
public:
    virtual ~plistClipboard() = default;
    virtual void setText(const std::string& text) = 0;
};
