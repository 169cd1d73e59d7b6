#pragma once

// What the main window's handler files share.
#include "platform/Picture.h"
#include "toolkit/drawing/TAK_UI_Module.h"

#include <QString>

namespace window7 {

// Page, pane and language ids compare ignoring case: a stored id written in
// another case names the same page.
inline bool sameId(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

using Icon = platform::PicturePtr (*)();

// The icon of a button from its artwork picture and double-resolution twin.
inline platform::PicturePtr iconOf(Icon normal, Icon twin)
{
    // Both pictures are fetched, the normal one first.
    const platform::PicturePtr picture = normal();
    return TAK_UI_Module::chooseImageByScreenDPI(picture, twin());
}

} // namespace window7
