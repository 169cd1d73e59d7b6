#include "plist/plistConverter.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <vector>

extern char** environ;

plistutilConverter::plistutilConverter(std::string program)
    : m_program(std::move(program))
{
}

bool plistutilConverter::convert(const std::filesystem::path& input, const std::filesystem::path& output,
    Format format)
{
    std::error_code ec;
    // Converting a file in place goes through a sibling renamed over it.
    const bool inPlace = std::filesystem::equivalent(input, output, ec) && !ec;
    const std::filesystem::path target = inPlace ? std::filesystem::path(output.string() + ".converting") : output;
    std::filesystem::remove(target, ec);

    std::vector<std::string> args = {m_program, "-i", input.string(), "-o", target.string(), "-f",
        format == Format::XML ? "xml" : "bin"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, m_program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    // plistutil reports some failures only by writing no file.
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::is_regular_file(target, ec)
        && std::filesystem::file_size(target, ec) > 0 && !ec;
    if (!ok) {
        std::filesystem::remove(target, ec);
        return false;
    }
    if (inPlace) {
        std::filesystem::rename(target, output, ec);
        if (ec) {
            std::filesystem::remove(target, ec);
            return false;
        }
    }
    return true;
}
