#pragma once

// Helpers of the property-list store tests: a temporary folder, whole-file
// reading and writing, reading a tree from text and describing a tree.

#include "plist/plistDict.h"
#include "plist/plistLineReader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace plisttest {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "verevu-plist-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data()))
            m_path = made;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Reads `body` (the lines after a root "<dict>") into a new root node.
inline std::shared_ptr<plistDict> readBody(const std::string& body,
    std::shared_ptr<plistErrorState> errors = std::make_shared<plistErrorState>())
{
    auto root = std::make_shared<plistDict>();
    plistLineReader in(body);
    root->Load(&in, "root", false, nullptr, errors, true);
    return root;
}

// A compact picture of a tree: key:type=value, containers as key:type{...},
// CR shown as "\r"; a plain value that was never read shows no "=".
inline std::string describe(plistDict& node)
{
    std::string out;
    node.MoveFirst();
    if (node.count() == 0)
        return out;
    while (!node.eof) {
        const std::string key = node.CurrentKey();
        const std::string type = node.GetType(key);
        if (!out.empty())
            out += ' ';
        out += key + ":" + type;
        if (type == "dict" || type == "array") {
            out += "{" + describe(*node.child(key)) + "}";
        } else {
            auto errors = node.errorState();
            const bool hadError = errors && errors->error;
            const std::string message = errors ? errors->errorMessage : std::string();
            std::string value = node.GetValue(key);
            const bool missing = errors && errors->error && errors->errorMessage.find("does not exist") != std::string::npos;
            if (errors) {
                errors->error = hadError;
                errors->errorMessage = message;
            }
            if (!missing) {
                std::string shown;
                for (char c : value)
                    shown += c == '\r' ? std::string("\\r") : std::string(1, c);
                out += "=" + shown;
            }
        }
        node.MoveNext();
    }
    return out;
}

} // namespace plisttest
