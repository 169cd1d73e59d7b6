// Symbols of player roles, match events and statistics.
#include "app/App.h"

#include "platform/Picture.h"

// The symbol pictures are not drawn yet: every lookup answers no picture.
std::shared_ptr<platform::Picture> App::symbolForPlayerType(const QString&, const QString&)
{
    return nullptr;
}

std::shared_ptr<platform::Picture> App::symbolForEventType(const QString&, const QString&)
{
    return nullptr;
}

std::shared_ptr<platform::Picture> App::symbolForStatType(const QString&, const QString&)
{
    return nullptr;
}
