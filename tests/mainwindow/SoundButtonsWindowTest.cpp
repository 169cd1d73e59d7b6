// The sound buttons of the match detail in the real window, on the silent
// audio device: a click toggles its effect in the mixer and lights its icon,
// the 500 ms timer puts the icon of an effect that ended back, and with
// nothing playing no timer wakes the program.
#include "MainWindowFixture.h"
#include "WindowInput.h"

#include "platform/system/Timer.h"
#include "sound/SoundButtons.h"
#include "sound/TAK_SoundMixer.h"
#include "toolkit/buttons/TAK_UI_Button.h"

using namespace mainwindowtest;
using namespace testsupport;

namespace {

bool samePicture(const platform::PicturePtr& a, const platform::PicturePtr& b)
{
    return a && b && a->image().convertToFormat(QImage::Format_ARGB32) == b->image().convertToFormat(QImage::Format_ARGB32);
}

class SoundButtonsInWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        start(preferencesWith("<key>RestoreLastScreen</key>\n<true/>\n"
                              "<key>CurrentPanelId</key>\n<string>matchdetail</string>\n"
                              "<key>CurrentDetailMatchIndex</key>\n<integer>0</integer>\n"));
        activateWindow(window());
    }

    TAK_UI_Button& button(int32_t effectId)
    {
        auto* control = window().control(QLatin1String(SoundButtons::entryOfEffect(effectId)->buttonName));
        auto* found = dynamic_cast<TAK_UI_Button*>(control);
        EXPECT_NE(found, nullptr) << effectId;
        return *found;
    }
    bool lit(int32_t effectId) { return samePicture(button(effectId).icon(), SoundButtons::iconOfEffect(effectId, true)); }
    bool dark(int32_t effectId) { return samePicture(button(effectId).icon(), SoundButtons::iconOfEffect(effectId, false)); }
    // The effects that play, and the buttons whose icons are lit.
    std::vector<int32_t> playing()
    {
        std::vector<int32_t> ids;
        for (int32_t id = TAK_SoundMixer::kFirstEffectId; id <= TAK_SoundMixer::kLastEffectId; ++id)
            if (app->soundMixer->isPlayingEffectWithId(id))
                ids.push_back(id);
        return ids;
    }
    std::vector<int32_t> litButtons()
    {
        std::vector<int32_t> ids;
        for (int32_t id = TAK_SoundMixer::kFirstEffectId; id <= TAK_SoundMixer::kLastEffectId; ++id) {
            EXPECT_TRUE(lit(id) || dark(id)) << id;
            if (lit(id))
                ids.push_back(id);
        }
        return ids;
    }
};

using Ids = std::vector<int32_t>;

// Longer than two beats of the program's fastest repeating timer (the
// mixer's 300 ms) and than one of the icons' (500 ms).
constexpr int kIdleWatchMs = 1300;

// The timers that still fire once what came before has settled: a one-shot
// timer set off earlier may fire in the first watch, a repeating one fires
// in the second too.
QStringList timersFiringWhileIdle()
{
    timersFiredWithin(kIdleWatchMs);
    return timersFiredWithin(kIdleWatchMs);
}

} // namespace

TEST_F(SoundButtonsInWindow, EachButtonTogglesItsOwnEffectAndLightsItsOwnIcon)
{
    ASSERT_TRUE(app->soundMixer);
    EXPECT_EQ(litButtons(), Ids {});
    for (int32_t id = TAK_SoundMixer::kFirstEffectId; id <= TAK_SoundMixer::kLastEffectId; ++id) {
        clickOn(button(id));
        EXPECT_EQ(playing(), Ids {id}) << id;
        EXPECT_EQ(litButtons(), Ids {id}) << id;
        clickOn(button(id));
        EXPECT_EQ(playing(), Ids {}) << id;
        EXPECT_EQ(litButtons(), Ids {}) << id;
    }

    // Two at once, stopped in the other order.
    clickOn(button(1));
    clickOn(button(4));
    EXPECT_EQ(playing(), (Ids {1, 4}));
    EXPECT_EQ(litButtons(), (Ids {1, 4}));
    clickOn(button(1));
    EXPECT_EQ(litButtons(), Ids {4});
}

TEST_F(SoundButtonsInWindow, TheTimerPutsTheIconOfAnEffectThatEndedBack)
{
    clickOn(button(5)); // the air horn, under three seconds
    clickOn(button(3)); // the stadium, longer
    EXPECT_EQ(litButtons(), (Ids {3, 5}));
    // No further input: the mixer drops the ended horn and the timer shows it.
    ASSERT_TRUE(waitUntil([&] { return dark(5); }, 15000));
    EXPECT_EQ(playing(), Ids {3});
    EXPECT_EQ(litButtons(), Ids {3});
    clickOn(button(3));
    EXPECT_EQ(litButtons(), Ids {});
}

TEST_F(SoundButtonsInWindow, NoTimerRunsWhileNothingPlays)
{
    QStringList fired = timersFiringWhileIdle();
    EXPECT_TRUE(fired.isEmpty()) << fired.join(QStringLiteral(", ")).toStdString();

    // While an effect plays its button's icon is kept in step; once it has
    // ended, the program is idle again.
    clickOn(button(5));
    EXPECT_EQ(litButtons(), Ids {5});
    EXPECT_TRUE(window().TimerAudioEffectsIconHandler().isActive());
    EXPECT_TRUE(app->soundMixer->isCheckingForEndedSounds());
    ASSERT_TRUE(waitUntil([&] { return dark(5); }, 15000));
    fired = timersFiringWhileIdle();
    EXPECT_TRUE(fired.isEmpty()) << fired.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(window().TimerAudioEffectsIconHandler().isActive());
    EXPECT_FALSE(app->soundMixer->isCheckingForEndedSounds());
    // Nor does the audio device keep a thread busy feeding it silence.
    EXPECT_FALSE(threadNames().join(QLatin1Char(' ')).contains(QLatin1String("SDLAudio")))
        << threadNames().join(QLatin1Char(' ')).toStdString();

    // Stopped by a press: the same.
    clickOn(button(3));
    clickOn(button(3));
    EXPECT_EQ(litButtons(), Ids {});
    fired = timersFiringWhileIdle();
    EXPECT_TRUE(fired.isEmpty()) << fired.join(QStringLiteral(", ")).toStdString();
}
