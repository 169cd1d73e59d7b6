#pragma once

// Property-list XML, one element per line, for building data files and trees
// in tests.

#include <string>

namespace testsupport::xml {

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

} // namespace testsupport::xml
