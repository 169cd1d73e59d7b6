#pragma once

#include "platform/sound/Sound.h"

// The kept sound of one sound accessor. The file is opened from the
// resources folder at the first call, once per run: a file missing or
// unplayable then gives no sound until the program starts again. Sounds are
// kept in memory decoded, so a second try would only repeat a failure that
// the user cannot mend while the program runs.
class SoundSlot {
public:
    explicit constexpr SoundSlot(const char* fileName)
        : m_fileName(fileName)
    {
    }

    const platform::SoundPtr& get()
    {
        if (!m_loaded)
            load();
        return m_sound;
    }

    bool loaded() const { return m_loaded; }

private:
    void load();

    const char* m_fileName;
    bool m_loaded { false };
    platform::SoundPtr m_sound;
};
