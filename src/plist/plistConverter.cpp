/*
 * Turns a property-list file into XML or binary by running an external program whose standard
 * output is the target file. convertFile opens a replacement for the output, hands its descriptor
 * to convert and commits it only when that returns true. convert starts the program, waits for it
 * to end and judges the result by exit status and file growth.
 */
#include "plist/plistConverter.h"

#include "platform/FileReplacement.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

bool plistConverter::convertFile(const std::filesystem::path& input, const std::filesystem::path& output,
    Format format)
{
    platform::FileReplacement replacement(output, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return replacement.isOpen() && convert(input, replacement.descriptor(), format) && replacement.commit();
}

plistutilConverter::plistutilConverter(std::string program)
    : m_program(std::move(program))
{
}

bool plistutilConverter::convert(const std::filesystem::path& input, int output, Format format)
{
    struct stat before {};
    if (::fstat(output, &before) != 0)
        return false;

    std::vector<std::string> args = {m_program, "-i", input.string(), "-o", "-", "-f",
        format == Format::XML ? "xml" : "bin"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay unchanged until the program is
    // started.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With an empty standard input the program cannot wait for input or take the caller's.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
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
    // plistutil reports some failures only by writing nothing.
    struct stat after {};
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && ::fstat(output, &after) == 0
        && after.st_size > before.st_size;
}
