// The application's flag and symbol lookups: the artwork lookups of
// src/resources, under the names the rest of the program knows.
#include "app/App.h"

#include "resources/flags/FlagLookup.h"
#include "resources/symbols/SymbolLookup.h"

// Both arguments are plain QStrings, so a call that swaps them still compiles. In each lookup of
// this file the code, role or key comes first and the size second.
std::shared_ptr<platform::Picture> App::flagOfTeam(const QString& code, const QString& size)
{
    return flags::flagOfTeam(code, size);
}

std::shared_ptr<platform::Picture> App::flagOfTeamFILESYSTEM(const QString& code, const QString& size)
{
    return flags::flagOfTeamFILESYSTEM(code, size);
}

std::shared_ptr<platform::Picture> App::flagOfTeamEURO(const QString& code, const QString& size)
{
    return flags::flagOfTeamEURO(code, size);
}

// No member of App is read or changed here, so a new language or new results data reach this
// lookup only through the role the caller passes.
std::shared_ptr<platform::Picture> App::symbolForPlayerType(const QString& role, const QString& size)
{
    return symbols::symbolForPlayerType(role, size);
}

std::shared_ptr<platform::Picture> App::symbolForEventType(const QString& eventCode, const QString& size)
{
    return symbols::symbolForEventType(eventCode, size);
}

std::shared_ptr<platform::Picture> App::symbolForStatType(const QString& statisticKey, const QString& size)
{
    return symbols::symbolForStatType(statisticKey, size);
}
