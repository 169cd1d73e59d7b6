#pragma once

#include "platform/sound/Sound.h"

#include <QString>

#include <cstdint>

// One sound effect being played: its own clone of a kept sound, so that
// stopping or restarting it never touches the kept sound or another effect.
class TAK_Sound {
public:
    // A clone of the given sound; no sound when none is given.
    explicit TAK_Sound(const platform::SoundPtr& sound);
    // The sound of the file at an absolute path; no sound when it cannot be
    // opened. Nothing in the program calls it: the mixer plays clones.
    explicit TAK_Sound(const QString& path);

    // The effect id; 0 until the mixer starts the sound.
    int32_t soundId = 0;

    // Play once from the start (not looping), stop, and whether it plays
    // now. Without a sound they do nothing and it never plays.
    void play();
    void stop();
    bool isPlaying() const;
    bool canPlay() const { return m_soundObject != nullptr; }

protected:
    platform::SoundPtr m_soundObject;
};
