/*
 * Commits file replacements one after another on a single worker thread and brings each result
 * back to the event loop. A job stays in one shared list, guarded by the mutex, from its hand-over
 * through its commit until it is taken out for delivery. The worker marks it finished and posts a
 * call to deliver(), which finish() also calls directly once nothing is left to commit.
 */
#include "platform/system/FileCommitQueue.h"

#include <QMetaObject>
#include <QObject>

#include <system_error>
#include <vector>

namespace platform {

FileCommitQueue::FileCommitQueue()
    : m_receiver(std::make_unique<QObject>())
{
}

FileCommitQueue::~FileCommitQueue()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return allCommitted(); });
        m_stopping = true;
    }
    m_changed.notify_all();
    // Joined before the members go, since the worker still posts to m_receiver after its last
    // commit. Posted deliveries that have not run are dropped with the receiver.
    if (m_worker.joinable())
        m_worker.join();
}

void FileCommitQueue::commit(std::unique_ptr<FileReplacement> replacement, Done done,
                             FileReplacement::Durability durability)
{
    auto job = std::make_shared<Job>();
    job->replacement = std::move(replacement);
    job->durability = durability;
    job->done = std::move(done);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The worker starts with the first replacement handed over and then
        // waits for the next, using no time while there is none.
        if (!m_worker.joinable()) {
            try {
                m_worker = std::thread([this] { work(); });
            } catch (const std::system_error&) {
                // No thread to be had: committed here, after the earlier
                // ones (there are none without a worker), and told at once.
                lock.unlock();
                // This job never enters m_jobs; a null replacement reports false with error 0, as
                // it does on the worker.
                const bool committed = job->replacement && job->replacement->commit(job->durability);
                const int error = job->replacement ? job->replacement->error() : 0;
                job->replacement.reset();
                if (job->done)
                    job->done(committed, error);
                return;
            }
        }
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_all();
}

bool FileCommitQueue::busy() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return !m_jobs.empty();
}

void FileCommitQueue::finish()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return allCommitted(); });
    }
    deliver();
}

bool FileCommitQueue::allCommitted() const
{
    for (const std::shared_ptr<Job>& job : m_jobs) {
        if (!job->finished)
            return false;
    }
    return true;
}

void FileCommitQueue::work()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Finished jobs may still wait here for delivery, so the first unfinished one is
            // looked for. It is looked for before m_stopping is read, so a stop leaves no job
            // uncommitted.
            m_changed.wait(lock, [&] {
                for (const std::shared_ptr<Job>& waiting : m_jobs) {
                    if (!waiting->finished) {
                        job = waiting;
                        return true;
                    }
                }
                return m_stopping;
            });
            if (!job)
                return;
        }
        if (beforeEachCommit)
            beforeEachCommit();
        bool committed = false;
        int error = 0;
        if (job->replacement) {
            committed = job->replacement->commit(job->durability);
            error = job->replacement->error();
            // Released before the job is marked finished, so the replacement is gone by the time
            // finish() returns.
            job->replacement.reset();
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            job->committed = committed;
            job->error = error;
            job->finished = true;
        }
        m_changed.notify_all();
        QMetaObject::invokeMethod(m_receiver.get(), [this] { deliver(); }, Qt::QueuedConnection);
    }
}

void FileCommitQueue::deliver()
{
    std::vector<std::shared_ptr<Job>> finished;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Stops at the first unfinished job to keep the order: with A and B finished and C not, A
        // and B are taken and C stays. A later posted call may find nothing left to do.
        while (!m_jobs.empty() && m_jobs.front()->finished) {
            finished.push_back(m_jobs.front());
            m_jobs.pop_front();
        }
    }
    // Run without the mutex, so that a `done` may itself call commit() or busy().
    for (const std::shared_ptr<Job>& job : finished) {
        if (job->done)
            job->done(job->committed, job->error);
    }
}

} // namespace platform
