/*
 * Ties each sound button to a mixer effect and its icons, and keeps the icons in line with what is
 * playing. A press goes to the mixer first, then every button is compared with the mixer's state.
 * m_shown holds the picture last chosen for each button, so that unchanged ones are not set and
 * refreshed again. The window is reached through callbacks, each tested before its call, so any of
 * them may be unset.
 */
#include "sound/SoundButtons.h"

#include "resources/artwork/Artwork.h"
#include "sound/TAK_SoundMixer.h"
#include "toolkit/drawing/TAK_UI_Module.h"

// The stem is pasted into four accessor names: goal gives audio_effects_icons_goal, goal2x,
// goal_on and goal_on2x with the same prefix. A new stem needs all four in the artwork list, or
// this does not compile.
#define VEREVU_SOUND_BUTTON(id, button, stem)                                                                          \
    SoundButtons::TableEntry                                                                                           \
    {                                                                                                                  \
        id, button, #stem, &::audio_effects_icons_##stem, &::audio_effects_icons_##stem##2x,                           \
            &::audio_effects_icons_##stem##_on, &::audio_effects_icons_##stem##_on2x                                   \
    }

namespace {

// The buttons left to right, each with its effect and the stem of its icons
// (audio_effects_icons_<stem>, its "_on" look and their "@2x" twins).
constexpr SoundButtons::TableEntry kButtons[] = {
    VEREVU_SOUND_BUTTON(1, "Button_Anthem1", anthem1),
    VEREVU_SOUND_BUTTON(2, "Button_Anthem2", anthem2),
    VEREVU_SOUND_BUTTON(3, "Button_StadiumBg", crow),
    VEREVU_SOUND_BUTTON(4, "Button_Clapping", hands),
    VEREVU_SOUND_BUTTON(5, "Button_AirHornet", airhorn),
    VEREVU_SOUND_BUTTON(6, "Button_GoalScored", goal),
};
static_assert(std::size(kButtons) == SoundButtons::kButtonCount,
              "one sound button per effect of the mixer (TAK_SoundMixer::kFirstEffectId to kLastEffectId)");

// entryOfEffect computes an index instead of searching, which is right only while the ids rise by
// one in table order.
constexpr bool buttonsInEffectOrder()
{
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        if (kButtons[i].effectId != TAK_SoundMixer::kFirstEffectId + static_cast<int32_t>(i))
            return false;
    }
    return true;
}
static_assert(buttonsInEffectOrder(), "button i of the sound buttons toggles effect kFirstEffectId + i");

} // namespace

#undef VEREVU_SOUND_BUTTON

const std::array<SoundButtons::TableEntry, SoundButtons::kButtonCount> SoundButtons::kTable = std::to_array(kButtons);

const SoundButtons::TableEntry* SoundButtons::entryOfEffect(int32_t effectId)
{
    if (effectId < TAK_SoundMixer::kFirstEffectId || effectId > TAK_SoundMixer::kLastEffectId)
        return nullptr;
    // Ids start at 1, so effect 3 is entry 2.
    return &kTable[static_cast<std::size_t>(effectId - TAK_SoundMixer::kFirstEffectId)];
}

QString SoundButtons::teamCodeForPress(int32_t effectId) const
{
    // Only the two anthem buttons depend on a team; the other effects get an empty code.
    if ((effectId == 1 || effectId == 2) && teamOfShownMatch)
        return teamOfShownMatch(effectId);
    return {};
}

platform::PicturePtr SoundButtons::iconOfEffect(int32_t effectId, bool playing)
{
    const TableEntry* entry = entryOfEffect(effectId);
    if (!entry)
        return nullptr;
    // Both densities are fetched before one is chosen, so the first use of a look loads two files.
    const platform::PicturePtr normal = playing ? entry->playing() : entry->normal();
    const platform::PicturePtr twin = playing ? entry->playing2x() : entry->normal2x();
    return TAK_UI_Module::chooseImageByScreenDPI(normal, twin);
}

std::array<bool, SoundButtons::kButtonCount> SoundButtons::playingStates(const TAK_SoundMixer* mixer)
{
    std::array<bool, kButtonCount> states {};
    if (!mixer)
        return states;
    for (std::size_t i = 0; i < kButtonCount; ++i)
        states[i] = mixer->isPlayingEffectWithId(kTable[i].effectId);
    return states;
}

void SoundButtons::buttonOpened(int32_t effectId)
{
    if (!setIcon || !entryOfEffect(effectId))
        return;
    // A button opens with its silent look even if its effect is playing; the next status update
    // corrects that.
    platform::PicturePtr icon = iconOfEffect(effectId, false);
    setIcon(effectId, icon);
    // The entryOfEffect test above keeps this index within 0 to 5.
    m_shown[static_cast<std::size_t>(effectId - 1)] = std::move(icon);
}

void SoundButtons::buttonPressed(int32_t effectId)
{
    if (!entryOfEffect(effectId))
        return;
    if (TAK_SoundMixer* playing = mixer ? mixer() : nullptr)
        playing->playEffectWithId(effectId, teamCodeForPress(effectId));
    // Runs after the mixer call, so the states read there include the effect of this press.
    updateAudioEffectsButtonStatus();
}

void SoundButtons::updateAudioEffectsButtonStatus()
{
    const TAK_SoundMixer* playing = mixer ? mixer() : nullptr;
    // Without a mixer the icons stay as they are, and keepIconsInStep is not called.
    if (!playing)
        return;
    const std::array<bool, kButtonCount> states = playingStates(playing);
    bool anyPlaying = false;
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        // Must come before the skip below, or a playing button whose icon is unchanged would not
        // count.
        anyPlaying = anyPlaying || states[i];
        const int32_t effectId = kTable[i].effectId;
        // The kept pictures come back as the same objects: only a change of
        // state (or a picture that could not be loaded before) gives another.
        platform::PicturePtr icon = iconOfEffect(effectId, states[i]);
        // A null icon is never skipped, so a picture that failed to load is asked for and set
        // again at every update.
        if (icon && icon == m_shown[i])
            continue;
        if (setIcon)
            setIcon(effectId, icon);
        // Comes after setIcon, so that the button is refreshed with its new picture.
        if (refresh)
            refresh(effectId);
        m_shown[i] = std::move(icon);
    }
    // Told at every update, even when no icon has changed.
    if (keepIconsInStep)
        keepIconsInStep(anyPlaying);
}
