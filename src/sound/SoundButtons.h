#pragma once

// The logic of the six sound buttons of the match-detail toolbar: which
// effect each button toggles, which team code it passes, and which icon each
// button shows. The main window wires its button controls and its icon timer
// to SoundButtons; the mixer alone knows what plays, and a button is
// repainted only when the icon it should show changes. The icon timer runs
// only while an effect plays: it gives an effect that ends on its own its
// normal icon back, and with nothing playing nothing wakes the program.
#include "platform/graphics/Picture.h"
#include "sound/TAK_SoundMixer.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

// The handlers of the six sound buttons and of the icon timer. The window
// gives it hooks for the mixer, the shown match's teams and its controls.
class SoundButtons {
public:
    using IconAccessor = platform::PicturePtr (*)();

    // An entry of the sound-button table: one button, the effect it toggles
    // and its icons.
    struct TableEntry {
        int32_t effectId;
        const char* buttonName; // the control of the main window form
        const char* stem;       // the picture stem: "audio_effects_icons_" + stem
        IconAccessor normal;
        IconAccessor normal2x;
        IconAccessor playing;
        IconAccessor playing2x;
    };

    // One button per effect of the mixer.
    static constexpr std::size_t kButtonCount = TAK_SoundMixer::kEffectCount;

    // The sound-button table, the buttons left to right; button i toggles
    // effect id i + 1.
    static const std::array<TableEntry, kButtonCount> kTable;

    // The table entry of an effect id; null for an id of no button.
    static const TableEntry* entryOfEffect(int32_t effectId);

    // The team code a press passes to the mixer: for the anthem buttons (1 and
    // 2) that side's code of the match shown now (teamOfShownMatch), empty
    // text for the other buttons.
    QString teamCodeForPress(int32_t effectId) const;

    // The icon for a playing state: the 1x picture is fetched first, then its
    // twin, and the twin is taken on a high-density display.
    static platform::PicturePtr iconOfEffect(int32_t effectId, bool playing);

    // Whether each button shows its playing icon: its effect plays in the mixer.
    // All false without a mixer.
    static std::array<bool, kButtonCount> playingStates(const TAK_SoundMixer* mixer);

    // The mixer that plays the effects now; without one (or without the
    // hook) the buttons play nothing and keep their icons.
    std::function<TAK_SoundMixer*()> mixer;
    // The team code of a side (1 or 2) of the match shown now.
    std::function<QString(int32_t side)> teamOfShownMatch;
    // Sets a button's icon (no repaint).
    std::function<void(int32_t effectId, const platform::PicturePtr& icon)> setIcon;
    // Repaints a button at once, erasing its background.
    std::function<void(int32_t effectId)> refresh;
    // Turns the icon timer on (repeating) while an effect plays, off when
    // none does.
    std::function<void(bool anyPlaying)> keepIconsInStep;

    // A button's open event: its normal icon.
    void buttonOpened(int32_t effectId);
    // A button's action: toggles its effect, then shows every button's state.
    void buttonPressed(int32_t effectId);
    // The icon update (after each press and at each tick of the window's icon
    // timer): sets and repaints the buttons whose icon the mixer's state
    // changes, then keeps the icon timer running exactly while an effect
    // plays; without a mixer nothing changes.
    void updateAudioEffectsButtonStatus();

private:
    // The icon each button was given last (null: none yet).
    std::array<platform::PicturePtr, kButtonCount> m_shown {};
};
