#include "resources/PictureSlot.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/FileLimits.h"
#include "platform/system/Folders.h"

#include <atomic>
#include <future>
#include <utility>
#include <vector>

// One file handed to a preloading worker. Whoever claims it first reads it:
// the worker, which then hands the picture over through the promise, or the
// slot's own get(), which then reads it on the spot.
struct PictureSlot::Pending {
    std::filesystem::path file;
    std::atomic<bool> claimed { false };
    std::promise<platform::PicturePtr> promise;
    std::future<platform::PicturePtr> future = promise.get_future(); // the slot's side

    bool claim() { return !claimed.exchange(true); }
};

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
        const std::shared_ptr<Pending> pending = std::move(m_pending);
        if (!pending->claim()) {
            m_picture = pending->future.get();
            if (m_picture)
                return;
        }
    }
    const std::filesystem::path folder = platform::resourcesFolder();
    if (folder.empty())
        return;
    const std::filesystem::path file = folder / m_fileName;
    platform::FileContents::Outcome outcome;
    m_picture = platform::Picture::open(file, &outcome);
    if (!m_picture)
        reportMissing(folder, file, outcome);
}

void PictureSlot::reportMissing(const std::filesystem::path& folder, const std::filesystem::path& file,
                                const platform::FileContents::Outcome& outcome)
{
    // Said once per file: the slot tries again at every use (a repaint asks
    // many times a second). Without the folder itself the start-up has said
    // so already, once for every picture.
    std::error_code error;
    if (m_reported || !std::filesystem::is_directory(folder, error))
        return;
    m_reported = true;
    const QString path = QString::fromStdString(file.string());
    switch (outcome.verdict) {
    case platform::FileContents::Verdict::Missing:
        platform::report(QStringLiteral("picture missing, drawn without it: ") + path);
        break;
    case platform::FileContents::Verdict::Unreadable:
        if (outcome.readerMissing) {
            // Every picture of a format without its reader: said once, for
            // all of them, by the lack of descriptors when that is the cause.
            const QString line = QString::fromStdString(outcome.reason) +
                                 QStringLiteral("; pictures that cannot be read are drawn without them (the first: ") +
                                 path + QLatin1Char(')');
            static bool said = false;
            if (outcome.error != 0)
                platform::reportFileProblem(line, outcome.error);
            else if (!std::exchange(said, true))
                platform::report(line);
            else
                platform::log(line);
            break;
        }
        // A lack of descriptors, which keeps one picture after another from
        // being opened, is said once, by its cause.
        platform::reportFileProblem(QStringLiteral("picture not readable (") + QString::fromStdString(outcome.reason) +
                                        QStringLiteral("), drawn without it: ") + path,
                                    outcome.error);
        break;
    case platform::FileContents::Verdict::Damaged:
    case platform::FileContents::Verdict::Parsed:
        platform::report(QStringLiteral("picture damaged, drawn without it: ") + path);
        break;
    }
}

void PictureSlot::preload(std::span<PictureSlot* const> targets)
{
    const std::filesystem::path folder = platform::resourcesFolder();
    if (folder.empty())
        return;
    std::vector<std::shared_ptr<Pending>> jobs;
    for (PictureSlot* slot : targets) {
        if (!slot || slot->m_picture || slot->m_pending)
            continue;
        slot->m_pending = std::make_shared<Pending>();
        slot->m_pending->file = folder / slot->m_fileName;
        jobs.push_back(slot->m_pending);
    }
    if (jobs.empty())
        return;
    workers().push_back(std::async(std::launch::async, [jobs = std::move(jobs)] {
        for (const std::shared_ptr<Pending>& job : jobs) {
            if (!job->claim())
                continue;
            platform::PicturePtr picture;
            try {
                picture = platform::Picture::open(job->file);
            } catch (...) {
                // Out of memory: the slot reads the file itself when asked.
            }
            job->promise.set_value(std::move(picture));
        }
    }));
}

void PictureSlot::finishPreloads()
{
    for (std::future<void>& worker : workers())
        worker.wait();
    workers().clear();
}

bool PictureSlot::finishPreloadsBy(std::chrono::steady_clock::time_point deadline)
{
    for (std::future<void>& worker : workers()) {
        if (worker.wait_until(deadline) != std::future_status::ready)
            return false;
    }
    workers().clear();
    return true;
}
