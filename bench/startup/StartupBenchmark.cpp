// Start-up benchmark: wall time from process start to the first paint of the
// main window, peak resident memory, and the threads running at that first
// paint (those of an OpenGL driver apart), for the application and for a bare
// Qt window of the same size, measured alternately in the same run: on the
// offscreen platform, then on a real X server (an Xvfb of its own, when Xvfb
// is installed), as a desktop runs the program.
#include "ProgramSample.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using benchsupport::median;

namespace {

struct Sample {
    double milliseconds = 0;
    long peakKiB = 0;
    int threads = 0;
    int openGLThreads = 0;  // the driver's rendering threads (llvmpipe, ...)
    bool openGLDriver = false; // a GL driver mapped into the process
};

// How the programs are shown: the offscreen platform, or an X server.
struct Platform {
    std::string name;
    std::string display; // empty: offscreen
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The process's threads and what of OpenGL it runs, looked at while it runs.
void lookAtThreads(pid_t pid, Sample& sample)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    if (DIR* tasks = opendir((proc + "/task").c_str())) {
        while (dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] == '.')
                continue;
            ++sample.threads;
            const std::string name = readFile(proc + "/task/" + entry->d_name + "/comm");
            if (name.rfind("llvmpipe", 0) == 0 || name.rfind("gallium", 0) == 0 || name.rfind("radeon", 0) == 0 ||
                name.rfind("iris", 0) == 0 || name.rfind("nvidia", 0) == 0)
                ++sample.openGLThreads;
        }
        closedir(tasks);
    }
    const std::string maps = readFile(proc + "/maps");
    sample.openGLDriver = maps.find("_dri.so") != std::string::npos || maps.find("libgallium") != std::string::npos ||
        maps.find("libnvidia-glcore") != std::string::npos;
}

// Starts the program, waits for "first-paint" on its standard error, looks
// at its threads, asks it to quit and collects its peak memory.
bool measure(const char* program, const std::string& dataHome, const Platform& platform, Sample& sample)
{
    benchsupport::ProgramRun run;
    if (platform.display.empty())
        run.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
    else
        run.environment = {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", platform.display}};
    run.environment.insert(run.environment.end(), {{"SDL_AUDIODRIVER", "dummy"},
                                                   {"VEREVU_STARTUP_REPORT", "1"},
                                                   {"VEREVU_NONINTERACTIVE", "1"},
                                                   {"XDG_DATA_HOME", dataHome}});
    run.marker = "first-paint";
    run.atMarker = [&sample](pid_t pid) { lookAtThreads(pid, sample); };
    const benchsupport::ProgramSample measured = benchsupport::runUntilMarker(program, run);
    sample.milliseconds = measured.milliseconds;
    sample.peakKiB = measured.peakKiB;
    return measured.sawMarker;
}

// An X server of its own (Xvfb picks a free display and names it); none when
// Xvfb cannot be started.
struct XServer {
    pid_t pid = -1;
    std::string display;

    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        pollfd ready { fds[0], POLLIN, 0 };
        char number[16] = {};
        if (pid > 0 && poll(&ready, 1, 10000) > 0 && read(fds[0], number, sizeof number - 1) > 0)
            display = ":" + std::to_string(std::atoi(number));
        close(fds[0]);
        if (display.empty())
            stop();
        return !display.empty();
    }

    void stop()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
};

// Runs both programs alternately and prints their medians.
bool compare(const char* application, const char* bare, int runs, const Platform& platform,
             const std::filesystem::path& home)
{
    std::vector<double> times[2], memory[2], threads[2], openGLThreads[2];
    bool openGLDriver[2] = {false, false};
    for (int i = 0; i < runs; ++i) {
        const char* programs[2] = {application, bare};
        for (int p = 0; p < 2; ++p) {
            std::filesystem::remove_all(home);
            std::filesystem::create_directories(home);
            Sample sample;
            if (!measure(programs[p], home.string(), platform, sample)) {
                std::fprintf(stderr, "%s did not paint its window (%s)\n", programs[p], platform.name.c_str());
                return false;
            }
            times[p].push_back(sample.milliseconds);
            memory[p].push_back(sample.peakKiB / 1024.0);
            threads[p].push_back(sample.threads - sample.openGLThreads);
            openGLThreads[p].push_back(sample.openGLThreads);
            openGLDriver[p] = openGLDriver[p] || sample.openGLDriver;
        }
    }
    std::printf("\nstart-up to first paint, %s (median of %d runs)\n", platform.name.c_str(), runs);
    std::printf("%-16s %10s %14s %9s %12s %10s\n", "program", "time (ms)", "peak RSS (MB)", "threads",
                "GL threads", "GL driver");
    const char* names[2] = {"verevu2014", "bare Qt window"};
    for (int p = 0; p < 2; ++p)
        std::printf("%-16s %10.1f %14.1f %9.0f %12.0f %10s\n", names[p], median(times[p]), median(memory[p]),
                    median(threads[p]), median(openGLThreads[p]), openGLDriver[p] ? "loaded" : "none");
    const double appTime = median(times[0]), bareTime = median(times[1]);
    std::printf("ratio %.2fx, %+.1f ms, memory %+.1f MB\n", bareTime > 0 ? appTime / bareTime : 0.0,
                appTime - bareTime, median(memory[0]) - median(memory[1]));
    return true;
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
    bool measured = compare(argv[1], argv[2], runs, Platform{"offscreen", {}}, home);
    XServer x;
    if (x.start()) {
        const Platform xcb{"X server (Xvfb " + x.display + ")", x.display};
        measured = compare(argv[1], argv[2], runs, xcb, home) && measured;
        x.stop();
    } else {
        std::printf("\nno X server: Xvfb could not be started (tools/install-deps installs it)\n");
    }
    std::filesystem::remove_all(home);
    return measured ? 0 : 1;
}
