#pragma once

#include "platform/system/FileReplacement.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

namespace platform {

// Puts file replacements in place on a worker thread, so that the event loop
// does not wait for the disk (flushing a file and its folder takes tens of
// milliseconds). The caller prepares the replacement whole (written and
// checked) and hands it over; the worker only commits it. Replacements are
// committed one at a time in the order they were handed over, so an earlier
// one never lands over a later one.
//
// Until a replacement is committed its target stays as it was, so a program
// killed meanwhile leaves the old file or the new one, never half of one (an
// uncommitted sibling is removed at the next start). Whoever reads, removes
// or rewrites a target calls finish() first, and so does the program as it
// quits; the destructor, too, waits until everything handed over is
// committed, but runs no `done` any more.
class FileCommitQueue {
public:
    // Told, on the thread of the event loop, whether the replacement is in
    // place, and when it is not the system's error that stopped it
    // (FileReplacement::error()).
    using Done = std::function<void(bool committed, int error)>;

    FileCommitQueue();
    ~FileCommitQueue();
    FileCommitQueue(const FileCommitQueue&) = delete;
    FileCommitQueue& operator=(const FileCommitQueue&) = delete;

    // Hands a replacement over, to be committed after every earlier one;
    // `done` runs from the event loop once it is, or from finish(). When no
    // thread can be started the replacement is committed at once, and
    // `done` runs before this returns.
    void commit(std::unique_ptr<FileReplacement> replacement, Done done = {},
                FileReplacement::Durability durability = FileReplacement::Durability::Durable);
    // Whether a replacement handed over is not yet committed or its `done`
    // has not yet run.
    bool busy() const;
    // Waits until every replacement handed over is committed, then runs the
    // `done` of each that has not run yet, in order.
    void finish();

    // Runs on the worker before each commit; set before the first one. Tests
    // hold the worker with it to see what happens while a commit is under way.
    std::function<void()> beforeEachCommit;

private:
    struct Job {
        std::unique_ptr<FileReplacement> replacement;
        FileReplacement::Durability durability;
        Done done;
        bool committed = false;
        int error = 0;
        bool finished = false;
    };

    void work();
    // With the mutex held: whether no job waits for the worker.
    bool allCommitted() const;
    // Runs the `done` of the finished jobs at the front, in order.
    void deliver();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // Every job from its hand-over until its `done` has run.
    std::deque<std::shared_ptr<Job>> m_jobs;
    bool m_stopping = false;
    std::thread m_worker;
    // Lives on the event loop's thread: the worker posts its news to it.
    std::unique_ptr<QObject> m_receiver;
};

} // namespace platform
