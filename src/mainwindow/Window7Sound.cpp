// The six sound buttons of the match-detail toolbar and their icon timer,
// wired to the sound buttons' logic over the application's sound mixer.
#include "mainwindow/Window7.h"

#include "platform/Timer.h"
#include "sound/SoundButtons.h"
#include "toolkit/buttons/TAK_UI_Button.h"

namespace {

enum Effect : int32_t { Anthem1 = 1, Anthem2, StadiumBg, Clapping, AirHornet, GoalScored };

} // namespace

// The button of an effect id (1 to 6), in the toolbar's order.
static TAK_UI_Button& soundButton(Window7& window, int32_t effectId)
{
    switch (effectId) {
    case Anthem1:
        return window.Button_Anthem1();
    case Anthem2:
        return window.Button_Anthem2();
    case StadiumBg:
        return window.Button_StadiumBg();
    case Clapping:
        return window.Button_Clapping();
    case AirHornet:
        return window.Button_AirHornet();
    default:
        return window.Button_GoalScored();
    }
}

SoundButtons& Window7::soundButtons()
{
    if (!m_soundButtons) {
        m_soundButtons = std::make_unique<SoundButtons>();
        m_soundButtons->setIcon = [this](int32_t effectId, const platform::PicturePtr& icon) {
            soundButton(*this, effectId).setIcon(icon);
        };
        m_soundButtons->refresh = [this](int32_t effectId) { soundButton(*this, effectId).Refresh(true); };
    }
    return *m_soundButtons;
}

void Window7::Button_Anthem1_open(TAK_UI_Button&) { soundButtons().buttonOpened(Anthem1); }
void Window7::Button_Anthem1_action(TAK_UI_Button&) { soundButtons().buttonPressed(Anthem1); }
void Window7::Button_Anthem2_open(TAK_UI_Button&) { soundButtons().buttonOpened(Anthem2); }
void Window7::Button_Anthem2_action(TAK_UI_Button&) { soundButtons().buttonPressed(Anthem2); }
void Window7::Button_StadiumBg_open(TAK_UI_Button&) { soundButtons().buttonOpened(StadiumBg); }
void Window7::Button_StadiumBg_action(TAK_UI_Button&) { soundButtons().buttonPressed(StadiumBg); }
void Window7::Button_Clapping_open(TAK_UI_Button&) { soundButtons().buttonOpened(Clapping); }
void Window7::Button_Clapping_action(TAK_UI_Button&) { soundButtons().buttonPressed(Clapping); }
void Window7::Button_AirHornet_open(TAK_UI_Button&) { soundButtons().buttonOpened(AirHornet); }
void Window7::Button_AirHornet_action(TAK_UI_Button&) { soundButtons().buttonPressed(AirHornet); }
void Window7::Button_GoalScored_open(TAK_UI_Button&) { soundButtons().buttonOpened(GoalScored); }
void Window7::Button_GoalScored_action(TAK_UI_Button&) { soundButtons().buttonPressed(GoalScored); }

void Window7::updateAudioEffectsButtonStatus()
{
    soundButtons().updateAudioEffectsButtonStatus();
}

void Window7::TimerAudioEffectsIconHandler_Action(platform::Timer&)
{
    updateAudioEffectsButtonStatus();
}
