/*
 * Turns artwork names into pictures and passes them, with captions and redraws, on to a toolbar
 * button. The three icon setters share one lookup, whose null for an empty or unknown name goes on
 * to the button as it is. The button is held by reference, not owned, so it must outlive this
 * object.
 */
#include "mainwindow/ToolbarUpdateButton.h"

#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"

#include <iterator>
#include <string>
#include <string_view>

ToolbarUpdateButton::ToolbarUpdateButton(TAK_UI_ToolbarButton& button)
    : m_button(button)
{
}

platform::PicturePtr ToolbarUpdateButton::pictureNamed(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    const auto accessorOf = [](const QString& accessor) -> artwork::Accessor {
#define VEREVU_ARTWORK_ACCESSOR_NAME(accessor, file, index) std::string_view(#accessor),
        static constexpr std::string_view kNames[] = {VEREVU_ARTWORK_FILES(VEREVU_ARTWORK_ACCESSOR_NAME)};
#undef VEREVU_ARTWORK_ACCESSOR_NAME
        const std::string wanted = accessor.toStdString();
        // One index serves both arrays, so kNames must have the order and length of
        // artwork::kAccessors.
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (kNames[i] == wanted)
                return artwork::kAccessors[i];
        }
        return nullptr;
    };
    const artwork::Accessor normal = accessorOf(name);
    if (!normal)
        return nullptr;
    // For "button_update" this looks up "button_update2x"; a picture without such a twin is
    // returned as it is, whatever the screen.
    const artwork::Accessor twin = accessorOf(name + QStringLiteral("2x"));
    const platform::PicturePtr picture = normal();
    if (!twin)
        return picture;
    return TAK_UI_Module::chooseImageByScreenDPI(picture, twin());
}

void ToolbarUpdateButton::setIcon(const QString& picture)
{
    m_button.setIcon(pictureNamed(picture));
}

void ToolbarUpdateButton::setIconPressed(const QString& picture)
{
    m_button.setIconPressed(pictureNamed(picture));
}

void ToolbarUpdateButton::setIconDisabled(const QString& picture)
{
    m_button.setIconDisabled(pictureNamed(picture));
}

void ToolbarUpdateButton::setCaption(const QString& caption)
{
    m_button.setCaption(caption);
}

void ToolbarUpdateButton::refreshNow()
{
    // The progress shows while the download keeps the program busy.
    m_button.repaintNow();
}
