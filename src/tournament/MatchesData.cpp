// Loading of the built-in matches data: the group draw, the 64 matches and
// the 32 squads.
#include "tournament/Tournament.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/FileLimits.h"
#include "platform/windows/Dialogs.h"
#include "plist/plist.h"
#include "tournament/MatchesDataBase64.h"

#include <QByteArray>

#include <cstring>
#include <memory>

void Tournament::loadMatchesData(const std::filesystem::path& transientFile)
{
    // Wraps the text without copying it, so the built-in text must outlive this array; strlen
    // needs it to end in a null byte.
    const QByteArray base64 = QByteArray::fromRawData(builtInMatchesDataBase64(),
                                                      qsizetype(std::strlen(builtInMatchesDataBase64())));
    MatchesData = QString::fromLatin1(base64);

    const QByteArray decoded = QByteArray::fromBase64(base64);
    bool fromMemory = false;
    int writeError = 0;
    // The view points into decoded, which must therefore stay alive and unchanged during this
    // call.
    const std::unique_ptr<plist> data = plist::readThroughTransientFile(
        transientFile, std::string_view(decoded.constData(), size_t(decoded.size())), &fromMemory, &writeError);
    // A refused write is only noted: the data was read from memory, and loading goes on.
    if (fromMemory)
        platform::noteWriteRefused(writeError, QStringLiteral("matches data: read from memory, the data folder "
                                                              "takes no transient file"));
    matches = data->root->childOrEmpty("Matches");
    groups = data->root->childOrEmpty("Groups");
    teamsPlayers = data->root->childOrEmpty("TeamsPlayers");
    // Tested after the three reads, so the partial trees of damaged data are replaced together and
    // none is left beside empty ones.
    if (data->damaged()) {
        platform::messageBox(QStringLiteral("Matches data not parsed"));
        // Empty trees: every query answers empty and the orders stay empty.
        matches = std::make_shared<plistDict>();
        groups = std::make_shared<plistDict>();
        teamsPlayers = std::make_shared<plistDict>();
    }
}
