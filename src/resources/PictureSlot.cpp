#include "resources/PictureSlot.h"

#include "platform/Folders.h"

void PictureSlot::load()
{
    const std::filesystem::path folder = platform::resourcesFolder();
    if (folder.empty())
        return;
    m_picture = platform::Picture::open(folder / m_fileName);
}
