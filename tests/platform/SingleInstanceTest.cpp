// One running program per data folder: the lock, the hand-over and the
// answers when no hand-over is possible.
#include "TestSupport.h"

#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QLockFile>

namespace fs = std::filesystem;
using platform::SingleInstance;
using testsupport::TempFolder;

TEST(SingleInstance, ALaterClaimHandsOverToTheHolderUntilItEnds)
{
    TempFolder temp;
    auto first = std::make_unique<SingleInstance>();
    int activations = 0;
    first->activationRequested = [&] { ++activations; };
    ASSERT_EQ(first->claim(temp.path()), SingleInstance::Claim::Owner);
    EXPECT_EQ(first->claim(temp.path()), SingleInstance::Claim::Owner); // asking again changes nothing

    // Another folder is another program's.
    TempFolder other;
    EXPECT_EQ(SingleInstance().claim(other.path()), SingleInstance::Claim::Owner);

    for (int i = 1; i <= 2; ++i) {
        SingleInstance second;
        EXPECT_EQ(second.claim(temp.path(), 2000), SingleInstance::Claim::HandedOver);
        EXPECT_TRUE(testsupport::waitUntil([&] { return activations == i; }));
    }

    // Once the holder has ended, the next start holds the folder.
    first.reset();
    SingleInstance next;
    EXPECT_EQ(next.claim(temp.path(), 2000), SingleInstance::Claim::Owner);
}

TEST(SingleInstance, AHolderThatDoesNotAnswerOrNoLockAtAll)
{
    TempFolder temp;
    // A live holder without a socket (this very process holds the lock).
    QLockFile lock(QString::fromStdString((temp / "verevu2014.lock").string()));
    ASSERT_TRUE(lock.tryLock(0));
    EXPECT_EQ(SingleInstance().claim(temp.path(), 200), SingleInstance::Claim::Busy);
    lock.unlock();

    // No lock can be made where the folder is gone.
    EXPECT_EQ(SingleInstance().claim(temp / "gone", 200), SingleInstance::Claim::Unguarded);
}
