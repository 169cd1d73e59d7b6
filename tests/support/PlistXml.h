#pragma once

// Property-list XML, one element per line, for building data files and trees
// in tests.

#include <map>
#include <string>

namespace testsupport::xml {

// A whole property-list document whose root dictionary holds `body`.
inline std::string document(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           body + "</dict>\n</plist>\n";
}

inline std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}
inline std::string key(const std::string& name) { return "<key>" + escaped(name) + "</key>\n"; }
inline std::string string(const std::string& value) { return "<string>" + escaped(value) + "</string>\n"; }
inline std::string integer(long long value) { return "<integer>" + std::to_string(value) + "</integer>\n"; }
inline std::string boolean(bool value) { return value ? "<true/>\n" : "<false/>\n"; }
inline std::string dict(const std::string& body) { return "<dict>\n" + body + "</dict>\n"; }
inline std::string array(const std::string& body) { return "<array>\n" + body + "</array>\n"; }
inline std::string entry(const std::string& name, const std::string& value) { return key(name) + value; }

// The body of MatchesResults: the given records at their match index, the
// others of the 64 matches empty dicts.
inline std::string matchesResultsBody(const std::map<int, std::string>& records)
{
    std::string body;
    for (int match = 0; match < 64; ++match) {
        const auto found = records.find(match);
        body += found != records.end() ? found->second : dict("");
    }
    return body;
}

// The body of Standing with every group's teams in the order of the draw.
inline std::string drawStandingBody()
{
    static const char* const draw[][5] = {
        {"G_A", "BRA", "CRO", "MEX", "CMR"}, {"G_B", "ESP", "NED", "CHI", "AUS"},
        {"G_C", "COL", "GRE", "CIV", "JPN"}, {"G_D", "URU", "CRC", "ENG", "ITA"},
        {"G_E", "SUI", "ECU", "FRA", "HON"}, {"G_F", "ARG", "BIH", "IRN", "NGA"},
        {"G_G", "GER", "POR", "GHA", "USA"}, {"G_H", "BEL", "ALG", "RUS", "KOR"},
    };
    std::string body;
    for (const auto& group : draw)
        body += entry(group[0], array(string(group[1]) + string(group[2]) + string(group[3]) + string(group[4])));
    return body;
}

// The body of TeamsStage2: every open slot of the knockout stage holds the
// team given for it, else its own name; a slot given "" is left out.
inline std::string teamsStage2Body(const std::map<std::string, std::string>& filledSlots)
{
    static const char* const open[] = {"1A", "2A", "1B", "2B", "1C", "2C", "1D", "2D", "1E", "2E", "1F",
                                       "2F", "1G", "2G", "1H", "2H", "W49", "W50", "W51", "W52", "W53", "W54",
                                       "W55", "W56", "W57", "W58", "W59", "W60", "W61", "W62", "L61", "L62"};
    std::string body;
    for (const char* slot : open) {
        const auto mapped = filledSlots.find(slot);
        if (mapped != filledSlots.end() && mapped->second.empty())
            continue;
        body += entry(slot, string(mapped != filledSlots.end() ? mapped->second : slot));
    }
    return body;
}

} // namespace testsupport::xml
