#pragma once

#include "platform/Timer.h"

#include <memory>
#include <vector>

// The sound-effect mixer: keeps the sounds that are playing and drops the
// finished ones every 300 ms.
class TAK_SoundMixer {
public:
    TAK_SoundMixer();
    ~TAK_SoundMixer();

    // Removes the sounds that are no longer playing.
    void removeFinishedSounds();
    std::size_t playingCount() const;

private:
    platform::Timer m_completionTimer;
};
