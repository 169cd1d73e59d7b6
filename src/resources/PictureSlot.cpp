#include "resources/PictureSlot.h"

#include "platform/Folders.h"

#include <utility>
#include <vector>

namespace {
// The preloading workers. Never destroyed: targets of static storage outlive main.
std::vector<std::future<void>>& workers()
{
    static auto* list = new std::vector<std::future<void>>();
    return *list;
}
} // namespace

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

void PictureSlot::preload(std::span<PictureSlot* const> targets)
{
    const std::filesystem::path folder = platform::resourcesFolder();
    if (folder.empty())
        return;
    std::vector<std::pair<std::filesystem::path, std::promise<platform::PicturePtr>>> jobs;
    for (PictureSlot* slot : targets) {
        if (!slot || slot->m_picture || slot->m_pending)
            continue;
        std::promise<platform::PicturePtr> promise;
        slot->m_pending = std::make_unique<std::future<platform::PicturePtr>>(promise.get_future());
        jobs.emplace_back(folder / slot->m_fileName, std::move(promise));
    }
    if (jobs.empty())
        return;
    workers().push_back(std::async(std::launch::async, [jobs = std::move(jobs)]() mutable {
        for (auto& [file, promise] : jobs) {
            platform::PicturePtr picture;
            try {
                picture = platform::Picture::open(file);
            } catch (...) {
                // Out of memory: the slot reads the file itself when asked.
            }
            promise.set_value(std::move(picture));
        }
    }));
}

void PictureSlot::finishPreloads()
{
    for (std::future<void>& worker : workers())
        worker.wait();
    workers().clear();
}
