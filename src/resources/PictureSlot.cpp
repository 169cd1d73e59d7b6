#include "resources/PictureSlot.h"

#include "platform/Folders.h"

void PictureSlot::load()
{
    if (m_pending) {
        m_picture = m_pending->get();
        m_pending.reset();
        if (m_picture)
            return;
    }
    const std::filesystem::path folder = platform::resourcesFolder();
    if (folder.empty())
        return;
    m_picture = platform::Picture::open(folder / m_fileName);
}

void PictureSlot::preload()
{
    if (m_picture || m_pending)
        return;
    const std::filesystem::path folder = platform::resourcesFolder();
    if (folder.empty())
        return;
    m_pending = std::make_unique<std::future<platform::PicturePtr>>(
        std::async(std::launch::async, [file = folder / m_fileName] { return platform::Picture::open(file); }));
}
