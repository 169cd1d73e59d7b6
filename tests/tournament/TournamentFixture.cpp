/*
 * Builds the data that the tournament tests run on. Small XML bodies put together from strings are
 * written to files in the test's folder and read back through plist, so the trees come from the
 * real parser. SetUp gives every test a new Tournament holding only the built-in matches;
 * loadLanguage and loadResults add names and results on top, and must be called by the tests that
 * need them. Both hang subtrees of one parsed root into the Tournament.
 */
#include "TournamentFixture.h"

#include <QDateTime>

#include <cstdlib>

namespace fs = std::filesystem;

namespace tournamenttest {

namespace {

// Ends with the root "<dict>" still open; readTree closes it after the body.
const std::string kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                            "<plist version=\"1.0\">\n<dict>\n";

} // namespace

// The body has to consist of whole key and value pairs, as it lands directly inside the root dict.
Node readTree(const fs::path& folder, const std::string& body)
{
    // Counts on across calls, so each tree gets a file name of its own and a second call in the
    // same test does not overwrite the first file.
    static int serial = 0;
    const fs::path file = folder / ("tree" + std::to_string(++serial) + ".xml");
    testsupport::writeFile(file, kHeader + body + "</dict>\n</plist>\n");
    plist data(file);
    return data.root;
}

void TournamentTest::SetUp()
{
    data = std::make_unique<Tournament>();
    // Hours from UTC, negative to the west: a kick-off at 01:00 UTC shows as 22:00 on the day
    // before.
    data->tournamentGMTOffset = -3.0;
    // Taken from the machine, so expected local times must not assume a fixed offset.
    data->localGMTOffset = LocalZone::currentOffsetHours();
    data->loadMatchesData(matchesFile());
}

void TournamentTest::TearDown()
{
    // Destroys the Tournament while the fixture's members, the folder among them, still exist.
    data.reset();
}

void TournamentTest::loadLanguage()
{
    using namespace xml;
    // The header declares UTF-8, so the accented letter is written as its two bytes; the "t" after
    // it is no hex digit and ends the escape.
    const std::string teams = entry("BRA", string("Zodada")) + entry("CRO", string("Croatia"))
        + entry("MEX", string("Mexico")) + entry("CMR", string("Cameroon")) + entry("BEL", string("Belgium"))
        + entry("KOR", string("Korea Republic")) + entry("CIV", string("C\xC3\xB4te d'Ivoire"))
        + entry("JPN", string("Japan"));
    const std::string stages = entry("G_A", string("Group A")) + entry("G_H", string("Group H"))
        + entry("R_8", string("Round of 16")) + entry("R_4", string("Quarter-finals"))
        + entry("R_2", string("Semi-finals")) + entry("R_1_T", string("Match for third place"))
        + entry("R_1_F", string("Final"));
    // BEL is a venue here and a team above; the separate dicts keep the two apart.
    const std::string locations =
        entry("SAO", dict(entry("Stadium", string("Arena de Sao Paulo")) + entry("City", string("Sao Paulo"))))
        + entry("BEL", dict(entry("Stadium", string("Estadio Mineirao")) + entry("City", string("Belo Horizonte"))));
    const Node root = readTree(folder.path(),
        entry("Teams", dict(teams)) + entry("Stages", dict(stages)) + entry("Locations", dict(locations)));
    data->teams = root->child("Teams");
    data->stages = root->child("Stages");
    data->locations = root->child("Locations");
}

void TournamentTest::loadResults(const std::map<int, std::string>& records,
    const std::map<std::string, std::string>& filledSlots)
{
    using namespace xml;
    const std::string results = matchesResultsBody(records);
    const std::string placeholders = teamsStage2Body(filledSlots);
    // Differs on purpose from the draw order BRA, CRO, MEX, CMR, so a test can tell which of the
    // two was used.
    const std::string standing = entry("G_A", array(string("BRA") + string("MEX") + string("CRO") + string("CMR")));
    const Node root = readTree(folder.path(),
        entry("Standing", dict(standing)) + entry("TeamsStage2", dict(placeholders))
            + entry("MatchesResults", array(results)));
    // Replaces the trees as a whole, so records from an earlier call are not merged in.
    data->standing = root->child("Standing");
    data->teamStage2 = root->child("TeamsStage2");
    data->matchesResults = root->child("MatchesResults");
}

// The further entries go beside E in the same dict. An empty events text still writes an empty E
// array, unlike a record without E.
std::string TournamentTest::record(const std::string& events, const std::string& more)
{
    return xml::dict(xml::entry("E", xml::array(events)) + more);
}

} // namespace tournamenttest
