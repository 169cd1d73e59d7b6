/*
 * Wraps one optional platform sound, testing the pointer before each use, so a missing or unopened
 * sound turns playback calls into no-ops.
 */
#include "sound/TAK_Sound.h"

#include <filesystem>

TAK_Sound::TAK_Sound(const platform::SoundPtr& sound)
    : m_soundObject(sound ? sound->clone() : nullptr)
{
}

TAK_Sound::TAK_Sound(const QString& path)
{
    const std::filesystem::path file(path.toStdString());
    // A relative path opens nothing.
    if (file.is_absolute())
        m_soundObject = platform::Sound::open(file);
}

void TAK_Sound::play()
{
    if (m_soundObject)
        m_soundObject->play();
}

void TAK_Sound::stop()
{
    if (m_soundObject)
        m_soundObject->stop();
}

bool TAK_Sound::isPlaying() const
{
    return m_soundObject && m_soundObject->isPlaying();
}
