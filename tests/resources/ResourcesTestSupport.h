#pragma once

// Helpers of the picture tests: a resources folder of the test's own, and
// the expected names of the flag and symbol files, written out here apart
// from the generator's lists so that a misspelt or forgotten file shows.

#include "TestEnvironment.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <filesystem>

namespace resourcestest {

// Points the resources folder at a folder for the life of the object.
class ResourcesFolder {
public:
    explicit ResourcesFolder(const std::filesystem::path& folder)
        : m_old(qgetenv("VEREVU_RESOURCES_DIR"))
    {
        ::setenv("VEREVU_RESOURCES_DIR", folder.c_str(), 1);
    }
    ~ResourcesFolder() { ::setenv("VEREVU_RESOURCES_DIR", m_old.constData(), 1); }
    ResourcesFolder(const ResourcesFolder&) = delete;
    ResourcesFolder& operator=(const ResourcesFolder&) = delete;

private:
    QByteArray m_old;
};

// The build's resources folder (also while a test points the program elsewhere).
inline std::filesystem::path buildResources()
{
    return testsupport::builtResourcesFolder();
}

// The 32 team codes, in the order the flag lookup compares them.
inline const QStringList kTeamCodes = {
    "ALG", "ARG", "AUS", "BEL", "BIH", "BRA", "CHI", "CIV", "CMR", "COL", "CRC", "CRO", "ECU", "ENG", "ESP", "FRA",
    "GER", "GHA", "GRE", "HON", "IRN", "ITA", "JPN", "KOR", "MEX", "NED", "NGA", "POR", "RUS", "SUI", "URU", "USA",
};

// The teams whose medium twin is spelt with an upper-case X.
inline const QStringList kUpperCaseMediumTwins = {
    "ALG", "ARG", "AUS", "BEL", "BIH", "BRA", "CHI", "CIV", "CMR", "COL", "CRC",
    "ECU", "GHA", "HON", "IRN", "JPN", "KOR", "MEX", "NGA", "SUI", "URU", "USA",
};

inline const QStringList kFlagSizes = { "L", "M", "S" };
inline const QStringList kSymbolSizes = { "S", "M" };

inline const QStringList kEventCodes = {
    "GA", "GP", "GPPS", "GS", "IN", "OUT", "PK", "PKPS", "RC", "T1E", "T1S",
    "T2E", "T2S", "TE1E", "TE1S", "TE2E", "TE2S", "TEPE", "TEPS", "TME", "YC", "YRC",
};
inline const QStringList kRoleCodes = { "GK", "DF", "MF", "FW" };
inline const QStringList kStatKeys = {
    "kStatAutoGoals", "kStatChanges", "kStatCornersKiks", "kStatFoulsCommitted", "kStatFoulsSuffered",
    "kStatFreeKiks", "kStatGoals", "kStatOffSides", "kStatPenalty", "kStatPenaltyStage",
    "kStatPossession", "kStatReds", "kStatShots", "kStatYellows", "kStatYellowsReds",
};

// The file of a team flag, its twin when twin is true.
inline QString flagFileName(const QString& code, const QString& size, bool twin)
{
    QString marker;
    if (twin)
        marker = size == QLatin1String("M") && kUpperCaseMediumTwins.contains(code) ? QStringLiteral("@2X")
                                                                                  : QStringLiteral("@2x");
    return code + QLatin1Char('_') + size + marker + QStringLiteral(".gif");
}

inline QString unknownFlagFileName(const QString& size)
{
    return QStringLiteral("unknown_flag_") + size + QStringLiteral(".png");
}

// The file of a symbol by the stem of its family ("kEventGA", "kRoleGK",
// "kStatGoals").
inline QString symbolFileName(const QString& stem, const QString& size, bool twin)
{
    return stem + QLatin1Char('_') + size + (twin ? QStringLiteral("@2x") : QString()) + QStringLiteral(".png");
}

// Every symbol stem with the lookup family that takes it.
struct SymbolStem {
    QString family; // "event", "role", "stat"
    QString code;   // what the lookup is given
    QString stem;   // the stem of the file names
};

inline QList<SymbolStem> allSymbolStems()
{
    QList<SymbolStem> stems;
    for (const QString& code : kEventCodes)
        stems.append({ QStringLiteral("event"), code, QStringLiteral("kEvent") + code });
    for (const QString& code : kRoleCodes)
        stems.append({ QStringLiteral("role"), code, QStringLiteral("kRole") + code });
    for (const QString& key : kStatKeys)
        stems.append({ QStringLiteral("stat"), key, key });
    return stems;
}

} // namespace resourcestest
