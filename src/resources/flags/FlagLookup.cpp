// Team flags by team code and picture size.
#include "resources/flags/FlagLookup.h"

#include "platform/windows/ScreenDensity.h"
#include "resources/flags/Flags.h"

#include <QCoreApplication>
#include <QLatin1StringView>

#include <filesystem>
#include <vector>

namespace {

using flags::Accessor;

enum class FlagSize { Large, Medium, Small, Unknown };

FlagSize flagSizeOf(const QString& size)
{
    if (size == QLatin1String("L"))
        return FlagSize::Large;
    if (size == QLatin1String("M"))
        return FlagSize::Medium;
    if (size == QLatin1String("S"))
        return FlagSize::Small;
    return FlagSize::Unknown;
}

// The six pictures of one team: each size and its double-resolution twin.
struct TeamFlags {
    QLatin1StringView code;
    Accessor large, largeTwin, medium, mediumTwin, small, smallTwin;

    Accessor accessor(FlagSize size, bool twin) const
    {
        switch (size) {
        case FlagSize::Large: return twin ? largeTwin : large;
        case FlagSize::Medium: return twin ? mediumTwin : medium;
        case FlagSize::Small: return twin ? smallTwin : small;
        case FlagSize::Unknown: break;
        }
        return nullptr;
    }
};

#define VEREVU_TEAM_FLAGS(code, large, largeTwin, medium, mediumTwin, small, smallTwin)                                \
    TeamFlags { QLatin1StringView(code), &::large, &::largeTwin, &::medium, &::mediumTwin, &::small, &::smallTwin },
// The 32 teams, in the order the lookup compares them.
const TeamFlags kTeams[] = { VEREVU_FLAG_TEAMS(VEREVU_TEAM_FLAGS) };
#undef VEREVU_TEAM_FLAGS

platform::PicturePtr unknownFlag(FlagSize size)
{
    switch (size) {
    case FlagSize::Large: return unknown_flag_L();
    case FlagSize::Medium: return unknown_flag_M();
    case FlagSize::Small: return unknown_flag_S();
    case FlagSize::Unknown: break;
    }
    return nullptr;
}

// A side of a knockout match that is not decided yet: "W49" (winner of a
// match), "L61" (loser of a semi-final), "1A" or "2H" (a group's first or
// second). The test goes by the form alone.
bool isTeamPlaceholder(const QString& code)
{
    if (code.startsWith(QLatin1Char('W')) || code.startsWith(QLatin1String("L6")))
        return true;
    return !code.isEmpty() && code.front() >= QLatin1Char('1') && code.front() <= QLatin1Char('4');
}

} // namespace

void flags::preloadTeamFlags(bool twins)
{
    std::vector<Accessor> accessors;
    for (const TeamFlags& team : kTeams) {
        for (FlagSize size : {FlagSize::Large, FlagSize::Medium, FlagSize::Small})
            accessors.push_back(team.accessor(size, twins));
    }
    accessors.insert(accessors.end(), {&::unknown_flag_L, &::unknown_flag_M, &::unknown_flag_S});
    preload(accessors);
}

platform::PicturePtr flags::flagOfTeam(const QString& code, const QString& size)
{
    const FlagSize flagSize = flagSizeOf(size);
    if (isTeamPlaceholder(code))
        return unknownFlag(flagSize);
    if (flagSize == FlagSize::Unknown)
        return nullptr;
    // Asked at every lookup: the window may have moved to another screen.
    const bool retina = platform::isRetinaDisplay();
    for (const TeamFlags& team : kTeams) {
        if (code != team.code)
            continue;
        platform::PicturePtr picture = team.accessor(flagSize, retina)();
        if (retina && picture)
            platform::setRetinaPicture(picture);
        return picture;
    }
    return unknownFlag(flagSize);
}

// Opens <folder of the program>/Flags/<small|medium|large>/<code>.gif anew at
// every call. The code names the file as it is, team code or not, but it
// never reaches outside the size folder.
platform::PicturePtr flags::flagOfTeamFILESYSTEM(const QString& code, const QString& size)
{
    if (isTeamPlaceholder(code))
        return nullptr;
    const char* folder = nullptr;
    switch (flagSizeOf(size)) {
    case FlagSize::Small: folder = "small"; break;
    case FlagSize::Medium: folder = "medium"; break;
    case FlagSize::Large: folder = "large"; break;
    case FlagSize::Unknown: return nullptr;
    }
    if (code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\')) || code.contains(QChar(0)))
        return nullptr;
    if (!QCoreApplication::instance())
        return nullptr;
    const std::filesystem::path base = QCoreApplication::applicationDirPath().toStdString();
    if (base.empty())
        return nullptr;
    const std::filesystem::path file = base / "Flags" / folder / (code + QStringLiteral(".gif")).toStdString();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return nullptr;
    return platform::Picture::open(file);
}

platform::PicturePtr flags::flagOfTeamEURO(const QString&, const QString&)
{
    return nullptr;
}
