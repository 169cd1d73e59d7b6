/*
 * Defines the sound accessors and the lookups that find them by team code or variant number. One
 * file list yields both the functions and the file table, and compile-time checks tie its leading
 * anthems to the team codes, so that one index serves both tables. The lookups return a function,
 * not a sound: no file is opened until the caller runs it, and null means no match.
 */
#include "resources/sounds/Sounds.h"

#include "resources/sounds/SoundSlot.h"

#include <string_view>


// The static slot lives inside its accessor, so repeated calls share one sound and one attempt to
// open the file.
#define VEREVU_DEFINE_SOUND_ACCESSOR(accessor)                                                                         \
    platform::SoundPtr accessor()                                                                                      \
    {                                                                                                                  \
        static SoundSlot slot(#accessor ".mp3");                                                                       \
        return slot.get();                                                                                             \
    }
VEREVU_SOUND_FILES(VEREVU_DEFINE_SOUND_ACCESSOR)
#undef VEREVU_DEFINE_SOUND_ACCESSOR

namespace sounds {

namespace {

#define VEREVU_LIST_SOUND_FILE(accessor) SoundFile { #accessor ".mp3", &::accessor },
constexpr std::array<SoundFile, kSoundFileCount> kFiles = {{VEREVU_SOUND_FILES(VEREVU_LIST_SOUND_FILE)}};
#undef VEREVU_LIST_SOUND_FILE

// The position of a code selects its anthem, so a code may only move together with its entry in
// VEREVU_SOUND_FILES.
constexpr auto kCodes = std::to_array<const char*>({
    "ALG", "ARG", "AUS", "BEL", "BIH", "BRA", "CHI", "CIV", "CMR", "COL", "CRC", "CRO", "ECU", "ENG", "ESP", "FRA",
    "GER", "GHA", "GRE", "HON", "IRN", "ITA", "JPN", "KOR", "MEX", "NED", "NGA", "POR", "RUS", "SUI", "URU", "USA"});
static_assert(kCodes.size() == kTeamCount, "kTeamCodes lists the codes of the kTeamCount teams");

// anthemOfTeam takes the anthem of the team code at the same place.
constexpr bool anthemsInTheOrderOfTheCodes()
{
    for (std::size_t i = 0; i < kTeamCount; ++i) {
        // Compared piecewise with string views: a constexpr std::string is not
        // accepted by every compiler and standard library pairing we build with.
        std::string_view file = kFiles[i].fileName;
        constexpr std::string_view kPrefix = "anthem_";
        constexpr std::string_view kSuffix = ".mp3";
        const std::string_view code = kCodes[i];
        // For "ALG" the name must have 7 + 3 + 4 = 14 characters. The length is compared first, so
        // substr never starts past the end of a shorter name.
        if (file.size() != kPrefix.size() + code.size() + kSuffix.size() || !file.starts_with(kPrefix)
            || !file.ends_with(kSuffix) || file.substr(kPrefix.size(), code.size()) != code)
            return false;
    }
    return true;
}
static_assert(anthemsInTheOrderOfTheCodes(),
              "VEREVU_SOUND_FILES begins with the anthems, anthem_<code>, in the order of kTeamCodes");

} // namespace

// The checks above need constexpr tables; these copies are what the header declares to other code.
const std::array<SoundFile, kSoundFileCount> kSoundFiles = kFiles;
const std::array<const char*, kTeamCount> kTeamCodes = kCodes;

Accessor anthemOfTeam(const QString& teamCode)
{
    for (std::size_t i = 0; i < kTeamCount; ++i) {
        // "BRA" matches at index 5, and entry 5 of the files is anthem_BRA.
        if (teamCode == QLatin1String(kTeamCodes[i]))
            return kSoundFiles[i].accessor;
    }
    return nullptr;
}

Accessor stadiumBackground(int variant)
{
    static constexpr Accessor kVariants[kStadiumBackgroundCount] = {
        &::effect_stadium_bg_1, &::effect_stadium_bg_2, &::effect_stadium_bg_3, &::effect_stadium_bg_4,
        &::effect_stadium_bg_5, &::effect_stadium_bg_6, &::effect_stadium_bg_7};
    // Variants count from 1: 7 takes element 6, while 0 and 8 give null.
    return variant >= 1 && variant <= kStadiumBackgroundCount ? kVariants[variant - 1] : nullptr;
}

Accessor goal(int variant)
{
    static constexpr Accessor kVariants[kGoalCount] = {&::effect_goal_1, &::effect_goal_2, &::effect_goal_3,
                                                       &::effect_goal_4};
    return variant >= 1 && variant <= kGoalCount ? kVariants[variant - 1] : nullptr;
}

} // namespace sounds
