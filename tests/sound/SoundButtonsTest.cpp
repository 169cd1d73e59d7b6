// The sound buttons' logic: which effect and team code a press gives the
// mixer, and which icon each button shows after a press and at each update.
#include "SoundTestSupport.h"

#include "resources/artwork/Artwork.h"
#include "sound/SoundButtons.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>

using soundtest::TestMixer;
using soundtest::waitFor;
using soundtest::writeToneWav;
using testsupport::TempFolder;

namespace {

// The sides of a few matches of the schedule, as the tournament gives them
// while no results data are loaded.
const std::map<int32_t, std::pair<QString, QString>> kTeamsOfMatches = {
    {0, {QStringLiteral("BRA"), QStringLiteral("CRO")}},
    {1, {QStringLiteral("MEX"), QStringLiteral("CMR")}},
    {63, {QStringLiteral("W61 (not found)"), QStringLiteral("W62 (not found)")}},
};

QString teamOfMatch(int32_t matchIndex, int32_t side)
{
    const std::pair<QString, QString>& teams = kTeamsOfMatches.at(matchIndex);
    return side == 1 ? teams.first : teams.second;
}

// The sound buttons wired as the main window wires them: to the mixer of
// the moment and to the sides of the match it shows.
class SoundButtonsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeToneWav(folder / "long.wav", 20000);
        writeToneWav(folder / "short.wav", 150);
        longSound = platform::Sound::open(folder / "long.wav");
        shortSound = platform::Sound::open(folder / "short.wav");
        ASSERT_TRUE(longSound && shortSound);
        mixer = std::make_shared<TestMixer>();
        for (int32_t id = TAK_SoundMixer::kFirstEffectId; id <= TAK_SoundMixer::kLastEffectId; ++id)
            mixer->sounds[id] = longSound;
        soundMixer = mixer;

        buttons.mixer = [this] { return soundMixer.get(); };
        buttons.teamOfShownMatch = [this](int32_t side) { return teamOfMatch(shownMatch, side); };
        buttons.setIcon = [this](int32_t id, const platform::PicturePtr& icon) { icons[id] = icon; };
        buttons.refresh = [this](int32_t id) { ++refreshes[id]; };
        buttons.keepIconsInStep = [this](bool anyPlaying) { iconTimerOn = anyPlaying; };
    }

    // Whether the button shows its playing icon (checked against both).
    bool showsPlaying(int32_t id) const
    {
        const platform::PicturePtr& icon = icons.at(id);
        EXPECT_TRUE(icon == SoundButtons::iconOfEffect(id, true) || icon == SoundButtons::iconOfEffect(id, false));
        return icon == SoundButtons::iconOfEffect(id, true);
    }

    TempFolder folder;
    std::shared_ptr<TAK_SoundMixer> soundMixer;
    int32_t shownMatch = 0;
    platform::SoundPtr longSound;
    platform::SoundPtr shortSound;
    std::shared_ptr<TestMixer> mixer;
    SoundButtons buttons;
    std::map<int32_t, platform::PicturePtr> icons;
    std::map<int32_t, int> refreshes;
    std::optional<bool> iconTimerOn;
};

} // namespace

TEST(SoundButtonTable, SixButtonsLeftToRightWithTheirEffectsAndIcons)
{
    const auto& kButtons = SoundButtons::kTable;
    const std::pair<const char*, const char*> expected[] = {
        {"Button_Anthem1", "anthem1"}, {"Button_Anthem2", "anthem2"},   {"Button_StadiumBg", "crow"},
        {"Button_Clapping", "hands"},  {"Button_AirHornet", "airhorn"}, {"Button_GoalScored", "goal"}};
    // A table of another length fails here, naming both lengths, before any
    // entry is compared.
    ASSERT_EQ(kButtons.size(), std::size(expected)) << "the sound buttons' table and this test's list of buttons";
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(kButtons[i].effectId, static_cast<int32_t>(i + 1));
        EXPECT_STREQ(kButtons[i].buttonName, expected[i].first);
        EXPECT_STREQ(kButtons[i].stem, expected[i].second);
        EXPECT_EQ(SoundButtons::entryOfEffect(kButtons[i].effectId), &kButtons[i]);
    }
    EXPECT_EQ(kButtons[2].playing, &audio_effects_icons_crow_on);
    EXPECT_EQ(kButtons[5].normal2x, &audio_effects_icons_goal2x);
    EXPECT_EQ(SoundButtons::entryOfEffect(0), nullptr);
    EXPECT_EQ(SoundButtons::entryOfEffect(TAK_SoundMixer::kLastEffectId + 1), nullptr);

    // Every icon is an artwork file: on a normal display the 1x pictures.
    for (const auto& button : kButtons) {
        ASSERT_TRUE(button.normal()) << button.stem;
        EXPECT_EQ(SoundButtons::iconOfEffect(button.effectId, false), button.normal());
        EXPECT_EQ(SoundButtons::iconOfEffect(button.effectId, true), button.playing());
        EXPECT_NE(button.normal(), button.playing());
    }
}

TEST_F(SoundButtonsTest, APressShowsItsEffectsStateAtOnceAndRepaintsOnlyWhatChanged)
{
    buttons.buttonOpened(4);
    EXPECT_EQ(icons.at(4), audio_effects_icons_hands());
    EXPECT_EQ(icons.size(), 1u);
    EXPECT_TRUE(refreshes.empty()); // the first paint draws it
    EXPECT_FALSE(iconTimerOn.has_value());

    // The first update gives the buttons that never had an icon theirs.
    buttons.buttonPressed(4);
    EXPECT_TRUE(mixer->isPlayingEffectWithId(4));
    EXPECT_EQ(mixer->lookups.back(), std::make_pair(4, QString()));
    ASSERT_EQ(icons.size(), SoundButtons::kButtonCount);
    for (int32_t id = TAK_SoundMixer::kFirstEffectId; id <= TAK_SoundMixer::kLastEffectId; ++id) {
        EXPECT_EQ(showsPlaying(id), id == 4) << id;
        EXPECT_EQ(refreshes[id], 1) << id;
    }
    EXPECT_EQ(iconTimerOn, true);

    // From then on a press repaints the buttons whose state it changed, and
    // an update with nothing changed repaints none.
    refreshes.clear();
    buttons.buttonPressed(5);
    EXPECT_EQ(refreshes, (std::map<int32_t, int>{{5, 1}}));
    buttons.updateAudioEffectsButtonStatus();
    EXPECT_EQ(refreshes, (std::map<int32_t, int>{{5, 1}}));

    // The icon timer runs while anything plays, and stops with the last effect.
    buttons.buttonPressed(4);
    EXPECT_FALSE(mixer->isPlayingEffectWithId(4));
    EXPECT_FALSE(showsPlaying(4));
    EXPECT_EQ(iconTimerOn, true);
    buttons.buttonPressed(5);
    EXPECT_EQ(iconTimerOn, false);
    EXPECT_EQ(refreshes, (std::map<int32_t, int>{{4, 1}, {5, 2}}));
}

TEST_F(SoundButtonsTest, AnthemButtonsPassTheShownMatchsTeamsAtThePress)
{
    shownMatch = 0;
    const QString home = teamOfMatch(0, 1);
    const QString away = teamOfMatch(0, 2);
    ASSERT_EQ(home.size(), 3);
    ASSERT_EQ(away.size(), 3);
    EXPECT_EQ(buttons.teamCodeForPress(1), home);
    EXPECT_EQ(buttons.teamCodeForPress(2), away);
    for (int32_t id : {3, 4, 5, 6})
        EXPECT_EQ(buttons.teamCodeForPress(id), QString()) << id;

    // Both anthems play at once, each a separate effect.
    buttons.buttonPressed(1);
    buttons.buttonPressed(2);
    EXPECT_TRUE(showsPlaying(1));
    EXPECT_TRUE(showsPlaying(2));

    // Another match: the anthem goes on; the first press stops it, the
    // second starts the anthem of side 1 of the match shown now.
    shownMatch = 1;
    const QString nextHome = teamOfMatch(1, 1);
    ASSERT_NE(nextHome, home);
    buttons.updateAudioEffectsButtonStatus();
    EXPECT_TRUE(showsPlaying(1));
    buttons.buttonPressed(1);
    EXPECT_FALSE(showsPlaying(1));
    EXPECT_TRUE(showsPlaying(2));
    buttons.buttonPressed(1);
    EXPECT_TRUE(showsPlaying(1));
    EXPECT_EQ(mixer->lookups.back(), std::make_pair(1, nextHome));
}

TEST_F(SoundButtonsTest, AnUndecidedKnockoutSidePlaysNothing)
{
    // The real mixer: a placeholder names no anthem.
    soundMixer = std::make_shared<TAK_SoundMixer>();
    shownMatch = 63;
    const QString side = buttons.teamCodeForPress(1);
    EXPECT_NE(side.size(), 3) << side.toStdString();
    buttons.buttonPressed(1);
    buttons.buttonPressed(2);
    EXPECT_TRUE(soundMixer->soundPlayingArray.empty());
    EXPECT_FALSE(showsPlaying(1));
    EXPECT_FALSE(showsPlaying(2));
}

TEST_F(SoundButtonsTest, AnEffectThatEndsGetsItsNormalIconBackAtTheNextUpdate)
{
    mixer->sounds[6] = shortSound;
    buttons.buttonPressed(3);
    buttons.buttonPressed(6);
    EXPECT_TRUE(showsPlaying(6));
    ASSERT_TRUE(waitFor([&] { return !mixer->isPlayingEffectWithId(6); }));
    refreshes.clear();
    buttons.updateAudioEffectsButtonStatus();
    EXPECT_FALSE(showsPlaying(6));
    EXPECT_TRUE(showsPlaying(3));
    EXPECT_EQ(refreshes, (std::map<int32_t, int>{{6, 1}}));
    EXPECT_EQ(iconTimerOn, true);
}

TEST_F(SoundButtonsTest, WithoutAMixerTheUpdateChangesNothing)
{
    soundMixer.reset();
    buttons.updateAudioEffectsButtonStatus();
    buttons.buttonPressed(4);
    EXPECT_TRUE(icons.empty());
    EXPECT_TRUE(refreshes.empty());
    EXPECT_FALSE(iconTimerOn.has_value());
}
