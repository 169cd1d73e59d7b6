#pragma once

// The tournament data with the built-in matches data loaded through a
// temporary data folder, and small builders for the language and results
// trees that the queries read.

#include "LocalZone.h"
#include "PlistXml.h"
#include "TestSupport.h"

#include "plist/plist.h"
#include "plist/plistDict.h"
#include "tournament/Tournament.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace tournamenttest {

using Node = std::shared_ptr<plistDict>;

// Property-list XML, one element per line, for building trees in tests.
namespace xml {
using namespace testsupport::xml;

// One match event.
inline std::string event(int side, int minute, int added, const std::string& player, const std::string& code)
{
    return dict(entry("T", integer(side)) + entry("M", integer(minute)) + entry("ME", integer(added))
        + entry("P", string(player)) + entry("K", string(code)));
}
inline std::string phase(const std::string& code) { return event(0, 0, 0, "", code); }

} // namespace xml

// Reads a root dict body (key and value lines) through a real file.
Node readTree(const std::filesystem::path& folder, const std::string& body);

using testsupport::LocalZone;

class TournamentTest : public ::testing::Test {
public:
    // A match result record with the given events (element lines) and further keys.
    static std::string record(const std::string& events, const std::string& more = {});

protected:
    void SetUp() override;
    void TearDown() override;

    // English names of the teams, stages and venues the tests look at.
    void loadLanguage();
    // Results data: MatchesResults with 64 records (the given ones at their
    // index, the others empty), and TeamsStage2 with every slot open unless mapped.
    void loadResults(const std::map<int, std::string>& records,
        const std::map<std::string, std::string>& filledSlots = {});

    // The transient file of the matches data in the data folder.
    std::filesystem::path matchesFile() const { return folder / "matches.xml"; }

    testsupport::TempFolder folder;
    // The tournament data under test.
    std::unique_ptr<Tournament> data;
};

} // namespace tournamenttest
