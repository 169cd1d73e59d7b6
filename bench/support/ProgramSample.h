#pragma once

// One run of a program measured from outside: started with an environment
// of its own, watched until a marker shows on its standard error, then asked
// to quit (SIGTERM); the wall time from its start to the marker and its peak
// resident memory. Shared by the benchmarks that time the real executable.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

struct ProgramRun {
    // NAME, value pairs set in the program's environment.
    std::vector<std::pair<std::string, std::string>> environment;
    // What its standard error shows once the measured part is done.
    std::string marker;
    // Runs at the marker, while the program still runs (with its process id).
    std::function<void(pid_t)> atMarker = {};
};

struct ProgramSample {
    bool sawMarker = false;
    double milliseconds = 0; // start to marker
    long peakKiB = 0;
    std::string standardError; // up to the marker
};

inline ProgramSample runUntilMarker(const char* program, const ProgramRun& run)
{
    ProgramSample sample;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return sample;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        for (const auto& [name, value] : run.environment)
            setenv(name.c_str(), value.c_str(), 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[4096];
    while (!sample.sawMarker) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        sample.standardError.append(buffer, static_cast<size_t>(n));
        sample.sawMarker = sample.standardError.find(run.marker) != std::string::npos;
    }
    const auto end = std::chrono::steady_clock::now();
    if (sample.sawMarker && run.atMarker)
        run.atMarker(pid);
    kill(pid, SIGTERM);
    while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    sample.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    sample.peakKiB = usage.ru_maxrss;
    return sample;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace benchsupport
