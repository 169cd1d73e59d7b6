// Putting file replacements in place on a worker: in the order they were
// handed over, reported on the event loop, and waited for by whoever must
// see the files.
#include "TestSupport.h"

#include "platform/system/FileCommitQueue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cerrno>
#include <chrono>
#include <semaphore>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using platform::FileCommitQueue;
using platform::FileReplacement;
using testsupport::namesIn;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::waitUntil;
using testsupport::writeFile;

namespace {

std::unique_ptr<FileReplacement> replacementOf(const fs::path& target, const std::string& bytes)
{
    auto replacement = std::make_unique<FileReplacement>(target);
    EXPECT_TRUE(replacement->isOpen());
    EXPECT_TRUE(replacement->write(bytes));
    return replacement;
}

// A queue whose worker waits at each replacement until the test lets it go.
class HeldQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        queue = std::make_unique<FileCommitQueue>();
        queue->beforeEachCommit = [this] { gate.acquire(); };
    }
    void TearDown() override
    {
        gate.release(16);
        queue.reset();
    }

    // Lets the worker go a little later, from another thread, while the
    // test's own thread waits for it.
    std::thread releaseLater(std::ptrdiff_t commits = 1)
    {
        return std::thread([this, commits] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            gate.release(commits);
        });
    }

    TempFolder temp;
    std::counting_semaphore<64> gate {0};
    std::unique_ptr<FileCommitQueue> queue;
    // What each `done` was told (whether committed, and the error), and on
    // which thread it ran.
    std::vector<std::tuple<std::string, bool, int>> reported;
    std::vector<std::thread::id> reportedOn;

    FileCommitQueue::Done noting(const std::string& name)
    {
        return [this, name](bool committed, int error) {
            reported.emplace_back(name, committed, error);
            reportedOn.push_back(std::this_thread::get_id());
        };
    }
};

} // namespace

TEST_F(HeldQueue, CommitsInTheOrderHandedOverAndReportsOnTheEventLoop)
{
    const fs::path target = temp / "results.xml";
    writeFile(target, "old");
    // A target that no file can be renamed over: a folder that holds a file.
    const fs::path blocked = temp / "blocked";
    writeFile(blocked / "inside", "x");

    queue->commit(replacementOf(target, "first"), noting("first"));
    queue->commit(replacementOf(target, "second"), noting("second"));
    queue->commit(replacementOf(blocked, "never"), noting("blocked"));
    queue->commit(replacementOf(target, "third"), noting("third"));

    // Nothing is in place before the worker has committed it.
    EXPECT_TRUE(queue->busy());
    EXPECT_EQ(readFile(target), "old");
    QCoreApplication::processEvents();
    EXPECT_TRUE(reported.empty());

    gate.release(4);
    ASSERT_TRUE(waitUntil([&] { return !queue->busy(); }));
    EXPECT_EQ(readFile(target), "third");
    EXPECT_TRUE(fs::is_directory(blocked));
    // The blocked one is told the system's error that stopped it.
    const std::vector<std::tuple<std::string, bool, int>> expected = {
        {"first", true, 0}, {"second", true, 0}, {"blocked", false, EISDIR}, {"third", true, 0}};
    EXPECT_EQ(reported, expected);
    for (const std::thread::id& thread : reportedOn)
        EXPECT_EQ(thread, std::this_thread::get_id());
    // No sibling is left behind, committed or not.
    EXPECT_EQ(namesIn(temp.path()), (std::set<std::string> {"results.xml", "blocked"}));
}

TEST_F(HeldQueue, FinishWaitsForTheWorkerAndReportsAtOnce)
{
    const fs::path target = temp / "prefs.xml";
    writeFile(target, "old");
    queue->commit(replacementOf(target, "new"), noting("new"));
    queue->commit(replacementOf(target, "newer"), noting("newer"));

    std::thread releaser = releaseLater(2);
    queue->finish();
    releaser.join();
    // Waited for, not left to the event loop.
    EXPECT_EQ(readFile(target), "newer");
    EXPECT_FALSE(queue->busy());
    EXPECT_EQ(reported, (std::vector<std::tuple<std::string, bool, int>> {{"new", true, 0}, {"newer", true, 0}}));

    // Nothing handed over: finish returns at once.
    queue->finish();
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(HeldQueue, TheQueueGoesOnlyOnceWhatWasHandedOverIsInPlace)
{
    const fs::path target = temp / "results.xml";
    writeFile(target, "old");
    queue->commit(replacementOf(target, "new"), noting("new"));

    std::thread releaser = releaseLater();
    queue.reset();
    releaser.join();
    EXPECT_EQ(readFile(target), "new");
    // Its owner is going: nobody is told any more.
    QCoreApplication::processEvents();
    EXPECT_TRUE(reported.empty());
}
