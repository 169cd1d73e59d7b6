#include "mainwindow/ToolbarUpdateButton.h"

#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"

ToolbarUpdateButton::ToolbarUpdateButton(TAK_UI_ToolbarButton& button)
    : m_button(button)
{
}

platform::PicturePtr ToolbarUpdateButton::pictureNamed(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    const auto accessorOf = [](const QString& accessor) -> artwork::Accessor {
        const std::string wanted = accessor.toStdString();
        for (size_t i = 0; i < artwork::kArtworkFiles.size(); ++i) {
            if (artwork::kArtworkFiles[i].accessor == wanted)
                return artwork::kAccessors[i];
        }
        return nullptr;
    };
    const artwork::Accessor normal = accessorOf(name);
    if (!normal)
        return nullptr;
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
