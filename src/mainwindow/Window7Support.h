#pragma once

// What the main window's handler files share.
#include "platform/graphics/Picture.h"
#include "tournament/TournamentNodes.h"
#include "toolkit/drawing/TAK_UI_Module.h"

#include <QString>

namespace window7 {

// Page, pane and language ids compare ignoring case, as every key does: a
// stored id written in another case names the same page.
using tournament::sameText;

using Icon = platform::PicturePtr (*)();

// The icon of a button from its artwork picture and double-resolution twin.
inline platform::PicturePtr iconOf(Icon normal, Icon twin)
{
    // Both pictures are fetched, the normal one first.
    const platform::PicturePtr picture = normal();
    return TAK_UI_Module::chooseImageByScreenDPI(picture, twin());
}

} // namespace window7
