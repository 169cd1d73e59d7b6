#include "sound/TAK_SoundMixer.h"

#include "platform/Folders.h"
#include "resources/sounds/Sounds.h"
#include "sound/TAK_Sound.h"

#include <QRandomGenerator>

#include <algorithm>
#include <filesystem>

namespace {
// A list filled only by playEffectWithId holds one entry per effect id.
constexpr std::size_t kMaximumHeld = 6;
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

platform::SoundPtr TAK_SoundMixer::soundForEffectWithId(int32_t effectId, const QString& teamCode)
{
    sounds::Accessor accessor = nullptr;
    switch (effectId) {
    case 1:
    case 2:
        accessor = sounds::anthemOfTeam(teamCode);
        break;
    case 3:
        accessor = sounds::stadiumBackground(drawVariant(sounds::kStadiumBackgroundCount));
        break;
    case 4:
        accessor = &effect_clappings;
        break;
    case 5:
        accessor = &effect_hairtrumpet;
        break;
    case 6:
        accessor = sounds::goal(drawVariant(sounds::kGoalCount));
        break;
    default:
        break;
    }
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
    QString name;
    switch (effectId) {
    case 1:
    case 2:
        // Only a team code names an anthem: no other text can reach a path.
        if (!sounds::anthemOfTeam(teamCode))
            return {};
        name = QStringLiteral("anthem_") + teamCode + QStringLiteral(".mp3");
        break;
    case 3:
        name = QStringLiteral("effect_stadium_bg_%1.mp3").arg(drawVariant(sounds::kStadiumBackgroundCount));
        break;
    case 4:
        name = QStringLiteral("effect_clappings.mp3");
        break;
    case 5:
        name = QStringLiteral("effect_hairtrumpet.mp3");
        break;
    default:
        name = QStringLiteral("effect_goal_%1.mp3").arg(drawVariant(sounds::kGoalCount));
        break;
    }
    return QString::fromStdString(std::filesystem::absolute(folder, error).string()) + QLatin1Char('/') + name;
}
