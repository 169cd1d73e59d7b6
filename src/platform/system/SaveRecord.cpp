#include "platform/system/SaveRecord.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

struct Write {
    uint64_t id = 0;
    fs::path path;
    WriteUnderWay shown;
    // Its rename is on its way.
    bool renaming = false;
};

struct Kept {
    fs::path path;
    std::string name;
    // What the file holds as far as this run knows (what it read, or what
    // its last save that landed wrote), and what the run holds of it.
    std::string onDisk;
    std::string held;
    bool saved = false;
    // Saves begun whose replacement has not said how it went, oldest first.
    std::deque<std::pair<uint64_t, std::string>> queued;
    // What the last save that failed was to write.
    bool failedKnown = false;
    std::string failed;
    int error = 0;
};

// Its lock is never held across anything that may wait (a write, a flush,
// a rename): the watch that ends the program takes it too.
struct Record {
    std::mutex lock;
    std::condition_variable renamed;
    bool ending = false;
    uint64_t steps = 0;
    uint64_t nextId = 1;
    std::vector<Write> writes;
    std::vector<Kept> kept;
};

Record& record()
{
    // Never destroyed: the watch may read it as the process ends.
    static auto* made = new Record;
    return *made;
}

// Where the program ends without its main thread, a write that would begin
// or land waits for the end, which comes at once.
[[noreturn]] void waitForTheEnd(std::unique_lock<std::mutex>& hold)
{
    hold.unlock();
    for (;;)
        ::pause();
}

Kept& keptEntry(Record& r, const fs::path& file)
{
    for (Kept& entry : r.kept) {
        if (entry.path == file)
            return entry;
    }
    Kept entry;
    entry.path = file;
    entry.name = file.filename().string();
    r.kept.push_back(std::move(entry));
    return r.kept.back();
}

Write* writeOf(Record& r, uint64_t id)
{
    for (Write& write : r.writes) {
        if (write.id == id)
            return &write;
    }
    return nullptr;
}

} // namespace

SaveUnderWay::SaveUnderWay(const fs::path& file, std::string name)
{
    Record& r = record();
    std::unique_lock<std::mutex> hold(r.lock);
    if (r.ending)
        waitForTheEnd(hold);
    m_id = r.nextId++;
    Write write;
    write.id = m_id;
    write.path = file;
    write.shown.name = name.empty() ? file.filename().string() : std::move(name);
    write.shown.since = std::chrono::steady_clock::now();
    r.writes.push_back(std::move(write));
    ++r.steps;
}

SaveUnderWay::~SaveUnderWay()
{
    end();
}

void SaveUnderWay::landing()
{
    Record& r = record();
    std::unique_lock<std::mutex> hold(r.lock);
    if (r.ending)
        waitForTheEnd(hold);
    if (Write* write = writeOf(r, m_id))
        write->renaming = true;
}

void SaveUnderWay::landed(bool landed, int error)
{
    Record& r = record();
    {
        const std::lock_guard<std::mutex> hold(r.lock);
        Write* write = writeOf(r, m_id);
        if (!write)
            return;
        write->renaming = false;
        write->shown.landed = landed;
        for (Kept& entry : r.kept) {
            if (entry.path != write->path || entry.queued.empty())
                continue;
            std::string fingerprint = std::move(entry.queued.front().second);
            entry.queued.pop_front();
            if (landed) {
                entry.onDisk = std::move(fingerprint);
                entry.saved = true;
                entry.failedKnown = false;
            } else {
                entry.failed = std::move(fingerprint);
                entry.failedKnown = true;
                entry.error = error;
            }
        }
    }
    r.renamed.notify_all();
}

void SaveUnderWay::end()
{
    if (m_id == 0)
        return;
    Record& r = record();
    {
        const std::lock_guard<std::mutex> hold(r.lock);
        r.writes.erase(std::remove_if(r.writes.begin(), r.writes.end(),
                                      [this](const Write& write) { return write.id == m_id; }),
                       r.writes.end());
        ++r.steps;
    }
    r.renamed.notify_all();
    m_id = 0;
}

void noteKeptFileRead(const fs::path& file, const std::string& fingerprint)
{
    Record& r = record();
    const std::lock_guard<std::mutex> hold(r.lock);
    Kept& entry = keptEntry(r, file);
    entry.onDisk = fingerprint;
    entry.held = fingerprint;
    entry.failedKnown = false;
}

void noteKeptFileHeld(const fs::path& file, const std::string& fingerprint)
{
    Record& r = record();
    const std::lock_guard<std::mutex> hold(r.lock);
    keptEntry(r, file).held = fingerprint;
}

uint64_t noteSaveOf(const fs::path& file, const std::string& fingerprint)
{
    Record& r = record();
    const std::lock_guard<std::mutex> hold(r.lock);
    Kept& entry = keptEntry(r, file);
    entry.held = fingerprint;
    const uint64_t save = r.nextId++;
    entry.queued.emplace_back(save, fingerprint);
    return save;
}

void noteSaveFailed(uint64_t save, int error)
{
    Record& r = record();
    const std::lock_guard<std::mutex> hold(r.lock);
    for (Kept& entry : r.kept) {
        const auto queued = std::find_if(entry.queued.begin(), entry.queued.end(),
                                         [save](const auto& waiting) { return waiting.first == save; });
        if (queued == entry.queued.end())
            continue;
        entry.failed = std::move(queued->second);
        entry.failedKnown = true;
        entry.error = error;
        entry.queued.erase(queued);
        return;
    }
}

std::vector<KeptFile> keptFiles()
{
    Record& r = record();
    const std::lock_guard<std::mutex> hold(r.lock);
    std::vector<KeptFile> files;
    for (const Kept& entry : r.kept) {
        if (entry.held == entry.onDisk) {
            if (entry.saved)
                files.push_back({entry.name, KeptFileState::Saved, 0});
        } else if (entry.failedKnown && entry.failed == entry.held) {
            files.push_back({entry.name, KeptFileState::NotSaved, entry.error});
        } else {
            files.push_back({entry.name, KeptFileState::Unsaved, 0});
        }
    }
    return files;
}

SavesNow savesNow()
{
    Record& r = record();
    const std::lock_guard<std::mutex> hold(r.lock);
    SavesNow now;
    now.steps = r.steps;
    for (const Write& write : r.writes)
        now.underWay.push_back(write.shown);
    if (!r.writes.empty())
        now.oldest = r.writes.front().id;
    return now;
}

bool endUnlessSaving()
{
    Record& r = record();
    const std::lock_guard<std::mutex> hold(r.lock);
    if (!r.writes.empty())
        return false;
    r.ending = true;
    return true;
}

std::vector<WriteUnderWay> endGivingUpSaves(std::chrono::milliseconds renameWait)
{
    Record& r = record();
    std::unique_lock<std::mutex> hold(r.lock);
    r.ending = true;
    // A rename is a moment's work where the disk answers at all: what it
    // did is then said as it is.
    r.renamed.wait_for(hold, renameWait, [&r] {
        return std::none_of(r.writes.begin(), r.writes.end(), [](const Write& write) { return write.renaming; });
    });
    std::vector<WriteUnderWay> givenUp;
    for (const Write& write : r.writes)
        givenUp.push_back(write.shown);
    return givenUp;
}

} // namespace platform
