// Team flags by team code and picture size.
#include "app/App.h"

#include "platform/Picture.h"

// The flag pictures are not drawn yet: every lookup answers no picture, which
// every view treats as a flag it cannot show.
std::shared_ptr<platform::Picture> App::flagOfTeam(const QString&, const QString&)
{
    return nullptr;
}

std::shared_ptr<platform::Picture> App::flagOfTeamFILESYSTEM(const QString&, const QString&)
{
    return nullptr;
}

std::shared_ptr<platform::Picture> App::flagOfTeamEURO(const QString&, const QString&)
{
    return nullptr;
}
