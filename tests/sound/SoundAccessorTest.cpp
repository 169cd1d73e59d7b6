// Sound accessors: one load attempt per run, the same kept sound at every call.
#include "SoundTestSupport.h"

#include "resources/sounds/SoundSlot.h"

#include <gtest/gtest.h>

using soundtest::ResourcesFolder;
using soundtest::writeToneWav;
using testsupport::TempFolder;

TEST(SoundAccessor, KeepsTheSoundOfItsFirstCall)
{
    TempFolder temp;
    ResourcesFolder resources(temp.path());
    writeToneWav(temp / "effect.mp3", 200);
    SoundSlot slot("effect.mp3");
    EXPECT_FALSE(slot.loaded());
    const platform::SoundPtr first = slot.get();
    ASSERT_TRUE(first);
    EXPECT_TRUE(slot.loaded());
    std::filesystem::remove(temp / "effect.mp3");
    EXPECT_EQ(slot.get(), first); // the very same object, without the file
}

TEST(SoundAccessor, AFailedFirstCallIsNeverRetried)
{
    TempFolder temp;
    ResourcesFolder resources(temp.path());
    testsupport::writeFile(temp / "broken.mp3", "not a sound");
    SoundSlot missing("late.mp3");
    SoundSlot broken("broken.mp3");
    SoundSlot neighbour("neighbour.mp3");
    writeToneWav(temp / "neighbour.mp3", 200);

    EXPECT_FALSE(missing.get());
    EXPECT_FALSE(broken.get());
    // The files put right later change nothing for this run ...
    writeToneWav(temp / "late.mp3", 200);
    writeToneWav(temp / "broken.mp3", 200);
    EXPECT_FALSE(missing.get());
    EXPECT_FALSE(broken.get());
    // ... and a failure of one accessor does not touch another.
    EXPECT_TRUE(neighbour.get());
}

TEST(SoundAccessor, WithoutAResourcesFolderGivesNone)
{
    TempFolder temp;
    ResourcesFolder resources(temp / "no-such-folder");
    SoundSlot slot("effect.mp3");
    EXPECT_FALSE(slot.get());
    EXPECT_TRUE(slot.loaded());
    std::filesystem::create_directory(temp / "no-such-folder");
    writeToneWav(temp / "no-such-folder" / "effect.mp3", 200);
    EXPECT_FALSE(slot.get());
}
