#pragma once

// The results server of the download case: HTTP/1.1 on 127.0.0.1, in a
// thread of its own, answering every request with the next of its bodies in
// turn (whole, with its length, then the connection closed) and noting when
// the last byte of each answer left it, with the measured program's CPU
// time at that moment.
#include "Clocks.h"

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace windowbench {

class ResultsServer {
public:
    ResultsServer(std::vector<std::string> bodies, const CpuClock& cpu);
    ~ResultsServer();
    ResultsServer(const ResultsServer&) = delete;
    ResultsServer& operator=(const ResultsServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string base() const;
    pthread_t thread() { return m_thread.native_handle(); }

    struct Answer {
        double lastByteAt = 0; // wall clock, ms
        double programCpuMs = 0;
    };
    int answered() const { return m_answered.load(); }
    Answer lastAnswer() const;

private:
    void serve();
    void answer(int client);

    std::vector<std::string> m_bodies;
    const CpuClock& m_cpu;
    int m_listener = -1;
    int m_stopPipe[2] = {-1, -1};
    int m_port = 0;
    std::atomic<int> m_answered {0};
    mutable std::mutex m_mutex;
    Answer m_last;
    std::thread m_thread;
};

// What the server sends in turn, as the real server does (the property
// list on one line, gzip-compressed): the finished tournament's results
// with the final not yet played, then played; so every download changes a
// result.
std::vector<std::string> tournamentDownloads();
// The same before the tournament: no match played, then the opening match
// played.
std::vector<std::string> openingDownloads();

} // namespace windowbench
