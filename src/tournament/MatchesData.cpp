// Loading of the built-in matches data: the group draw, the 64 matches and
// the 32 squads.
#include "app/App.h"

#include "plist/plist.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "tournament/MatchesDataBase64.h"

#include <QByteArray>

#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

void App::loadMatchesData()
{
    const QByteArray base64 = QByteArray::fromRawData(builtInMatchesDataBase64(),
                                                      qsizetype(std::strlen(builtInMatchesDataBase64())));
    MatchesData = QString::fromLatin1(base64);

    // The store reads files, so the data go through a transient file of the
    // data folder, replaced when a crashed run left one behind.
    const fs::path file = dataFile(DBFile_Matches);
    if (!file.empty()) {
        const QByteArray decoded = QByteArray::fromBase64(base64);
        if (!platform::writeTransientFile(file, decoded.toStdString()))
            platform::messageBox(QStringLiteral("error while creating matches data"));
    }

    bool loaded = false;
    std::error_code ec;
    if (!file.empty() && fs::is_regular_file(file, ec)) {
        {
            plist data(file);
            matches = data.root->child("Matches");
            groups = data.root->child("Groups");
            teamsPlayers = data.root->child("TeamsPlayers");
        }
        loaded = true;
        platform::deleteFileIfExists(file);
    }

    if (!loaded) {
        platform::messageBox(QStringLiteral("Matches data not parsed"));
        // Empty trees: every query answers empty and the orders stay empty.
        matches = std::make_shared<plistDict>();
        groups = std::make_shared<plistDict>();
        teamsPlayers = std::make_shared<plistDict>();
    }
}
