#pragma once

// The sound accessors: one function per sound file of the resources folder,
// named after the file without ".mp3". Each opens its file at its first
// call, once per run, and keeps the sound (or none) for the program's life.
// The kept sound is shared: whoever plays it plays a clone.
#include "platform/sound/Sound.h"

#include <QString>

#include <array>
#include <cstddef>

// X(accessor): the sound files, "<accessor>.mp3": the anthems in the order
// of the team codes, then the stadium effects. Each needs its block in
// tools/sounds/sounds.txt, which makes the file.
#define VEREVU_SOUND_FILES(X)                                                                                          \
    X(anthem_ALG) X(anthem_ARG) X(anthem_AUS) X(anthem_BEL) X(anthem_BIH) X(anthem_BRA) X(anthem_CHI) X(anthem_CIV)    \
    X(anthem_CMR) X(anthem_COL) X(anthem_CRC) X(anthem_CRO) X(anthem_ECU) X(anthem_ENG) X(anthem_ESP) X(anthem_FRA)    \
    X(anthem_GER) X(anthem_GHA) X(anthem_GRE) X(anthem_HON) X(anthem_IRN) X(anthem_ITA) X(anthem_JPN) X(anthem_KOR)    \
    X(anthem_MEX) X(anthem_NED) X(anthem_NGA) X(anthem_POR) X(anthem_RUS) X(anthem_SUI) X(anthem_URU) X(anthem_USA)    \
    X(effect_clappings)                                                                                                \
    X(effect_goal_1) X(effect_goal_2) X(effect_goal_3) X(effect_goal_4)                                                \
    X(effect_hairtrumpet)                                                                                              \
    X(effect_stadium_bg_1) X(effect_stadium_bg_2) X(effect_stadium_bg_3) X(effect_stadium_bg_4)                        \
    X(effect_stadium_bg_5) X(effect_stadium_bg_6) X(effect_stadium_bg_7)

#define VEREVU_DECLARE_SOUND_ACCESSOR(accessor) platform::SoundPtr accessor();
VEREVU_SOUND_FILES(VEREVU_DECLARE_SOUND_ACCESSOR)
#undef VEREVU_DECLARE_SOUND_ACCESSOR

namespace sounds {

using Accessor = platform::SoundPtr (*)();

struct SoundFile {
    const char* fileName; // "anthem_ALG.mp3"
    Accessor accessor;
};

#define VEREVU_COUNT_SOUND_FILE(accessor) +1
inline constexpr std::size_t kSoundFileCount = 0 VEREVU_SOUND_FILES(VEREVU_COUNT_SOUND_FILE);
#undef VEREVU_COUNT_SOUND_FILE
inline constexpr std::size_t kTeamCount = 32;

// Every sound file with its accessor, in the order above: the first
// kTeamCount are the anthems, in the order of kTeamCodes.
extern const std::array<SoundFile, kSoundFileCount> kSoundFiles;

// The 32 team codes, in the order in which anthems are looked up.
extern const std::array<const char*, kTeamCount> kTeamCodes;

// The anthem accessor of a team code (compared exactly); null for any other
// text (an empty code, a placeholder such as "W49", a lookup failure text).
Accessor anthemOfTeam(const QString& teamCode);

// The variants of the stadium background (1 to 7) and of the goal (1 to 4).
inline constexpr int kStadiumBackgroundCount = 7;
inline constexpr int kGoalCount = 4;
Accessor stadiumBackground(int variant);
Accessor goal(int variant);

} // namespace sounds
