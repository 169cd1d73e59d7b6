// The platform's sound: play, stop and is-playing on the dummy audio device,
// clones that play on their own, files that do not open, and no device.
#include "SoundTestSupport.h"

#include "CapturedLog.h"
#include "platform/sound/Sound.h"
#include "resources/sounds/SoundSlot.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <vector>

namespace fs = std::filesystem;
using soundtest::waitFor;
using soundtest::writeToneWav;
using testsupport::TempFolder;

TEST(PlatformSound, PlaysOnceStopsAndEndsByItself)
{
    TempFolder temp;
    writeToneWav(temp / "tone.wav", 400);
    platform::SoundPtr sound = platform::Sound::open(temp / "tone.wav");
    ASSERT_TRUE(sound) << platform::Sound::audioUnavailableReason().toStdString();
    EXPECT_NEAR(sound->durationMs(), 400, 5);
    EXPECT_FALSE(sound->isPlaying());

    sound->play();
    EXPECT_TRUE(sound->isPlaying());
    sound->stop();
    EXPECT_FALSE(sound->isPlaying());
    sound->stop(); // stopping a stopped sound is harmless

    // Played again from the start, it ends on its own (no looping).
    sound->play();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(waitFor([&] { return !sound->isPlaying(); }));
    EXPECT_FALSE(waitFor([&] { return sound->isPlaying(); }, 300));
}

TEST(PlatformSound, ClonesShareTheSamplesAndPlayOnTheirOwn)
{
    TempFolder temp;
    writeToneWav(temp / "long.wav", 3000);
    platform::SoundPtr kept = platform::Sound::open(temp / "long.wav");
    ASSERT_TRUE(kept);

    // More clones than the device starts with channels: each gets its own.
    std::vector<platform::SoundPtr> clones;
    for (int i = 0; i < 12; ++i) {
        clones.push_back(kept->clone());
        EXPECT_EQ(clones.back()->durationMs(), kept->durationMs());
        clones.back()->play();
    }
    for (const platform::SoundPtr& clone : clones)
        EXPECT_TRUE(clone->isPlaying());
    EXPECT_FALSE(kept->isPlaying());

    clones[3]->stop();
    EXPECT_FALSE(clones[3]->isPlaying());
    EXPECT_TRUE(clones[2]->isPlaying());
    EXPECT_TRUE(clones[4]->isPlaying());

    // A clone destroyed while playing gives its channel back; the others go on.
    clones[5].reset();
    platform::SoundPtr late = kept->clone();
    late->play();
    EXPECT_TRUE(late->isPlaying());
    EXPECT_TRUE(clones[6]->isPlaying());
}

TEST(PlatformSound, FilesThatAreNoSoundGiveNone)
{
    TempFolder temp;
    testsupport::writeFile(temp / "noise.mp3", std::string(4096, '\x5a'));
    testsupport::writeFile(temp / "empty.mp3", "");
    testsupport::writeFile(temp / "text.mp3", "not a sound");
    for (const char* name : {"missing.mp3", "noise.mp3", "empty.mp3", "text.mp3"})
        EXPECT_FALSE(platform::Sound::open(temp / name)) << name;
    EXPECT_FALSE(platform::Sound::open(temp.path())) << "a folder";
    EXPECT_TRUE(platform::Sound::audioAvailable());
    // None of them is left open.
    const fs::path folder = fs::canonical(temp.path());
    for (const fs::directory_entry& descriptor : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const fs::path target = fs::read_symlink(descriptor.path(), error);
        EXPECT_NE(target.parent_path(), folder) << target;
    }
}

namespace {
// Runs the test with an audio driver that does not exist, or with one that
// is there and a device it does not have, then puts the dummy device back.
class NoAudioDevice {
public:
    explicit NoAudioDevice(const char* driver = "verevu-no-such-driver", const char* device = nullptr)
        : m_previous(qgetenv("SDL_AUDIODRIVER"))
    {
        platform::Sound::closeAudio();
        qputenv("SDL_AUDIODRIVER", driver);
        if (device)
            qputenv("AUDIODEV", device);
    }
    ~NoAudioDevice()
    {
        platform::Sound::closeAudio();
        qputenv("SDL_AUDIODRIVER", m_previous);
        qunsetenv("AUDIODEV");
    }

private:
    QByteArray m_previous;
};
} // namespace

TEST(PlatformSound, WithoutADeviceEverySoundIsSilentAndTheReasonIsLogged)
{
    TempFolder temp;
    writeToneWav(temp / "tone.wav", 200);
    soundtest::ResourcesFolder resources(temp.path());
    {
        testsupport::CapturedLog log;
        NoAudioDevice noDevice;
        EXPECT_FALSE(platform::Sound::open(temp / "tone.wav"));
        EXPECT_FALSE(platform::Sound::audioAvailable());
        const QString reason = platform::Sound::audioUnavailableReason();
        EXPECT_TRUE(reason.contains(QStringLiteral("verevu-no-such-driver"))) << reason.toStdString();

        // The accessors say why in the debug log.
        SoundSlot slot("tone.wav");
        EXPECT_FALSE(slot.get());
        const QString text = log.Log().text();
        EXPECT_TRUE(text.contains(QStringLiteral("Sound effects off (tone.wav): ") + reason)) << text.toStdString();
    }

    // With a device again, sounds open and play.
    platform::SoundPtr sound = platform::Sound::open(temp / "tone.wav");
    ASSERT_TRUE(sound);
    sound->play();
    EXPECT_TRUE(sound->isPlaying());
}

// The audio libraries' own messages go to the log, never to standard error,
// which carries the program's own lines: ALSA says a line for each step of
// opening a device it does not have (eight on a machine without a sound
// card).
TEST(PlatformSound, TheAudioLibrariesOwnMessagesGoToTheLog)
{
    TempFolder temp;
    writeToneWav(temp / "tone.wav", 200);
    testsupport::CapturedLog log;
    NoAudioDevice noDevice("alsa", "verevu-no-such-device");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::Sound::open(temp / "tone.wav"));
    const std::string err = testing::internal::GetCapturedStderr();
    const QString reason = platform::Sound::audioUnavailableReason();
    EXPECT_EQ(QString::fromStdString(err), QStringLiteral("verevu2014: sound off, ") + reason + QLatin1Char('\n'));
    const QString text = log.Log().text();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(
        "^ALSA: pcm\\.c:\\d+:\\(snd_pcm_open_noupdate\\) Unknown PCM verevu-no-such-device$"),
        QRegularExpression::MultilineOption)))
        << text.toStdString();
}

TEST(PlatformSound, ASoundOfAnEarlierDeviceStaysSilent)
{
    TempFolder temp;
    writeToneWav(temp / "tone.wav", 1000);
    platform::SoundPtr before = platform::Sound::open(temp / "tone.wav");
    ASSERT_TRUE(before);
    before->play();
    platform::Sound::closeAudio();
    EXPECT_FALSE(before->isPlaying());

    ASSERT_TRUE(platform::Sound::audioAvailable());
    before->play();
    EXPECT_FALSE(before->isPlaying());
    platform::SoundPtr after = platform::Sound::open(temp / "tone.wav");
    ASSERT_TRUE(after);
    after->play();
    EXPECT_TRUE(after->isPlaying());
}

namespace {
// Whether the audio system runs a thread feeding the device.
bool audioThreadRuns()
{
    for (const QString& name : testsupport::threadNames()) {
        if (name.startsWith(QLatin1String("SDLAudio")))
            return true;
    }
    return false;
}
} // namespace

TEST(PlatformSound, TheDeviceRestsWhileSilentAndWakesForTheNextSound)
{
    TempFolder temp;
    writeToneWav(temp / "tone.wav", 3000);
    platform::SoundPtr kept = platform::Sound::open(temp / "tone.wav");
    ASSERT_TRUE(kept);
    platform::SoundPtr playing = kept->clone();
    playing->play();
    // The thread names itself once it runs.
    ASSERT_TRUE(waitFor([] { return audioThreadRuns(); }));

    // Not while a sound plays.
    platform::Sound::restDeviceWhileSilent();
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_TRUE(audioThreadRuns());

    // Silent: the device closes, and no thread of the audio system is left.
    playing->stop();
    platform::Sound::restDeviceWhileSilent();
    EXPECT_TRUE(waitFor([] { return !audioThreadRuns(); }));
    EXPECT_TRUE(platform::Sound::audioAvailable());
    EXPECT_FALSE(playing->isPlaying());

    // The next play opens it again, and the sounds opened before play on it.
    playing->play();
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_TRUE(waitFor([] { return audioThreadRuns(); }));
    platform::SoundPtr another = kept->clone();
    another->play();
    EXPECT_TRUE(another->isPlaying());
    another->stop();
    playing->stop();

    // A sound opened while the device rests opens it again too.
    platform::Sound::restDeviceWhileSilent();
    platform::SoundPtr opened = platform::Sound::open(temp / "tone.wav");
    ASSERT_TRUE(opened);
    opened->play();
    EXPECT_TRUE(opened->isPlaying());
    opened->stop();
}
