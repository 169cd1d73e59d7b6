#pragma once

// The logic of the six sound buttons of the match-detail toolbar: which
// effect each button toggles, which team code it passes, and which icon each
// button shows. The main window wires its button controls and its 500 ms
// timer to SoundButtons; the buttons keep no state of their own, the mixer
// alone knows what plays.
#include "platform/Picture.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

class TAK_SoundMixer;

namespace soundbuttons {

using IconAccessor = platform::PicturePtr (*)();

struct ButtonSpec {
    int32_t effectId;
    const char* buttonName; // the control of the main window form
    const char* stem;       // the picture stem: "audio_effects_icons_" + stem
    IconAccessor normal;
    IconAccessor normal2x;
    IconAccessor playing;
    IconAccessor playing2x;
};

inline constexpr std::size_t kButtonCount = 6;
inline constexpr int kIconRefreshPeriodMs = 500;

// The buttons left to right; button i toggles effect id i + 1.
extern const std::array<ButtonSpec, kButtonCount> kButtons;

// The spec of an effect id; null outside 1 to 6.
const ButtonSpec* buttonOfEffect(int32_t effectId);

// The team code a press passes to the mixer: for the anthem buttons (1 and
// 2) that side's code of the match shown now (App::pref_CurrentDetailMatchIndex),
// empty text for the other buttons.
QString teamCodeForPress(int32_t effectId);

// The icon for a playing state: the 1x picture is fetched first, then its
// twin, and the twin is taken on a high-density display.
platform::PicturePtr iconOfEffect(int32_t effectId, bool playing);

// Whether each button shows its playing icon: its effect plays in the mixer.
// All false without a mixer.
std::array<bool, kButtonCount> playingStates(const TAK_SoundMixer* mixer);

} // namespace soundbuttons

// The handlers of the six sound buttons and of the icon timer, over
// App::soundMixer. The window gives it two hooks for its controls.
class SoundButtons {
public:
    // Sets a button's icon (no repaint).
    std::function<void(int32_t effectId, const platform::PicturePtr& icon)> setIcon;
    // Repaints a button at once, erasing its background.
    std::function<void(int32_t effectId)> refresh;

    // A button's open event: its normal icon.
    void buttonOpened(int32_t effectId);
    // A button's action: toggles its effect, then shows every button's state.
    void buttonPressed(int32_t effectId);
    // The icon update (after each press and every 500 ms): sets and repaints
    // all six icons from the mixer; without a mixer nothing changes.
    void updateAudioEffectsButtonStatus();
};
