#include "resources/sounds/SoundSlot.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/Folders.h"

void SoundSlot::load()
{
    // Marked first: whatever happens below, this slot never tries again.
    m_loaded = true;
    const std::filesystem::path folder = platform::resourcesFolder();
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return;
    m_sound = platform::Sound::open(folder / m_fileName);
    // Without an audio device every sound stays silent: say why. Each slot
    // tries once, so this is said at most once per sound file.
    if (!m_sound && !platform::Sound::audioUnavailableReason().isEmpty())
        platform::log(QStringLiteral("Sound effects off (") + QString::fromLatin1(m_fileName) +
                      QStringLiteral("): ") + platform::Sound::audioUnavailableReason());
}
