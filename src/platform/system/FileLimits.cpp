/*
 * Turns file errors into words and decides whether a line goes to the user or only to the log.
 * reportFileProblem asks causeAlreadySaid, then marks the cause with noteCauseSaid before it
 * reports, so later lines with that cause are only logged. What was said is held in globals under
 * one mutex, which both of those functions lock for themselves: neither may be called with it
 * held.
 */
#include "platform/system/FileLimits.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/FileContents.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <optional>
#include <sys/resource.h>

namespace platform {

namespace {

std::mutex g_saidMutex;
bool g_descriptorsSaid = false;
// Whether the file-size limit was said, and at what limit (in bytes).
bool g_fileSizeSaid = false;
// Kept to compare with the limit in force: said at 4096 bytes, the problem is said again once the
// limit is 8192.
std::optional<rlim_t> g_fileSizeLimitSaid;

// The soft file-size limit now, in bytes; none when there is none.
std::optional<rlim_t> fileSizeLimit()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return limit.rlim_cur;
}

QString fileSizeLimitInWords()
{
    const std::optional<rlim_t> limit = fileSizeLimit();
    // Past the largest file the file system takes, with no limit set.
    if (!limit)
        return QStringLiteral("the file is larger than its file system allows");
    // In the units of the shell's ulimit -f: kilobytes.
    if (*limit % 1024 != 0)
        return QStringLiteral("the file-size limit is %1 bytes").arg(qulonglong(*limit));
    // Both %1 take the one argument: 4096 bytes gives "4 KB (ulimit -f 4)", while 1500 is no whole
    // number of kilobytes and is given in bytes above.
    return QStringLiteral("the file-size limit is %1 KB (ulimit -f %1)").arg(qulonglong(*limit / 1024));
}

} // namespace

void failWritesPastTheFileSizeLimit()
{
    // An ignored signal stays ignored across exec, so a program started later inherits this unless
    // its signals are put back.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

QString writeErrorInWords(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("the disk is full");
    if (error == EFBIG)
        return fileSizeLimitInWords();
    QString words = QString::fromLocal8Bit(readErrorInWords(error));
    // The words follow a colon, hence the small first letter; indexing an empty string would be
    // out of range.
    if (!words.isEmpty())
        words[0] = words[0].toLower();
    return words;
}

bool causeAlreadySaid(int error)
{
    const std::lock_guard<std::mutex> lock(g_saidMutex);
    if (isLackOfDescriptors(error))
        return g_descriptorsSaid;
    // Two absent limits compare equal, so a file too large for its file system is also said once.
    if (error == EFBIG)
        return g_fileSizeSaid && g_fileSizeLimitSaid == fileSizeLimit();
    return false;
}

void noteCauseSaid(int error)
{
    const std::lock_guard<std::mutex> lock(g_saidMutex);
    if (isLackOfDescriptors(error))
        g_descriptorsSaid = true;
    else if (error == EFBIG) {
        g_fileSizeSaid = true;
        g_fileSizeLimitSaid = fileSizeLimit();
    }
}

void reportFileProblem(const QString& line, int error)
{
    noteOpenFailure(error);
    if (causeAlreadySaid(error)) {
        log(line);
        return;
    }
    noteCauseSaid(error);
    report(line);
}

void noteWriteRefused(int error, const QString& logged)
{
    // The caller's own line always reaches the log; the general line about the limit comes on top
    // of it, for EFBIG alone.
    log(logged);
    if (error == EFBIG)
        reportFileProblem(writeErrorInWords(EFBIG) + QStringLiteral(": the program reads its own data from memory, "
                                                                    "and a file larger than that is not saved"),
                          EFBIG);
}

} // namespace platform
