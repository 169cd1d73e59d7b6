// Symbols of player roles, match events and statistics by code and picture size.
#include "resources/symbols/SymbolLookup.h"

#include "platform/windows/ScreenDensity.h"
#include "resources/symbols/Symbols.h"

#include <QLatin1StringView>

#include <span>

namespace {

using symbols::Accessor;

// The four pictures of one code: each size and its double-resolution twin.
struct SymbolPictures {
    QLatin1StringView code;
    Accessor small, smallTwin, medium, mediumTwin;
};

#define VEREVU_SYMBOL_PICTURES(code, small, smallTwin, medium, mediumTwin)                                            \
    SymbolPictures { QLatin1StringView(code), &::small, &::smallTwin, &::medium, &::mediumTwin },
// Each table in the order the lookup compares its codes.
const SymbolPictures kRoleSymbols[] = { VEREVU_ROLE_SYMBOLS(VEREVU_SYMBOL_PICTURES) };
const SymbolPictures kEventSymbols[] = { VEREVU_EVENT_SYMBOLS(VEREVU_SYMBOL_PICTURES) };
const SymbolPictures kStatSymbols[] = { VEREVU_STAT_SYMBOLS(VEREVU_SYMBOL_PICTURES) };
#undef VEREVU_SYMBOL_PICTURES

platform::PicturePtr lookUpSymbol(std::span<const SymbolPictures> table, const QString& code, const QString& size)
{
    bool small = false;
    if (size == QLatin1String("S"))
        small = true;
    else if (size != QLatin1String("M"))
        return nullptr;
    // Asked at every lookup: the window may have moved to another screen.
    const bool retina = platform::isRetinaDisplay();
    for (const SymbolPictures& entry : table) {
        if (code != entry.code)
            continue;
        const Accessor accessor = small ? (retina ? entry.smallTwin : entry.small)
                                        : (retina ? entry.mediumTwin : entry.medium);
        platform::PicturePtr picture = accessor();
        if (retina && picture)
            platform::setRetinaPicture(picture);
        return picture;
    }
    return nullptr;
}

} // namespace

platform::PicturePtr symbols::symbolForPlayerType(const QString& role, const QString& size)
{
    return lookUpSymbol(kRoleSymbols, role, size);
}

platform::PicturePtr symbols::symbolForEventType(const QString& eventCode, const QString& size)
{
    return lookUpSymbol(kEventSymbols, eventCode, size);
}

platform::PicturePtr symbols::symbolForStatType(const QString& statisticKey, const QString& size)
{
    return lookUpSymbol(kStatSymbols, statisticKey, size);
}
