// The six sound buttons of the match-detail toolbar and their icon timer,
// wired to the sound buttons' logic over the application's sound mixer. The
// sound buttons' table says which control toggles which effect. The icon
// timer runs only while an effect plays.
#include "mainwindow/Window7.h"

#include "mainwindow/MainWindowContext.h"
#include "platform/system/Timer.h"
#include "sound/SoundButtons.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "tournament/Tournament.h"

#include <stdexcept>

namespace {

// The effect id of a sound button control, by its name in the table.
int32_t effectOf(const TAK_UI_Button& button)
{
    // The name has to match the table's exactly, case included: a control renamed on one side only
    // is no longer found.
    for (const SoundButtons::TableEntry& entry : SoundButtons::kTable) {
        if (button.name() == QLatin1String(entry.buttonName))
            return entry.effectId;
    }
    // Zero stands for a button the table does not name; the handlers below pass it on unchecked.
    return 0;
}

// The control of an effect id.
TAK_UI_Button* soundButton(Window7& window, int32_t effectId)
{
    // An id without an entry is an ordinary case and gives null, which the callbacks below skip.
    // An entry whose control cannot be found is a mismatch between table and window, and throws.
    const SoundButtons::TableEntry* entry = SoundButtons::entryOfEffect(effectId);
    if (!entry)
        return nullptr;
    // The cast gives null both for a missing control and for one of another class, so the check
    // below covers the two.
    auto* button = dynamic_cast<TAK_UI_Button*>(window.control(QLatin1String(entry->buttonName)));
    if (!button)
        throw std::logic_error(std::string("the main window has no sound button ") + entry->buttonName);
    return button;
}

} // namespace

SoundButtons& Window7::soundButtons()
{
    // Made at the first call, whichever handler that comes from, and wired only then; later calls
    // return the same object. The callbacks that capture this rely on the window outliving it,
    // which holds as the window owns it.
    if (!m_soundButtons) {
        m_soundButtons = std::make_unique<SoundButtons>();
        // The mixer is asked for at each use and not kept, and is null while there is no
        // application context.
        m_soundButtons->mixer = [] {
            return MainWindowContext::exists() ? MainWindowContext::current().soundMixer() : nullptr;
        };
        // The match index is read when the callback runs, so the team follows the match shown
        // then, not the one shown when the buttons were wired.
        m_soundButtons->teamOfShownMatch = [](int32_t side) {
            const MainWindowContext& context = MainWindowContext::current();
            return context.tournament.teamOfMatch(context.preferences.pref_CurrentDetailMatchIndex, side, true);
        };
        m_soundButtons->setIcon = [this](int32_t effectId, const platform::PicturePtr& icon) {
            if (TAK_UI_Button* button = soundButton(*this, effectId))
                button->setIcon(icon);
        };
        m_soundButtons->refresh = [this](int32_t effectId) {
            if (TAK_UI_Button* button = soundButton(*this, effectId))
                button->Refresh(true);
        };
        // Multiple lets the timer fire again and again, so it needs a call with false to stop once
        // nothing plays. Setting the mode only on a change lets repeated calls with the same
        // answer pass without effect.
        m_soundButtons->keepIconsInStep = [this](bool anyPlaying) {
            platform::Timer& timer = TimerAudioEffectsIconHandler();
            const platform::Timer::Mode wanted = anyPlaying ? platform::Timer::Multiple : platform::Timer::Off;
            // A running timer keeps its beat.
            if (timer.mode() != wanted)
                timer.setMode(wanted);
        };
    }
    return *m_soundButtons;
}

// The twelve handlers differ in name only: the effect comes from the name of the button passed in,
// not from the handler. A new sound button therefore needs its row in the table as well as its
// pair of handlers here.
void Window7::Button_Anthem1_open(TAK_UI_Button& button) { soundButtons().buttonOpened(effectOf(button)); }
void Window7::Button_Anthem1_action(TAK_UI_Button& button) { soundButtons().buttonPressed(effectOf(button)); }
void Window7::Button_Anthem2_open(TAK_UI_Button& button) { soundButtons().buttonOpened(effectOf(button)); }
void Window7::Button_Anthem2_action(TAK_UI_Button& button) { soundButtons().buttonPressed(effectOf(button)); }
void Window7::Button_StadiumBg_open(TAK_UI_Button& button) { soundButtons().buttonOpened(effectOf(button)); }
void Window7::Button_StadiumBg_action(TAK_UI_Button& button) { soundButtons().buttonPressed(effectOf(button)); }
void Window7::Button_Clapping_open(TAK_UI_Button& button) { soundButtons().buttonOpened(effectOf(button)); }
void Window7::Button_Clapping_action(TAK_UI_Button& button) { soundButtons().buttonPressed(effectOf(button)); }
void Window7::Button_AirHornet_open(TAK_UI_Button& button) { soundButtons().buttonOpened(effectOf(button)); }
void Window7::Button_AirHornet_action(TAK_UI_Button& button) { soundButtons().buttonPressed(effectOf(button)); }
void Window7::Button_GoalScored_open(TAK_UI_Button& button) { soundButtons().buttonOpened(effectOf(button)); }
void Window7::Button_GoalScored_action(TAK_UI_Button& button) { soundButtons().buttonPressed(effectOf(button)); }

void Window7::updateAudioEffectsButtonStatus()
{
    soundButtons().updateAudioEffectsButtonStatus();
}

// A tick takes the same path as a direct call for a status update, so the icons are brought up to
// date in one place.
void Window7::TimerAudioEffectsIconHandler_Action(platform::Timer&)
{
    updateAudioEffectsButtonStatus();
}
