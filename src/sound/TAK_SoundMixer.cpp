#include "sound/TAK_SoundMixer.h"

#include "platform/system/Folders.h"
#include "resources/sounds/Sounds.h"
#include "sound/TAK_Sound.h"

#include <QRandomGenerator>

#include <algorithm>
#include <filesystem>

namespace {
// A list filled only by playEffectWithId holds one entry per effect id.
constexpr std::size_t kMaximumHeld = TAK_SoundMixer::kEffectCount;

// How an effect picks its sound.
enum class Pick {
    TeamAnthem, // the anthem of the team code given with the press
    One,        // always the same sound
    Variant,    // one of several, drawn anew at every start
};

struct EffectSound {
    Pick pick;
    sounds::Accessor one;              // Pick::One
    sounds::Accessor (*variant)(int);  // Pick::Variant: the accessor of a variant, 1 to variants
    int variants;
};

// What each effect plays, by effect id from kFirstEffectId.
constexpr EffectSound kEffectSounds[] = {
    {Pick::TeamAnthem, nullptr, nullptr, 0},                                              // 1: team 1's anthem
    {Pick::TeamAnthem, nullptr, nullptr, 0},                                              // 2: team 2's anthem
    {Pick::Variant, nullptr, &sounds::stadiumBackground, sounds::kStadiumBackgroundCount}, // 3: stadium
    {Pick::One, &::effect_clappings, nullptr, 0},                                          // 4: clapping
    {Pick::One, &::effect_hairtrumpet, nullptr, 0},                                        // 5: air horn
    {Pick::Variant, nullptr, &sounds::goal, sounds::kGoalCount},                           // 6: goal
};
static_assert(std::size(kEffectSounds) == TAK_SoundMixer::kEffectCount,
              "kEffectSounds has one entry per effect id, kFirstEffectId to kLastEffectId (TAK_SoundMixer.h)");

// The file name of a sound accessor ("effect_clappings.mp3").
QString fileNameOf(sounds::Accessor accessor)
{
    for (const sounds::SoundFile& file : sounds::kSoundFiles) {
        if (file.accessor == accessor)
            return QString::fromLatin1(file.fileName);
    }
    return {};
}
} // namespace

TAK_SoundMixer::TAK_SoundMixer()
{
    soundCompletionCheckTimer.action = [this] { PerformAction(); };
    soundCompletionCheckTimer.setPeriod(kCompletionCheckPeriodMs);
}

TAK_SoundMixer::~TAK_SoundMixer() = default;

void TAK_SoundMixer::playEffectWithId(int32_t effectId, const QString& teamCode)
{
    if (soundPlayingArray.size() > kMaximumHeld)
        return;
    if (effectId < kFirstEffectId || effectId > kLastEffectId)
        return;

    // A held effect, playing or ended and not yet dropped, is a toggle off.
    for (const std::shared_ptr<TAK_Sound>& held : soundPlayingArray) {
        if (held->soundId == effectId) {
            removeSound(held.get());
            return;
        }
    }

    auto sound = std::make_shared<TAK_Sound>(soundForEffectWithId(effectId, teamCode));
    if (!sound->canPlay())
        return;
    sound->soundId = effectId;
    sound->play();
    addSound(sound);
}

bool TAK_SoundMixer::isPlayingEffectWithId(int32_t effectId) const
{
    for (const std::shared_ptr<TAK_Sound>& held : soundPlayingArray) {
        if (held->soundId == effectId)
            return held->isPlaying();
    }
    return false;
}

void TAK_SoundMixer::addSound(const std::shared_ptr<TAK_Sound>& sound)
{
    soundPlayingArray.push_back(sound);
    checkForEndedSoundsWhileHeld();
}

void TAK_SoundMixer::removeSound(const TAK_Sound* sound)
{
    auto found = std::find_if(soundPlayingArray.begin(), soundPlayingArray.end(),
                              [sound](const std::shared_ptr<TAK_Sound>& held) { return held.get() == sound; });
    if (found == soundPlayingArray.end())
        return;
    // Kept alive until it is out of the list: the caller may hold it only
    // through the list.
    const std::shared_ptr<TAK_Sound> removed = *found;
    removed->stop();
    soundPlayingArray.erase(found);
    checkForEndedSoundsWhileHeld();
}

void TAK_SoundMixer::PerformAction()
{
    for (std::size_t i = soundPlayingArray.size(); i-- > 0;) {
        if (!soundPlayingArray[i]->isPlaying())
            soundPlayingArray.erase(soundPlayingArray.begin() + static_cast<std::ptrdiff_t>(i));
    }
    checkForEndedSoundsWhileHeld();
}

void TAK_SoundMixer::checkForEndedSoundsWhileHeld()
{
    const platform::Timer::Mode wanted = soundPlayingArray.empty() ? platform::Timer::Off : platform::Timer::Multiple;
    // Left alone while it already runs: a new sound does not put off the
    // next look at the others.
    if (soundCompletionCheckTimer.mode() != wanted)
        soundCompletionCheckTimer.setMode(wanted);
    // With nothing left to play the audio device rests until the next sound.
    if (soundPlayingArray.empty())
        platform::Sound::restDeviceWhileSilent();
}

int TAK_SoundMixer::drawVariant(int count)
{
    QRandomGenerator* random = m_random ? m_random : QRandomGenerator::global();
    const double r = random->generateDouble(); // 0 <= r < 1
    return static_cast<int>(r * count) + 1;
}

TAK_SoundMixer::SoundAccessor TAK_SoundMixer::accessorOfEffect(int32_t effectId, const QString& teamCode)
{
    if (effectId < kFirstEffectId || effectId > kLastEffectId)
        return nullptr;
    const EffectSound& effect = kEffectSounds[static_cast<std::size_t>(effectId - kFirstEffectId)];
    switch (effect.pick) {
    case Pick::TeamAnthem:
        return sounds::anthemOfTeam(teamCode);
    case Pick::One:
        return effect.one;
    case Pick::Variant:
        return effect.variant(drawVariant(effect.variants));
    }
    return nullptr;
}

platform::SoundPtr TAK_SoundMixer::soundForEffectWithId(int32_t effectId, const QString& teamCode)
{
    const SoundAccessor accessor = accessorOfEffect(effectId, teamCode);
    return accessor ? accessor() : nullptr;
}

QString TAK_SoundMixer::filePathForEffectWithId(int32_t effectId, const QString& teamCode)
{
    if (effectId < kFirstEffectId || effectId > kLastEffectId)
        return {};
    const std::filesystem::path folder = platform::resourcesFolder() / "Audio";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return {};
    // Only a team code names an anthem: no other text can reach a path.
    const QString name = fileNameOf(accessorOfEffect(effectId, teamCode));
    if (name.isEmpty())
        return {};
    return QString::fromStdString(std::filesystem::absolute(folder, error).string()) + QLatin1Char('/') + name;
}
