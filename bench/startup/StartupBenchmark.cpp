// Start-up benchmark: wall time from process start to the first paint of the
// main window, and peak resident memory, for the application and for a bare
// Qt window of the same size, measured alternately in the same run.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Sample {
    double milliseconds = 0;
    long peakKiB = 0;
};

// Starts the program, waits for "first-paint" on its standard error, asks it
// to quit and collects its peak memory.
bool measure(const char* program, const std::string& dataHome, Sample& sample)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("VEREVU_STARTUP_REPORT", "1", 1);
        setenv("VEREVU_NONINTERACTIVE", "1", 1);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string seen;
    char buffer[4096];
    bool painted = false;
    while (!painted) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, static_cast<size_t>(n));
        painted = seen.find("first-paint") != std::string::npos;
    }
    const auto end = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    sample.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    sample.peakKiB = usage.ru_maxrss;
    return painted;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <application> <bare-window> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 9;
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("verevu-bench-" + std::to_string(getpid()));
    std::vector<double> appTimes, bareTimes, appMemory, bareMemory;
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        Sample app, bare;
        if (!measure(argv[1], home.string(), app) || !measure(argv[2], home.string(), bare)) {
            std::fprintf(stderr, "a program did not paint its window\n");
            std::filesystem::remove_all(home);
            return 1;
        }
        appTimes.push_back(app.milliseconds);
        bareTimes.push_back(bare.milliseconds);
        appMemory.push_back(app.peakKiB / 1024.0);
        bareMemory.push_back(bare.peakKiB / 1024.0);
    }
    std::filesystem::remove_all(home);
    const double appTime = median(appTimes), bareTime = median(bareTimes);
    const double appMb = median(appMemory), bareMb = median(bareMemory);
    std::printf("start-up to first paint (median of %d runs, offscreen)\n", runs);
    std::printf("%-22s %10s %14s\n", "program", "time (ms)", "peak RSS (MB)");
    std::printf("%-22s %10.1f %14.1f\n", "verevu2014", appTime, appMb);
    std::printf("%-22s %10.1f %14.1f\n", "bare Qt window", bareTime, bareMb);
    std::printf("ratio %.2fx, memory %+.1f MB\n", bareTime > 0 ? appTime / bareTime : 0.0, appMb - bareMb);
    return 0;
}
