// The sound mixer: toggling effects by id, the held list, the removal of
// ended sounds, and the choice of sound for each effect.
#include "SoundTestSupport.h"

#include "resources/sounds/Sounds.h"
#include "sound/TAK_Sound.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <map>

using soundtest::MixerProbe;
using soundtest::TestMixer;
using soundtest::waitFor;
using soundtest::writeToneWav;
using testsupport::TempFolder;

namespace {

class SoundMixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeToneWav(folder / "long.wav", 20000);
        writeToneWav(folder / "short.wav", 150);
        longSound = platform::Sound::open(folder / "long.wav");
        shortSound = platform::Sound::open(folder / "short.wav");
        ASSERT_TRUE(longSound && shortSound) << platform::Sound::audioUnavailableReason().toStdString();
        for (int32_t id = 1; id <= 6; ++id)
            mixer.sounds[id] = longSound;
    }

    std::vector<int32_t> heldIds() const
    {
        std::vector<int32_t> ids;
        for (const auto& sound : mixer.soundPlayingArray)
            ids.push_back(sound->soundId);
        return ids;
    }

    TempFolder folder;
    platform::SoundPtr longSound;
    platform::SoundPtr shortSound;
    TestMixer mixer;
};

} // namespace

TEST_F(SoundMixerTest, APressStartsAnEffectAndTheNextPressStopsIt)
{
    mixer.playEffectWithId(4, QString());
    EXPECT_TRUE(mixer.isPlayingEffectWithId(4));
    ASSERT_EQ(heldIds(), std::vector<int32_t>{4});
    const std::shared_ptr<TAK_Sound> held = mixer.soundPlayingArray.front();

    mixer.playEffectWithId(4, QString());
    EXPECT_FALSE(mixer.isPlayingEffectWithId(4));
    EXPECT_TRUE(mixer.soundPlayingArray.empty());
    EXPECT_FALSE(held->isPlaying()); // stopped, not only dropped

    mixer.playEffectWithId(4, QString());
    EXPECT_TRUE(mixer.isPlayingEffectWithId(4));
    // Each start plays a clone: the kept sound itself never plays.
    EXPECT_FALSE(longSound->isPlaying());
}

TEST_F(SoundMixerTest, EffectsAreHeldSeparatelyUpToOneEach)
{
    mixer.playEffectWithId(1, QStringLiteral("BRA"));
    mixer.playEffectWithId(4, QString());
    mixer.playEffectWithId(1, QStringLiteral("BRA"));
    EXPECT_FALSE(mixer.isPlayingEffectWithId(1));
    EXPECT_TRUE(mixer.isPlayingEffectWithId(4));

    for (int32_t id : {1, 2, 3, 5, 6})
        mixer.playEffectWithId(id, QStringLiteral("CRO"));
    EXPECT_EQ(heldIds(), (std::vector<int32_t>{4, 1, 2, 3, 5, 6}));
    for (int32_t id = 1; id <= 6; ++id)
        EXPECT_TRUE(mixer.isPlayingEffectWithId(id)) << id;
    // The team code reaches the lookup as given, whatever the effect.
    EXPECT_EQ(mixer.lookups.back(), std::make_pair(6, QStringLiteral("CRO")));
}

TEST_F(SoundMixerTest, IdsOutsideOneToSixAndMissingSoundsChangeNothing)
{
    mixer.playEffectWithId(4, QString());
    for (int32_t id : {0, 7, -1}) {
        mixer.playEffectWithId(id, QStringLiteral("BRA"));
        EXPECT_FALSE(mixer.isPlayingEffectWithId(id));
    }
    EXPECT_EQ(heldIds(), std::vector<int32_t>{4});
    EXPECT_EQ(mixer.lookups.size(), 1u);

    mixer.sounds.erase(2); // no sound for the effect: nothing held, no error
    mixer.playEffectWithId(2, QStringLiteral("W49"));
    EXPECT_EQ(heldIds(), std::vector<int32_t>{4});
    EXPECT_FALSE(mixer.isPlayingEffectWithId(2));
}

TEST_F(SoundMixerTest, WithSevenEntriesAPressDoesNothingAtAll)
{
    for (int i = 0; i < 7; ++i) {
        auto sound = std::make_shared<TAK_Sound>(longSound);
        sound->soundId = i < 6 ? i + 1 : 4;
        sound->play();
        mixer.addSound(sound);
    }
    mixer.playEffectWithId(4, QString()); // not even the toggle of a held id
    EXPECT_EQ(mixer.soundPlayingArray.size(), 7u);
    EXPECT_TRUE(mixer.isPlayingEffectWithId(4));
    EXPECT_TRUE(mixer.lookups.empty());
}

TEST_F(SoundMixerTest, AnEndedEffectIsDroppedByTheTimerWithoutAStop)
{
    // With nothing held the mixer's timer is off: an idle mixer never wakes
    // the program.
    EXPECT_FALSE(mixer.isCheckingForEndedSounds());
    mixer.sounds[6] = shortSound;
    mixer.playEffectWithId(3, QString());
    mixer.playEffectWithId(6, QString());
    ASSERT_EQ(mixer.soundPlayingArray.size(), 2u);
    EXPECT_TRUE(mixer.isCheckingForEndedSounds());
    const std::shared_ptr<TAK_Sound> goal = mixer.soundPlayingArray.back();

    // Ended: not playing at once, though still held until the next tick.
    ASSERT_TRUE(waitFor([&] { return !goal->isPlaying(); }));
    EXPECT_FALSE(mixer.isPlayingEffectWithId(6));
    // The mixer's own 300 ms timer drops it; the long effect stays.
    EXPECT_TRUE(waitFor([&] { return mixer.soundPlayingArray.size() == 1; }));
    EXPECT_EQ(heldIds(), std::vector<int32_t>{3});
    EXPECT_TRUE(mixer.isPlayingEffectWithId(3));
    EXPECT_TRUE(mixer.isCheckingForEndedSounds());

    // The last sound stopped by a press, or dropped once it has ended: the
    // timer stops with it.
    mixer.playEffectWithId(3, QString());
    EXPECT_FALSE(mixer.isCheckingForEndedSounds());
    mixer.playEffectWithId(6, QString());
    EXPECT_TRUE(mixer.isCheckingForEndedSounds());
    EXPECT_TRUE(waitFor([&] { return mixer.soundPlayingArray.empty(); }));
    EXPECT_FALSE(mixer.isCheckingForEndedSounds());
}

TEST_F(SoundMixerTest, APressOnAnEndedButHeldEffectOnlyDropsIt)
{
    mixer.sounds[5] = shortSound;
    mixer.playEffectWithId(5, QString());
    const std::shared_ptr<TAK_Sound> horn = mixer.soundPlayingArray.front();
    // Wait without running the event loop, so the timer cannot drop it.
    while (horn->isPlaying())
        QThread::msleep(10);
    ASSERT_EQ(mixer.soundPlayingArray.size(), 1u);

    mixer.playEffectWithId(5, QString());
    EXPECT_TRUE(mixer.soundPlayingArray.empty());
    EXPECT_EQ(mixer.lookups.size(), 1u); // nothing started
    mixer.playEffectWithId(5, QString());
    EXPECT_TRUE(mixer.isPlayingEffectWithId(5));
}

TEST_F(SoundMixerTest, PerformActionAndRemoveSoundLeaveOthersAlone)
{
    mixer.PerformAction(); // an empty list
    EXPECT_TRUE(mixer.soundPlayingArray.empty());

    mixer.playEffectWithId(1, QStringLiteral("BRA"));
    auto ended = std::make_shared<TAK_Sound>(shortSound);
    ended->soundId = 2;
    mixer.addSound(ended); // never played: counts as ended
    mixer.playEffectWithId(3, QString());
    mixer.PerformAction();
    EXPECT_EQ(heldIds(), (std::vector<int32_t>{1, 3}));
    EXPECT_TRUE(mixer.isPlayingEffectWithId(1)); // not stopped by the tick

    // A sound that is not in the list, even with a held id, is not touched.
    TAK_Sound stranger(longSound);
    stranger.soundId = 1;
    stranger.play();
    mixer.removeSound(&stranger);
    EXPECT_TRUE(stranger.isPlaying());
    EXPECT_EQ(heldIds(), (std::vector<int32_t>{1, 3}));

    mixer.removeSound(mixer.soundPlayingArray.front().get());
    EXPECT_EQ(heldIds(), std::vector<int32_t>{3});
}

TEST(TAKSound, WithoutASoundItCannotPlay)
{
    TAK_Sound none(platform::SoundPtr {});
    EXPECT_FALSE(none.canPlay());
    none.play();
    none.stop();
    EXPECT_FALSE(none.isPlaying());
    EXPECT_EQ(none.soundId, 0);

    EXPECT_FALSE(TAK_Sound(QStringLiteral("relative/anthem_BRA.mp3")).canPlay());
    EXPECT_FALSE(TAK_Sound(QStringLiteral("/no/such/file.mp3")).canPlay());
    TempFolder temp;
    writeToneWav(temp / "tone.wav", 200);
    EXPECT_TRUE(TAK_Sound(QString::fromStdString((temp / "tone.wav").string())).canPlay());
}

// The effects' own sounds, from the files of the build's resources folder.
TEST(SoundMixerLookup, EachEffectTakesItsAccessorsSound)
{
    MixerProbe mixer;
    ASSERT_TRUE(anthem_BRA());
    EXPECT_EQ(mixer.soundForEffectWithId(1, QStringLiteral("BRA")), anthem_BRA());
    EXPECT_EQ(mixer.soundForEffectWithId(2, QStringLiteral("BRA")), anthem_BRA());
    EXPECT_EQ(mixer.soundForEffectWithId(2, QStringLiteral("USA")), anthem_USA());
    EXPECT_EQ(mixer.soundForEffectWithId(4, QString()), effect_clappings());
    EXPECT_EQ(mixer.soundForEffectWithId(5, QStringLiteral("BRA")), effect_hairtrumpet());
    ASSERT_TRUE(effect_hairtrumpet());

    // Only one of the 32 codes, exactly, names an anthem.
    for (const char* text : {"", "bra", "BRA ", "W49", "1A (not found)", "../anthem_BRA"})
        EXPECT_FALSE(mixer.soundForEffectWithId(1, QString::fromLatin1(text))) << text;
    for (int32_t id : {0, 7})
        EXPECT_FALSE(mixer.soundForEffectWithId(id, QStringLiteral("BRA")));
}

TEST(SoundMixerLookup, RandomVariantsAreChosenEvenly)
{
    MixerProbe mixer;
    QRandomGenerator random(2014);
    mixer.setRandomGenerator(&random);

    struct Case {
        int32_t effectId;
        sounds::Accessor (*variant)(int);
        int variants;
    };
    for (const Case& c : {Case {3, &sounds::stadiumBackground, 7}, Case {6, &sounds::goal, 4}}) {
        std::map<platform::Sound*, int> variantOf;
        for (int n = 1; n <= c.variants; ++n) {
            platform::SoundPtr sound = c.variant(n)();
            ASSERT_TRUE(sound) << "variant " << n << " of effect " << c.effectId;
            variantOf[sound.get()] = n;
        }
        std::map<int, int> counts;
        const int draws = 300 * c.variants;
        for (int i = 0; i < draws; ++i) {
            const platform::SoundPtr sound = mixer.soundForEffectWithId(c.effectId, QStringLiteral("BRA"));
            ASSERT_TRUE(variantOf.count(sound.get()));
            ++counts[variantOf[sound.get()]];
        }
        for (int n = 1; n <= c.variants; ++n) {
            EXPECT_GT(counts[n], 240) << "effect " << c.effectId << " variant " << n;
            EXPECT_LT(counts[n], 360) << "effect " << c.effectId << " variant " << n;
        }
    }
}

TEST(SoundMixerLookup, FilePathsPointIntoTheAudioFolder)
{
    TempFolder temp;
    soundtest::ResourcesFolder resources(temp.path());
    MixerProbe mixer;
    EXPECT_EQ(mixer.filePathForEffectWithId(4, QString()), QString()); // no "Audio" folder

    std::filesystem::create_directory(temp / "Audio");
    const QString audio = QString::fromStdString((temp / "Audio").string()) + QLatin1Char('/');
    EXPECT_EQ(mixer.filePathForEffectWithId(1, QStringLiteral("GER")), audio + QStringLiteral("anthem_GER.mp3"));
    EXPECT_EQ(mixer.filePathForEffectWithId(5, QStringLiteral("GER")), audio + QStringLiteral("effect_hairtrumpet.mp3"));
    EXPECT_TRUE(mixer.filePathForEffectWithId(3, QString()).contains(QRegularExpression("/effect_stadium_bg_[1-7]\\.mp3$")));
    EXPECT_TRUE(mixer.filePathForEffectWithId(6, QString()).contains(QRegularExpression("/effect_goal_[1-4]\\.mp3$")));
    for (const char* code : {"../../etc/passwd", "", "W49"})
        EXPECT_EQ(mixer.filePathForEffectWithId(2, QString::fromLatin1(code)), QString()) << code;
    EXPECT_EQ(mixer.filePathForEffectWithId(0, QString()), QString());
    // An id past the last effect names no file.
    EXPECT_EQ(mixer.filePathForEffectWithId(TAK_SoundMixer::kLastEffectId + 1, QString()), QString());
}
