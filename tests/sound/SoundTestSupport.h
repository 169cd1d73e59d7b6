#pragma once

// Helpers of the sound tests: short generated sound files, a mixer whose
// sounds the test chooses, and a switch of the resources folder.
#include "TestSupport.h"

#include "platform/sound/Sound.h"
#include "sound/TAK_SoundMixer.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace soundtest {

// Writes a mono 16-bit WAV file of a tone lasting the given time.
void writeToneWav(const std::filesystem::path& file, int milliseconds, double frequency = 440.0);

// Runs the event loop until the condition holds or the time is up; the
// time is a safety net, not a measure.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

// Points the resources folder at a folder while it lives.
class ResourcesFolder {
public:
    explicit ResourcesFolder(const std::filesystem::path& folder);
    ~ResourcesFolder();
    ResourcesFolder(const ResourcesFolder&) = delete;
    ResourcesFolder& operator=(const ResourcesFolder&) = delete;

private:
    QByteArray m_previous;
};

// A mixer whose effects play the sounds the test gives, and which notes
// every lookup (effect id and team code).
class TestMixer : public TAK_SoundMixer {
public:
    std::map<int32_t, platform::SoundPtr> sounds;
    std::vector<std::pair<int32_t, QString>> lookups;

protected:
    platform::SoundPtr soundForEffectWithId(int32_t effectId, const QString& teamCode) override
    {
        lookups.emplace_back(effectId, teamCode);
        auto found = sounds.find(effectId);
        return found != sounds.end() ? found->second : nullptr;
    }
};

// The mixer's own lookups, opened up for the tests.
class MixerProbe : public TAK_SoundMixer {
public:
    using TAK_SoundMixer::filePathForEffectWithId;
    using TAK_SoundMixer::soundForEffectWithId;
};

} // namespace soundtest
