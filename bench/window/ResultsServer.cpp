/*
 * Serves prepared gzip bodies over a loopback socket and records when each answer was sent. The
 * constructor opens the listener and a stop pipe and then starts a thread, which waits on both and
 * handles one client at a time. A finished answer updates the last figures under a mutex and then
 * raises the atomic count, which also picks the next body. The destructor wakes the thread through
 * the pipe and joins it before closing the descriptors.
 */
#include "ResultsServer.h"

#include "RealShapedResults.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace windowbench {

// The clock is kept by reference and must outlive the server. At least one body is needed, since
// answer takes the index modulo their number.
ResultsServer::ResultsServer(std::vector<std::string> bodies, const CpuClock& cpu)
    : m_bodies(std::move(bodies))
    , m_cpu(cpu)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0 here, so the system picks a free one; getsockname reads it back for base().
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(m_stopPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("the results server cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    // Started last, when the listener and the pipe exist for serve to poll.
    m_thread = std::thread([this] { serve(); });
}

ResultsServer::~ResultsServer()
{
    if (::write(m_stopPipe[1], "x", 1) < 0) {
        // The thread ends with the process then.
    }
    // The descriptors are closed only after the join, as serve may still be using them.
    m_thread.join();
    ::close(m_listener);
    ::close(m_stopPipe[0]);
    ::close(m_stopPipe[1]);
}

std::string ResultsServer::base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

ResultsServer::Answer ResultsServer::lastAnswer() const
{
    std::lock_guard lock(m_mutex);
    return m_last;
}

void ResultsServer::serve()
{
    for (;;) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        // An interrupted wait is simply started again.
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            return;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            answer(client);
            ::close(client);
        }
    }
}

void ResultsServer::answer(int client)
{
    // The request's head, read within a few seconds.
    std::string request;
    char buffer[4096];
    // The head ends at the first blank line; its content is not looked at, so any path gets the
    // next body. It may arrive in pieces, each given five seconds.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd fd {client, POLLIN, 0};
        if (::poll(&fd, 1, 5000) <= 0)
            return;
        const ssize_t got = ::read(client, buffer, sizeof buffer);
        if (got <= 0)
            return;
        request.append(buffer, size_t(got));
    }
    // The count rises only after a complete answer, so a request that breaks off leaves its body
    // for the next one. With two bodies, answers 0, 1, 2 send bodies 0, 1, 0.
    const int index = m_answered.load();
    const std::string& body = m_bodies[size_t(index) % m_bodies.size()];
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    const std::string whole = head + body;
    for (size_t sent = 0; sent < whole.size();) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error instead of a SIGPIPE that would end the process.
        const ssize_t put = ::send(client, whole.data() + sent, whole.size() - sent, MSG_NOSIGNAL);
        if (put <= 0)
            return;
        sent += size_t(put);
    }
    {
        std::lock_guard lock(m_mutex);
        m_last.lastByteAt = nowMs();
        m_last.programCpuMs = m_cpu.programMs();
    }
    // Raised after m_last is filled in, so whoever sees the new count finds that answer's figures,
    // or later ones.
    ++m_answered;
    ::shutdown(client, SHUT_WR);
}

namespace {

std::string gzipped(const std::string& text)
{
    z_stream stream {};
    // Adding 16 to the window bits asks zlib for a gzip header and trailer instead of its own
    // format.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib cannot compress");
    // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can
    // complete; the string is then cut to the bytes written.
    std::string out(deflateBound(&stream, uLong(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("zlib cannot compress");
    return out;
}

std::string oneLine(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

} // namespace

std::vector<std::string> tournamentDownloads()
{
    // The order matters: the server starts with the first body, so the second download brings the
    // change.
    return {gzipped(oneLine(updatetest::firstRecordsOnly(63))), gzipped(oneLine(updatetest::realShapedResults()))};
}

std::vector<std::string> openingDownloads()
{
    return {gzipped(oneLine(updatetest::firstRecordsOnly(0))), gzipped(oneLine(updatetest::firstRecordsOnly(1)))};
}

} // namespace windowbench
