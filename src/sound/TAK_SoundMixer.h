#pragma once

#include "platform/sound/Sound.h"
#include "platform/system/Timer.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QRandomGenerator;
class TAK_Sound;

// The one sound mixer of the program, owned by the application. It toggles
// sound effects by effect id: 1 anthem of team 1, 2 anthem of team 2 (both by
// the team code given), 3 stadium background (one of seven at random), 4
// clapping, 5 air horn, 6 goal (one of four at random). A press starts an
// effect that is not held and stops one that is; while it holds a sound a
// 300 ms timer drops the effects whose playback has ended, and with nothing
// held the timer is off and the audio device rests, so an idle mixer never
// wakes the program. At most one sound per effect id is held.
class TAK_SoundMixer {
public:
    static constexpr int32_t kFirstEffectId = 1;
    static constexpr int32_t kLastEffectId = 6;
    // One sound button each; what each plays is kEffectSounds in the .cpp,
    // which must have as many entries (checked when it compiles).
    static constexpr std::size_t kEffectCount = kLastEffectId - kFirstEffectId + 1;
    static constexpr int kCompletionCheckPeriodMs = 300;

    TAK_SoundMixer();
    virtual ~TAK_SoundMixer();
    TAK_SoundMixer(const TAK_SoundMixer&) = delete;
    TAK_SoundMixer& operator=(const TAK_SoundMixer&) = delete;

    // The held sounds, in the order in which they were started.
    std::vector<std::shared_ptr<TAK_Sound>> soundPlayingArray;

    // Stops the held sound of the effect id, or else starts the effect when
    // its sound can play. Ids outside 1 to 6 do nothing.
    void playEffectWithId(int32_t effectId, const QString& teamCode);
    // Whether the held sound of the effect id plays now (false once it has
    // ended, even before the timer drops it).
    bool isPlayingEffectWithId(int32_t effectId) const;

    // Appends to the list, without any test, and starts the removal timer.
    void addSound(const std::shared_ptr<TAK_Sound>& sound);
    // Stops this very sound and takes it out of the list; a sound that is
    // not in the list is left alone.
    void removeSound(const TAK_Sound* sound);
    // The timer's action: drops the sounds that are no longer playing
    // (without stopping anything); the timer stops once the list is empty.
    void PerformAction();
    // Whether the removal timer runs: exactly while a sound is held.
    bool isCheckingForEndedSounds() const { return soundCompletionCheckTimer.isActive(); }

    // The source of the random variants; the global generator when none is set.
    void setRandomGenerator(QRandomGenerator* generator) { m_random = generator; }

protected:
    // The accessor's kept sound for the effect, or none.
    virtual platform::SoundPtr soundForEffectWithId(int32_t effectId, const QString& teamCode);
    // The path of an effect's file in the "Audio" folder of the resources
    // folder; empty when the id is no effect's, an anthem's code is none of
    // the 32 team codes, or there is no such folder. The sounds themselves
    // come from the accessors: nothing in the program calls this.
    QString filePathForEffectWithId(int32_t effectId, const QString& teamCode);

    platform::Timer soundCompletionCheckTimer;

private:
    using SoundAccessor = platform::SoundPtr (*)();

    // The accessor of the sound an effect plays now (drawing a variant where
    // it has several), or null.
    SoundAccessor accessorOfEffect(int32_t effectId, const QString& teamCode);
    // The removal timer runs while the list holds a sound.
    void checkForEndedSoundsWhileHeld();
    // n with 1 <= n <= count, each equally likely.
    int drawVariant(int count);

    QRandomGenerator* m_random { nullptr };
};
