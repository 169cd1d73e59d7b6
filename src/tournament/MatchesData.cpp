// Loading of the built-in matches data: the group draw, the 64 matches and
// the 32 squads.
#include "app/App.h"

#include "app/TAK_Debug.h"
#include "plist/plist.h"
#include "platform/Dialogs.h"
#include "platform/FileReplacement.h"
#include "platform/Folders.h"
#include "tournament/MatchesDataBase64.h"

#include <QByteArray>

#include <cstring>
#include <memory>

namespace fs = std::filesystem;

void App::loadMatchesData()
{
    const QByteArray base64 = QByteArray::fromRawData(builtInMatchesDataBase64(),
                                                      qsizetype(std::strlen(builtInMatchesDataBase64())));
    MatchesData = QString::fromLatin1(base64);

    // The data go through a transient file of the data folder, replaced when
    // a crashed run left one behind. A folder that cannot take it (read-only,
    // full or gone) does not keep the program from its data: they are then
    // read from memory.
    const QByteArray decoded = QByteArray::fromBase64(base64);
    const fs::path file = dataFile(DBFile_Matches);
    const std::string_view bytes(decoded.constData(), size_t(decoded.size()));
    std::unique_ptr<plist> data;
    if (!file.empty() &&
        platform::replaceFile(file, bytes, std::nullopt, platform::FileReplacement::Durability::Transient)) {
        data = std::make_unique<plist>(file);
        platform::deleteFileIfExists(file);
    }
    if (!data || data->error()) {
        TAK_Debug::log(QStringLiteral("matches data: read from memory, the data folder takes no transient file"));
        data = std::make_unique<plist>(plist::Text{bytes});
    }
    matches = data->root->childOrEmpty("Matches");
    groups = data->root->childOrEmpty("Groups");
    teamsPlayers = data->root->childOrEmpty("TeamsPlayers");
    if (data->damaged()) {
        platform::messageBox(QStringLiteral("Matches data not parsed"));
        // Empty trees: every query answers empty and the orders stay empty.
        matches = std::make_shared<plistDict>();
        groups = std::make_shared<plistDict>();
        teamsPlayers = std::make_shared<plistDict>();
    }
}
