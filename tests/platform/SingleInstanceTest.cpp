// One running program per data folder: the lock, the answered hand-over, and
// the answers when no hand-over is possible. The holder runs in a thread of
// its own with its own event loop, as a running program does for a later
// start; the real executable is tried in tests/app.
#include "TestSupport.h"

#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLockFile>
#include <QThread>

#include <atomic>
#include <thread>

namespace fs = std::filesystem;
using platform::SingleInstance;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

class Holder {
public:
    Holder(const fs::path& folder, std::function<bool()> shown)
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        onThread([&] {
            m_instance = std::make_unique<SingleInstance>();
            m_instance->activationRequested = [this] { ++activations; };
            m_instance->windowShown = std::move(shown);
            m_instance->showWaitMs = 300;
            claimed = m_instance->claim(folder);
        });
    }
    ~Holder()
    {
        release();
        m_thread.quit();
        m_thread.wait();
    }

    // Runs on the holder's thread and waits for it.
    void onThread(const std::function<void()>& work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }
    // The holder's event loop stops for a while, as a frozen program's does.
    void freeze(int ms)
    {
        QMetaObject::invokeMethod(&m_context, [ms] { QThread::msleep(ms); }, Qt::QueuedConnection);
    }
    void stopListening()
    {
        onThread([this] { m_instance->stopListening(); });
    }
    void release()
    {
        onThread([this] { m_instance.reset(); });
    }

    SingleInstance::Claim claimed = SingleInstance::Claim::Busy;
    std::atomic<int> activations {0};

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<SingleInstance> m_instance;
};

} // namespace

TEST(SingleInstance, ALaterClaimIsAnsweredOnceTheHoldersWindowIsShown)
{
    TempFolder temp;
    std::atomic<bool> shown {false};
    Holder first(temp.path(), [&] { return shown.load(); });
    ASSERT_EQ(first.claimed, SingleInstance::Claim::Owner);

    // Another folder is another program's.
    TempFolder other;
    EXPECT_EQ(SingleInstance().claim(other.path()), SingleInstance::Claim::Owner);

    // The answer waits until the window is shown.
    std::thread showLater([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        shown = true;
    });
    EXPECT_EQ(SingleInstance().claim(temp.path(), 5000), SingleInstance::Claim::HandedOver);
    EXPECT_TRUE(shown);
    showLater.join();
    EXPECT_EQ(first.activations, 1);
    EXPECT_EQ(SingleInstance().claim(temp.path(), 5000), SingleInstance::Claim::HandedOver);
    EXPECT_EQ(first.activations, 2);

    // A window that does not come up is said so, not claimed.
    shown = false;
    EXPECT_EQ(SingleInstance().claim(temp.path(), 5000), SingleInstance::Claim::NotShown);
    EXPECT_EQ(first.activations, 3);
}

TEST(SingleInstance, AQuittingHolderIsWaitedForAndAFrozenOneIsBusy)
{
    TempFolder temp;
    {
        Holder frozen(temp.path(), [] { return true; });
        ASSERT_EQ(frozen.claimed, SingleInstance::Claim::Owner);
        frozen.freeze(1500);
        EXPECT_EQ(SingleInstance().claim(temp.path(), 700), SingleInstance::Claim::Busy);
    }

    // A holder that has begun to quit no longer answers: the later start
    // waits for its lock, and holds the folder once it is gone.
    Holder quitting(temp.path(), [] { return true; });
    ASSERT_EQ(quitting.claimed, SingleInstance::Claim::Owner);
    quitting.stopListening();
    std::thread quitLater([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        quitting.release();
    });
    SingleInstance next;
    EXPECT_EQ(next.claim(temp.path(), 5000), SingleInstance::Claim::Owner);
    quitLater.join();
    EXPECT_EQ(quitting.activations, 0);
}

TEST(SingleInstance, ALockNobodyCanAnswerForIsStaleAfterAShortWhile)
{
    TempFolder temp;
    const fs::path lock = SingleInstance::lockFile(temp.path());
    EXPECT_EQ(lock.filename(), "verevu2014.lock");
    // Empty, or written on another host (a shared home folder).
    for (const std::string& content : {std::string(), std::string("4242\nverevu2014\nelsewhere.example\n")}) {
        SCOPED_TRACE(content);
        writeFile(lock, content);
        SingleInstance instance;
        EXPECT_EQ(instance.claim(temp.path(), 10000), SingleInstance::Claim::Owner);
        EXPECT_EQ(SingleInstance::holder(temp.path()), QCoreApplication::applicationPid());
    }

    // A live holder of this host without a socket (this very process holds
    // the lock) is never taken over.
    QLockFile held(QString::fromStdString(lock.string()));
    ASSERT_TRUE(held.tryLock(0));
    EXPECT_EQ(SingleInstance().claim(temp.path(), 2500), SingleInstance::Claim::Busy);
    held.unlock();

    // No lock can be made where the folder is gone.
    EXPECT_EQ(SingleInstance().claim(temp / "gone", 200), SingleInstance::Claim::Unguarded);
}
