#pragma once

// Helpers of the property-list store tests: a temporary folder, whole-file
// reading and writing, reading a tree from text and describing a tree.

#include "plist/plistDict.h"
#include "plist/plistLineReader.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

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

// Runs a program found on PATH with the arguments and waits for it; true
// when it exits with status 0. Its error output goes to /dev/null when
// `quiet`.
inline bool runTool(std::vector<std::string> arguments, bool quiet = false)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (quiet)
        ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Converts a property-list file with Debian's plistutil, a peer independent
// of the store, to make binary fixtures ("bin") or read them back ("xml").
inline bool plistutil(const std::filesystem::path& input, const std::filesystem::path& output, const char* format)
{
    return runTool({"plistutil", "-i", input.string(), "-o", output.string(), "-f", format});
}

// Whether the file is well-formed XML, as libxml2's xmllint reads it: a
// reader independent of the store (no network, no document type loaded).
inline bool wellFormedXml(const std::filesystem::path& file)
{
    return runTool({"xmllint", "--noout", "--nonet", file.string()}, true);
}

// Lays the XML file out as libxml2's xmllint does (indented with blanks).
inline bool xmllintFormat(const std::filesystem::path& input, const std::filesystem::path& output)
{
    return runTool({"xmllint", "--format", "--output", output.string(), input.string()});
}

// Hand-made binary property lists: objects numbered from 0, containers
// referring to others by number (4-byte references and offsets).
namespace bplist {
inline std::string number(uint64_t value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}
inline std::string withCount(unsigned type, std::size_t count)
{
    if (count < 15)
        return std::string(1, static_cast<char>((type << 4) | count));
    return std::string(1, static_cast<char>((type << 4) | 0x0F)) + "\x12" + number(count, 4);
}
inline std::string ascii(const std::string& text)
{
    return withCount(0x5, text.size()) + text;
}
inline std::string integer(uint8_t value)
{
    return std::string("\x10", 1) + static_cast<char>(value);
}
inline std::string array(const std::vector<uint32_t>& elements)
{
    std::string out = withCount(0xA, elements.size());
    for (uint32_t e : elements)
        out += number(e, 4);
    return out;
}
inline std::string dict(const std::vector<uint32_t>& keys, const std::vector<uint32_t>& values)
{
    std::string out = withCount(0xD, keys.size());
    for (uint32_t k : keys)
        out += number(k, 4);
    for (uint32_t v : values)
        out += number(v, 4);
    return out;
}
inline std::string file(const std::vector<std::string>& objects, uint64_t top)
{
    std::string out = "bplist00";
    std::vector<uint64_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(out.size());
        out += object;
    }
    const uint64_t table = out.size();
    for (uint64_t offset : offsets)
        out += number(offset, 4);
    out += std::string(6, '\0') + '\x04' + '\x04' + number(objects.size(), 8) + number(top, 8) + number(table, 8);
    return out;
}
// A top dict holding, under the key "a", a chain of `levels` dicts nested
// one in the other; the deepest holds "Name" = "bottom".
inline std::string nested(std::size_t levels)
{
    // 0: "a", 1: "Name", 2: "bottom", 3: the top dict, 3 + n: the dict n levels below it.
    std::vector<std::string> objects = {ascii("a"), ascii("Name"), ascii("bottom"), dict({0}, {4})};
    for (std::size_t level = 1; level < levels; ++level)
        objects.push_back(dict({0}, {static_cast<uint32_t>(4 + level)}));
    objects.push_back(dict({1}, {2}));
    return file(objects, 3);
}
} // namespace bplist

} // namespace plisttest
