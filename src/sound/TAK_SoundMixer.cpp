#include "sound/TAK_SoundMixer.h"

TAK_SoundMixer::TAK_SoundMixer()
{
    m_completionTimer.action = [this] { removeFinishedSounds(); };
    m_completionTimer.setPeriod(300);
    m_completionTimer.setMode(platform::Timer::Multiple);
}

TAK_SoundMixer::~TAK_SoundMixer() = default;

void TAK_SoundMixer::removeFinishedSounds()
{
}

std::size_t TAK_SoundMixer::playingCount() const
{
    return 0;
}
