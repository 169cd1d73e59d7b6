// The built-in matches data: the embedded Base64 text decodes to the exact
// one-element-per-line property list the program loads at start-up.

#include "tournament/MatchesDataBase64.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A property-list node as read back from the text: a container keeps its
// entries in file order (array entries have empty keys), a scalar its raw text.
struct Entry;
// Entry is still incomplete here, which std::vector allows for a member as long as nothing uses
// its elements yet. That is why the methods are defined only after Entry.
struct Node {
    std::string type;
    std::string text;
    std::vector<Entry> entries;

    std::vector<std::string> keys() const;
    const Node& at(std::string_view key) const;
    const Node& at(std::size_t index) const;
};

// Holds its Node by value, so a tree owns all its descendants and copying a Node copies everything
// below it.
struct Entry {
    std::string first;
    Node second;
};

// Order and duplicates are kept, so comparing the result with an expected list also catches moved
// or repeated keys.
std::vector<std::string> Node::keys() const
{
    std::vector<std::string> result;
    for (const auto& entry : entries)
        result.push_back(entry.first);
    return result;
}

// Searches from the front, so the first of two equal keys wins. A missing key throws instead of
// giving an empty node; the check that every drawn team has a squad relies on this.
const Node& Node::at(std::string_view key) const
{
    for (const auto& entry : entries)
        if (entry.first == key)
            return entry.second;
    throw std::out_of_range("no key " + std::string(key));
}

const Node& Node::at(std::size_t index) const { return entries.at(index).second; }

// Reads the body of the strict layout: one element per line, no indentation.
class LineReader {
public:
    // Keeps a reference to the lines, which must outlive the reader. The second argument is the
    // zero-based index of the line to read first.
    explicit LineReader(const std::vector<std::string>& lines, std::size_t first)
        : m_lines(lines), m_pos(first) { }

    // Reads one whole value and leaves the position on the line after it. Containers recurse:
    // readContainer calls back here for each entry, so the nesting of the calls follows the
    // nesting of the text.
    Node readValue()
    {
        const std::string& line = next();
        if (line == "<dict>")
            return readContainer("dict", "</dict>", true);
        if (line == "<array>")
            return readContainer("array", "</array>", false);
        // The back reference makes the closing tag repeat the opening one, so "<string>x</date>"
        // is rejected. The text may be empty, and entities stay as written.
        static const std::regex scalar("<(string|date)>([^<]*)</\\1>");
        std::smatch m;
        if (!std::regex_match(line, m, scalar))
            throw std::runtime_error("unexpected value line: " + line);
        return Node { m[1], m[2], {} };
    }
    // The first line not yet read. After the root value this tells whether anything unexpected
    // follows it.
    std::size_t position() const { return m_pos; }

private:
    // Every line that is consumed as a key or value passes through here, so text that breaks off
    // ends in an exception and not in a read past the vector.
    const std::string& next()
    {
        if (m_pos >= m_lines.size())
            throw std::runtime_error("text ends inside a container");
        return m_lines[m_pos++];
    }

    // Reads entries until the closing line, whose opening line readValue has already consumed.
    // With keyed set, each value must be preceded by a key line; without it the entries get empty
    // keys.
    Node readContainer(const char* type, const std::string& closing, bool keyed)
    {
        static const std::regex keyLine("<key>([^<]*)</key>");
        Node node { type, {}, {} };
        while (true) {
            // At the end of the lines this test is false and the next call of next() throws, so
            // the loop cannot run on forever.
            if (m_pos < m_lines.size() && m_lines[m_pos] == closing) {
                ++m_pos;
                return node;
            }
            std::string key;
            if (keyed) {
                std::smatch m;
                const std::string& line = next();
                if (!std::regex_match(line, m, keyLine))
                    throw std::runtime_error("expected a key line: " + line);
                key = m[1];
            }
            node.entries.push_back(Entry{key, readValue()});
        }
    }

    const std::vector<std::string>& m_lines;
    std::size_t m_pos;
};

// Decodes once and keeps the text for all tests. Text that cannot be decoded gives an empty
// string, which the tests must check for.
const std::string& decodedText()
{
    static const std::string text = [] {
        // Without the abort option Qt skips characters that are not Base64 and decodes the rest,
        // which would hide damage to the embedded text.
        auto result = QByteArray::fromBase64Encoding(QByteArray(builtInMatchesDataBase64()),
                                                     QByteArray::AbortOnBase64DecodingErrors);
        return result ? result.decoded.toStdString() : std::string();
    }();
    return text;
}

// Both "a\nb\n" and "a\nb" give the two lines "a" and "b", so a missing final line feed has to be
// checked on the text itself.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // After a final line feed, start equals the size, and no empty extra line is added.
    if (start != text.size())
        lines.push_back(text.substr(start)); // an unterminated last line
    return lines;
}

// The last of these lines opens the root dict, so it belongs to the header and to the root value
// alike.
const std::vector<std::string>& headerLines()
{
    static const std::vector<std::string> header {
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">)",
        R"(<plist version="1.0">)",
        "<dict>",
    };
    return header;
}

class MatchesData : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the text is parsed a single time; the tests
    // only read the result.
    static void SetUpTestSuite()
    {
        s_lines = splitLines(decodedText());
        // Reported by each test: an exception escaping here would only skip them.
        try {
            // Starts at index 3, the "<dict>" line that ends the four header lines, because
            // readValue needs to see the opening line.
            LineReader reader(s_lines, headerLines().size() - 1);
            s_root = reader.readValue();
            s_endOfRoot = reader.position();
        } catch (const std::exception& e) {
            s_parseError = e.what();
        }
    }

    // A fatal failure in SetUp keeps the test body from running, so no test walks through a root
    // that was never filled.
    void SetUp() override { ASSERT_EQ(s_parseError, "") << "the decoded text does not read back"; }

    static inline std::string s_parseError;
    static inline std::vector<std::string> s_lines;
    static inline Node s_root;
    static inline std::size_t s_endOfRoot = 0;
};

// Uses no fixture, so it still reports on the encoding when the decoded text cannot be parsed.
TEST(MatchesDataBase64, IsOneLineOfStrictPaddedBase64)
{
    const std::string_view encoded = builtInMatchesDataBase64();
    ASSERT_FALSE(encoded.empty());
    EXPECT_EQ(encoded.size() % 4, 0u);
    // The allowed set has no line feed, which makes this the check for a single line as well.
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string_view::npos);
    ASSERT_FALSE(decodedText().empty()) << "the embedded text is not valid Base64";
    // Canonical: encoding the decoded bytes again gives the embedded text back.
    EXPECT_EQ(QByteArray::fromStdString(decodedText()).toBase64().toStdString(), encoded);
}

TEST_F(MatchesData, IsAsciiWithOneElementPerLineAndLfLineEnds)
{
    const std::string& text = decodedText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // The unsigned type keeps bytes from 128 up from turning negative. Tabs and carriage returns
    // lie below 32 and are refused, and the ASSERT stops at the first bad byte.
    for (unsigned char c : text)
        ASSERT_TRUE(c == '\n' || (c >= 32 && c < 127)) << "byte " << int(c);

    // The squads take 32 * (3 + 24 * 9) + 3 = 7011 lines, the matches 64 * 14 + 3 = 899 and the
    // groups 8 * 7 + 3 = 59. With four header lines and two closing lines that makes 7975, so any
    // change of the structure changes this number.
    EXPECT_EQ(s_lines.size(), 7975u);
    // Needed before the four header lines and the two closing lines are addressed by position.
    ASSERT_GE(s_lines.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(s_lines.begin(), s_lines.begin() + 4), headerLines());
    EXPECT_EQ(s_lines[s_lines.size() - 2], "</dict>");
    EXPECT_EQ(s_lines.back(), "</plist>");
    // The root dict closes on the line before "</plist>": nothing follows it.
    EXPECT_EQ(s_endOfRoot, s_lines.size() - 1);

    // Every body line is one whole element; "&" only starts an entity.
    static const std::regex element(
        "<key>[^<>]*</key>|<(string|date)>[^<>]*</\\1>|</?(dict|array)>");
    static const std::regex strayAmpersand("&(?!(amp|lt|gt|quot|apos);)");
    // Leaves out the header and the last two lines. Writing i + 2 on the left avoids subtracting
    // from an unsigned size, and i + 1 in the messages is the line number counted from one.
    for (std::size_t i = 4; i + 2 < s_lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(s_lines[i], element)) << "line " << i + 1 << ": " << s_lines[i];
        EXPECT_FALSE(std::regex_search(s_lines[i], strayAmpersand)) << "line " << i + 1;
        EXPECT_EQ(s_lines[i].find_first_of("'\""), std::string::npos) << "line " << i + 1;
    }
}

TEST_F(MatchesData, HasTheDrawTheMatchesAndTheSquads)
{
    EXPECT_EQ(s_root.keys(), (std::vector<std::string> { "Groups", "Matches", "TeamsPlayers" }));

    const Node& groups = s_root.at("Groups");
    EXPECT_EQ(groups.type, "dict");
    EXPECT_EQ(groups.keys(), (std::vector<std::string> { "G_A", "G_B", "G_C", "G_D", "G_E", "G_F", "G_G", "G_H" }));
    for (const auto& [id, group] : groups.entries) {
        EXPECT_EQ(group.type, "array") << id;
        EXPECT_EQ(group.entries.size(), 4u) << id;
    }

    const Node& matches = s_root.at("Matches");
    EXPECT_EQ(matches.type, "array");
    // The schedule below is tied to the position in this array, so the count has to be right
    // first.
    ASSERT_EQ(matches.entries.size(), 64u);
    const std::vector<std::string> matchKeys { "Date", "Location_ID", "Referee", "Stage_ID", "Team1_ID", "Team2_ID" };
    for (std::size_t i = 0; i < matches.entries.size(); ++i) {
        const Node& match = matches.at(i);
        ASSERT_EQ(match.keys(), matchKeys) << "match " << i;
        EXPECT_EQ(match.at("Date").type, "date") << "match " << i;
        EXPECT_EQ(match.at("Referee").text, "") << "match " << i;
        // Index 5 gives the letter 'A' + 5 / 2 = C and the number 0 + 1 + 1 = 2, so G_C_2; index
        // 47 gives G_H_6. From index 48 on the stage names follow another pattern.
        if (i < 48) {
            // Three rounds of 16, two matches per group, groups A to H in order.
            const std::string stage = std::string("G_") + char('A' + (i % 16) / 2) + "_"
                + std::to_string(2 * (i / 16) + i % 2 + 1);
            EXPECT_EQ(match.at("Stage_ID").text, stage) << "match " << i;
        }
    }

    const Node& squads = s_root.at("TeamsPlayers");
    EXPECT_EQ(squads.type, "dict");
    EXPECT_EQ(squads.entries.size(), 32u);
    // Shirts 1 to 23 and then CO, 24 keys in this very order, for every squad.
    std::vector<std::string> rosterKeys;
    for (int n = 1; n <= 23; ++n)
        rosterKeys.push_back(std::to_string(n));
    rosterKeys.push_back("CO");
    for (const auto& [team, squad] : squads.entries) {
        ASSERT_EQ(squad.keys(), rosterKeys) << team;
        for (const auto& [shirt, entry] : squad.entries) {
            ASSERT_EQ(entry.keys(), (std::vector<std::string> { "Name", "Surname", "Role" })) << team << " " << shirt;
            const std::string& role = entry.at("Role").text;
            if (shirt == "CO")
                EXPECT_EQ(role, "CO") << team;
            else
                EXPECT_TRUE(role == "GK" || role == "DF" || role == "MF" || role == "FW") << team << " " << shirt;
            // Only the surname is required; the first name may be empty.
            EXPECT_FALSE(entry.at("Surname").text.empty()) << team << " " << shirt;
        }
    }
    // Every drawn team has a squad.
    for (const auto& [id, group] : groups.entries)
        for (const auto& [unused, team] : group.entries)
            EXPECT_NO_THROW(squads.at(team.text)) << team.text;
}

TEST_F(MatchesData, KeepsTheScheduleAndDrawValues)
{
    struct Expected {
        std::size_t index;
        const char* date;
        const char* location;
        const char* stage;
        const char* team1;
        const char* team2;
    };
    // The dates are compared as raw text, including the final Z.
    const Expected cases[] = {
        { 0, "2014-06-12T20:00:00Z", "SAO", "G_A_1", "BRA", "CRO" },
        { 5, "2014-06-15T01:00:00Z", "REC", "G_C_2", "CIV", "JPN" }, // after index 6 in kick-off order
        { 4, "2014-06-14T16:00:00Z", "BEL", "G_C_1", "COL", "GRE" }, // BEL as a venue
        { 14, "2014-06-17T16:00:00Z", "BEL", "G_H_1", "BEL", "ALG" }, // BEL as a team and a venue
        { 48, "2014-06-28T16:00:00Z", "BEL", "R_8_1", "1A", "2B" },
        { 56, "2014-07-04T20:00:00Z", "FOR", "R_4_1", "W49", "W50" },
        { 62, "2014-07-12T20:00:00Z", "BRA", "R_1_T", "L61", "L62" },
        { 63, "2014-07-13T19:00:00Z", "RIO", "R_1_F", "W61", "W62" },
    };
    const Node& matches = s_root.at("Matches");
    for (const Expected& e : cases) {
        const Node& match = matches.at(e.index);
        EXPECT_EQ(match.at("Date").text, e.date) << "match " << e.index;
        EXPECT_EQ(match.at("Location_ID").text, e.location) << "match " << e.index;
        EXPECT_EQ(match.at("Stage_ID").text, e.stage) << "match " << e.index;
        EXPECT_EQ(match.at("Team1_ID").text, e.team1) << "match " << e.index;
        EXPECT_EQ(match.at("Team2_ID").text, e.team2) << "match " << e.index;
    }

    // Returns the codes in file order, so the comparisons below check the order of the draw as
    // well.
    const auto teamsOf = [&](const char* id) {
        std::vector<std::string> teams;
        for (const auto& entry : s_root.at("Groups").at(id).entries)
            teams.push_back(entry.second.text);
        return teams;
    };
    EXPECT_EQ(teamsOf("G_A"), (std::vector<std::string> { "BRA", "CRO", "MEX", "CMR" }));
    EXPECT_EQ(teamsOf("G_H"), (std::vector<std::string> { "BEL", "ALG", "RUS", "KOR" }));

    const Node& squads = s_root.at("TeamsPlayers");
    // A player known by one name has an empty first name; apostrophes are entities.
    EXPECT_EQ(squads.at("BRA").at("10").at("Name").text, "");
    EXPECT_EQ(squads.at("BRA").at("10").at("Surname").text, "Neymar");
    // The reader does not decode entities, so the expected text has to carry one too.
    EXPECT_EQ(squads.at("CMR").at("9").at("Surname").text, "Eto&apos;o");
}

} // namespace
