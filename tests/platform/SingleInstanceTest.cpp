// One running program per data folder: the lock, the answered hand-over, and
// the answers when no hand-over is possible. The holder runs in a thread of
// its own with its own event loop, as a running program does for a later
// start; the real executable is tried in tests/app.
#include "CapturedLog.h"
#include "TestSupport.h"

#include "platform/system/SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::SingleInstance;
using testsupport::namesIn;
using testsupport::permissionsOf;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// A holding program: it has started (announced running) once made, unless
// asked to stay starting.
class Holder {
public:
    enum class Stage { Running, Starting };

    Holder(const fs::path& folder, std::function<bool()> shown, Stage stage = Stage::Running)
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        onThread([&] {
            m_instance = std::make_unique<SingleInstance>();
            m_instance->activationRequested = [this](const QString& token) {
                ++activations;
                lastToken = token;
                return raising.load();
            };
            m_instance->windowShown = std::move(shown);
            m_instance->showWaitMs = 300;
            claimed = m_instance->claim(folder);
            if (stage == Stage::Running)
                m_instance->announceRunning();
        });
    }
    ~Holder()
    {
        release();
        m_thread.quit();
        m_thread.wait();
    }

    // Runs on the holder's thread and waits for it.
    void onThread(const std::function<void()>& work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }
    // The holder's event loop stops for a while, as a frozen program's does.
    void freeze(int ms)
    {
        QMetaObject::invokeMethod(&m_context, [ms] { QThread::msleep(ms); }, Qt::QueuedConnection);
    }
    void announceRunning()
    {
        onThread([this] { m_instance->announceRunning(); });
    }
    void announceQuitting()
    {
        onThread([this] { m_instance->announceQuitting(); });
    }
    void release()
    {
        onThread([this] { m_instance.reset(); });
    }

    SingleInstance::Claim claimed = SingleInstance::Claim::Busy;
    std::atomic<int> activations {0};
    // What asking the desktop to bring the holder's window forward comes to.
    std::atomic<SingleInstance::Raising> raising {SingleInstance::Raising::Done};
    // The token the last later start handed over (read on the holder's
    // thread).
    QString lastToken;

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<SingleInstance> m_instance;
};

} // namespace

TEST(SingleInstance, ALaterClaimIsAnsweredOnceTheHoldersWindowIsShown)
{
    TempFolder temp;
    std::atomic<bool> shown {false};
    Holder first(temp.path(), [&] { return shown.load(); });
    ASSERT_EQ(first.claimed, SingleInstance::Claim::Owner);

    // Another folder is another program's.
    TempFolder other;
    EXPECT_EQ(SingleInstance().claim(other.path()), SingleInstance::Claim::Owner);

    // The answer waits until the window is shown.
    std::thread showLater([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        shown = true;
    });
    EXPECT_EQ(SingleInstance().claim(temp.path(), 5000), SingleInstance::Claim::HandedOver);
    EXPECT_TRUE(shown);
    showLater.join();
    EXPECT_EQ(first.activations, 1);
    EXPECT_EQ(SingleInstance().claim(temp.path(), 5000), SingleInstance::Claim::HandedOver);
    EXPECT_EQ(first.activations, 2);

    // A window that does not come up is said so, not claimed.
    shown = false;
    EXPECT_EQ(SingleInstance().claim(temp.path(), 5000), SingleInstance::Claim::NotShown);
    EXPECT_EQ(first.activations, 3);
}

TEST(SingleInstance, AQuittingHolderIsWaitedForAndAFrozenOneIsBusy)
{
    TempFolder temp;
    {
        Holder frozen(temp.path(), [] { return true; });
        ASSERT_EQ(frozen.claimed, SingleInstance::Claim::Owner);
        frozen.freeze(1500);
        EXPECT_EQ(SingleInstance().claim(temp.path(), 700), SingleInstance::Claim::Busy);
    }

    // A holder that has begun to quit is no longer handed over to, but says
    // that it quits, also while its event loop waits (as a quit waits for
    // the disk) longer than the later start waits for an answer: the later
    // start waits for its lock, and holds the folder once it is gone.
    Holder quitting(temp.path(), [] { return true; });
    ASSERT_EQ(quitting.claimed, SingleInstance::Claim::Owner);
    quitting.announceQuitting();
    quitting.freeze(1500);
    std::thread quitLater([&] { quitting.release(); }); // once the freeze is over
    SingleInstance next;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(next.claim(temp.path(), 500), SingleInstance::Claim::Owner);
    EXPECT_GE(clock.elapsed(), 1000);
    quitLater.join();
    EXPECT_EQ(quitting.activations, 0);
}

namespace {

// The line the holder at the address answers to a start's request, read as
// any copy of the program reads it.
std::string answerOf(const fs::path& address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un socketAddress {};
    socketAddress.sun_family = AF_UNIX;
    std::memcpy(socketAddress.sun_path, address.c_str(), address.native().size());
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&socketAddress), sizeof socketAddress) == 0 &&
        ::send(fd, "activate\n", 9, MSG_NOSIGNAL) == 9) {
        char buffer[64];
        ssize_t got = 0;
        while (answer.find('\n') == std::string::npos && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return answer;
}

} // namespace

// A holder that is still starting (its event loop not running yet, as while
// it writes its data to a slow disk) says so, for longer than a later start
// waits for an answer: the later start waits, and hands over once the holder
// runs and its window is shown. (Copies that know no such answer take it for
// none, as they took the silence of a starting holder.)
TEST(SingleInstance, AStartingHolderIsWaitedForAndHandsOverOnceItRuns)
{
    TempFolder temp;
    Holder starting(temp.path(), [] { return true; }, Holder::Stage::Starting);
    ASSERT_EQ(starting.claimed, SingleInstance::Claim::Owner);
    const fs::path address = SingleInstance::holder(temp.path()).socket;
    EXPECT_EQ(answerOf(address), "starting\n");

    std::thread runLater([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        starting.announceRunning();
    });
    SingleInstance next;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(next.claim(temp.path(), 500), SingleInstance::Claim::HandedOver);
    EXPECT_GE(clock.elapsed(), 1000);
    runLater.join();
    EXPECT_EQ(starting.activations, 1);
    EXPECT_EQ(answerOf(address), "shown\n");
    EXPECT_EQ(starting.activations, 2);

    // Quitting, it says so; running again is not for a program that quits.
    starting.announceQuitting();
    starting.announceRunning();
    EXPECT_EQ(answerOf(address), "quitting\n");
}

// While it waits for a holder that starts or quits, a later start is told
// who it waits for, what that one said and how long it has waited; its
// event loop runs between the tries, and it can give the wait up.
TEST(SingleInstance, AStartThatWaitsIsToldSoAndCanGiveTheWaitUp)
{
    for (const SingleInstance::HolderState state :
         {SingleInstance::HolderState::Starting, SingleInstance::HolderState::Quitting}) {
        const bool quitting = state == SingleInstance::HolderState::Quitting;
        SCOPED_TRACE(quitting ? "quitting" : "starting");
        TempFolder temp;
        Holder holder(temp.path(), [] { return true; }, quitting ? Holder::Stage::Running : Holder::Stage::Starting);
        ASSERT_EQ(holder.claimed, SingleInstance::Claim::Owner);
        if (quitting)
            holder.announceQuitting();

        SingleInstance later;
        std::vector<int> waited;
        std::set<SingleInstance::HolderState> said;
        int64_t pid = 0;
        later.whileWaiting = [&](const SingleInstance::Holder& held, std::optional<SingleInstance::HolderState> heard,
                                 int waitedMs) {
            waited.push_back(waitedMs);
            if (heard)
                said.insert(*heard);
            pid = held.pid;
            return waitedMs < 600;
        };
        bool served = false;
        QTimer::singleShot(100, qApp, [&] { served = true; });
        EXPECT_EQ(later.claim(temp.path(), 300), SingleInstance::Claim::GivenUp);
        EXPECT_TRUE(served);
        EXPECT_EQ(said, std::set<SingleInstance::HolderState>{state});
        EXPECT_EQ(pid, QCoreApplication::applicationPid());
        ASSERT_FALSE(waited.empty());
        EXPECT_GE(waited.back(), 600);
        EXPECT_TRUE(std::is_sorted(waited.begin(), waited.end()));
        EXPECT_EQ(holder.activations, 0);
    }
}

// A holder that has said it starts or quits and then stops answering
// (stopped, or hung with the thread that answers: here its socket goes
// silent once it has said so) keeps the later start's event loop running
// while the answer is awaited, and the wait can be given up at once, long
// before the wait for an answer would end.
TEST(SingleInstance, AWaitForAHolderThatStopsAnsweringCanBeGivenUpAtOnce)
{
    for (const SingleInstance::HolderState state :
         {SingleInstance::HolderState::Starting, SingleInstance::HolderState::Quitting}) {
        const bool quitting = state == SingleInstance::HolderState::Quitting;
        SCOPED_TRACE(quitting ? "quitting" : "starting");
        TempFolder temp;
        Holder holder(temp.path(), [] { return true; }, quitting ? Holder::Stage::Running : Holder::Stage::Starting);
        ASSERT_EQ(holder.claimed, SingleInstance::Claim::Owner);
        if (quitting)
            holder.announceQuitting();
        const fs::path address = SingleInstance::holder(temp.path()).socket;

        SingleInstance later;
        std::optional<testsupport::SilentHolderSocket> silent;
        QByteArray unanswered;
        bool served = false;
        later.whileWaiting = [&](const SingleInstance::Holder&, std::optional<SingleInstance::HolderState> heard, int) {
            // Until the holder has said it, it answers.
            if (!heard)
                return true;
            // The holder has said it: from now on it answers nothing.
            if (!silent) {
                silent.emplace(address);
                return true;
            }
            // Asked while the request lies unanswered: the wait is given up
            // once the event loop has run meanwhile.
            if (unanswered.isEmpty()) {
                unanswered = silent->nextRequest(0);
                if (!unanswered.isEmpty())
                    QTimer::singleShot(0, qApp, [&] { served = true; });
            }
            return !served;
        };
        EXPECT_EQ(later.claim(temp.path(), 20000), SingleInstance::Claim::GivenUp);
        ASSERT_TRUE(silent && silent->listening());
        EXPECT_EQ(unanswered, "activate\n");
        EXPECT_TRUE(served);
        EXPECT_EQ(holder.activations, 0);
    }
}

// A holder that never answers at all (stopped, or hung before it said that
// it starts or quits): the first contact's wait serves the event loop too,
// and the wait is given up at once, long before the holder would be said
// not to answer.
TEST(SingleInstance, AFirstContactWithAHolderThatNeverAnswersCanBeGivenUpAtOnce)
{
    TempFolder temp;
    Holder holder(temp.path(), [] { return true; });
    ASSERT_EQ(holder.claimed, SingleInstance::Claim::Owner);
    testsupport::SilentHolderSocket silent(SingleInstance::holder(temp.path()).socket);
    ASSERT_TRUE(silent.listening());

    SingleInstance later;
    QByteArray unanswered;
    bool served = false;
    std::set<std::optional<SingleInstance::HolderState>> said;
    later.whileWaiting = [&](const SingleInstance::Holder&, std::optional<SingleInstance::HolderState> heard, int) {
        said.insert(heard);
        if (unanswered.isEmpty()) {
            unanswered = silent.nextRequest(0);
            if (!unanswered.isEmpty())
                QTimer::singleShot(0, qApp, [&] { served = true; });
        }
        return !served;
    };
    EXPECT_EQ(later.claim(temp.path(), 60000), SingleInstance::Claim::GivenUp);
    EXPECT_EQ(unanswered, "activate\n");
    EXPECT_TRUE(served);
    EXPECT_EQ(said, std::set<std::optional<SingleInstance::HolderState>>{std::nullopt});
    EXPECT_EQ(holder.activations, 0);
}

// A later start hands the holder the token its launcher gave it to bring a
// window forward with (xdg-activation), on a line after its request; a
// token that cannot go on one line is not handed over. Where the desktop
// decides, a holder whose window does not come forward says so, as it does
// at once where the desktop gives no way to ask it.
TEST(SingleInstance, TheLaunchersActivationTokenGoesToTheHolder)
{
    TempFolder temp;
    std::atomic<bool> shown {true};
    Holder holder(temp.path(), [&] { return shown.load(); });
    ASSERT_EQ(holder.claimed, SingleInstance::Claim::Owner);
    const std::optional<QByteArray> before =
        qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN") ? std::optional(qgetenv("XDG_ACTIVATION_TOKEN")) : std::nullopt;
    const struct {
        const char* what;
        std::optional<QByteArray> given;
        QString handedOver;
    } cases[] = {
        {"a desktop's token", QByteArray("gnome-shell/verevu2014/4242-7-host_TIME123"),
         QStringLiteral("gnome-shell/verevu2014/4242-7-host_TIME123")},
        {"none", std::nullopt, QString()},
        {"one with a line break", QByteArray("token\nshown"), QString()},
        {"one too long", QByteArray(1025, 'x'), QString()},
        {"one at the bound", QByteArray(1024, 'x'), QString(1024, QLatin1Char('x'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.given)
            qputenv("XDG_ACTIVATION_TOKEN", *c.given);
        else
            qunsetenv("XDG_ACTIVATION_TOKEN");
        EXPECT_EQ(SingleInstance().claim(temp.path(), 5000), SingleInstance::Claim::HandedOver);
        QString handedOver;
        holder.onThread([&] { handedOver = holder.lastToken; });
        EXPECT_EQ(handedOver, c.handedOver);
    }
    shown = false;
    const std::pair<SingleInstance::Raising, SingleInstance::Claim> answers[] = {
        {SingleInstance::Raising::Done, SingleInstance::Claim::NotShown},
        {SingleInstance::Raising::LeftToTheDesktop, SingleInstance::Claim::NotRaised},
        {SingleInstance::Raising::NoWay, SingleInstance::Claim::NotRaised},
    };
    for (const auto& [raising, claim] : answers) {
        holder.raising = raising;
        EXPECT_EQ(SingleInstance().claim(temp.path(), 5000), claim);
    }
    if (before)
        qputenv("XDG_ACTIVATION_TOKEN", *before);
    else
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

// The lock is the system's advisory lock on the lock file, which ends with
// the process however it ends: a lock file no running process holds is taken
// over at once, whatever it says, even when the process it names runs (its
// number went to another program, here this very test).
TEST(SingleInstance, ALockFileNoRunningProcessHoldsIsTakenOverAtOnce)
{
    TempFolder temp;
    const fs::path lock = SingleInstance::lockFile(temp.path());
    EXPECT_EQ(lock.filename(), "verevu2014.lock");
    const std::string host = QSysInfo::machineHostName().toStdString();
    const std::string livePid = std::to_string(QCoreApplication::applicationPid());
    for (const std::string& content :
         {std::string(), std::string("4242\nverevu2014\nelsewhere.example\n"),
          livePid + "\nverevu2014\n" + host + "\n", livePid + "\nplatform_tests\n" + host + "\n\n\n/nowhere/socket\n"}) {
        SCOPED_TRACE(content);
        writeFile(lock, content);
        QElapsedTimer clock;
        clock.start();
        {
            SingleInstance instance;
            EXPECT_EQ(instance.claim(temp.path(), 10000), SingleInstance::Claim::Owner);
            EXPECT_LT(clock.elapsed(), 1000);
            const SingleInstance::Holder holder = SingleInstance::holder(temp.path());
            EXPECT_EQ(holder.pid, QCoreApplication::applicationPid());
            EXPECT_TRUE(holder.thisHost);
            EXPECT_EQ(holder.socket, instance.socketAddress());
        }
        EXPECT_FALSE(fs::exists(lock));
    }

    // A live holder (this very process holds the lock as QLockFile does)
    // whose lock names no socket cannot be asked: it is busy.
    QLockFile held(QString::fromStdString(lock.string()));
    ASSERT_TRUE(held.tryLock(0));
    EXPECT_EQ(SingleInstance().claim(temp.path(), 500), SingleInstance::Claim::Busy);
    held.unlock();

    // So is one on another computer (a shared home folder): its socket is
    // not this computer's.
    {
        writeFile(lock, "4242\nverevu2014\nelsewhere.example\n\n\n/run/user/0/verevu2014-0123456789abcdef\n");
        const int fd = ::open(lock.c_str(), O_RDONLY);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(SingleInstance().claim(temp.path(), 300), SingleInstance::Claim::Busy);
        const SingleInstance::Holder holder = SingleInstance::holder(temp.path());
        EXPECT_EQ(holder.pid, 4242);
        EXPECT_FALSE(holder.thisHost);
        EXPECT_EQ(holder.host, "elsewhere.example");
        ::close(fd);
        fs::remove(lock);
    }

    // No lock can be made where the folder is gone.
    EXPECT_EQ(SingleInstance().claim(temp / "gone", 200), SingleInstance::Claim::Unguarded);
}

namespace {

// Sets an environment variable (or unsets it, for an empty value) for the
// object's lifetime.
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* name, const std::string& value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value.empty())
            ::unsetenv(name);
        else
            ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentSetting()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

fs::path privateFolder(const fs::path& path)
{
    fs::create_directories(path);
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

} // namespace

// The later start finds the holder's socket from the lock, whatever its own
// environment: another runtime folder, or none.
TEST(SingleInstance, TheHandOverIsFoundWhateverTheLaterStartsEnvironment)
{
    TempFolder temp;
    const fs::path folder = temp / "data";
    fs::create_directories(folder);
    EnvironmentSetting tmp("TMPDIR", privateFolder(temp / "tmp").string());
    std::unique_ptr<Holder> holder;
    {
        EnvironmentSetting runtime("XDG_RUNTIME_DIR", privateFolder(temp / "runtime-1").string());
        holder = std::make_unique<Holder>(folder, [] { return true; });
    }
    ASSERT_EQ(holder->claimed, SingleInstance::Claim::Owner);
    EXPECT_EQ(SingleInstance::holder(folder).socket.parent_path(), temp / "runtime-1");
    for (const std::string& runtime : {privateFolder(temp / "runtime-2").string(), std::string()}) {
        SCOPED_TRACE(runtime);
        EnvironmentSetting setting("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(SingleInstance().claim(folder, 5000), SingleInstance::Claim::HandedOver);
    }
    EXPECT_EQ(holder->activations, 2);
    holder.reset();
    EXPECT_TRUE(namesIn(temp / "runtime-1").empty());
    EXPECT_TRUE(namesIn(temp / "tmp").empty());
}

// Without a runtime folder the socket goes in a private folder of the user
// among the temporary files; one that is not the user's alone (made by
// someone else, or a file or a symbolic link in its place) is not used, said
// as what it is, and a folder nobody can have made takes its place, removed
// at the end.
TEST(SingleInstance, WithoutARuntimeFolderTheSocketIsInAPrivateFolder)
{
    TempFolder temp;
    const fs::path folder = temp / "data";
    fs::create_directories(folder);
    const fs::path tmp = privateFolder(temp / "tmp");
    EnvironmentSetting runtime("XDG_RUNTIME_DIR", "");
    EnvironmentSetting setting("TMPDIR", tmp.string());
    const fs::path usual = tmp / ("verevu2014-" + std::to_string(::getuid()));
    {
        Holder holder(folder, [] { return true; });
        ASSERT_EQ(holder.claimed, SingleInstance::Claim::Owner);
        EXPECT_EQ(SingleInstance::holder(folder).socket.parent_path(), usual);
        EXPECT_EQ(permissionsOf(usual), fs::perms::owner_all);
        EXPECT_EQ(SingleInstance().claim(folder, 5000), SingleInstance::Claim::HandedOver);
    }
    fs::remove_all(usual);

    enum class Squatter { File, SymbolicLink, OthersFolder };
    const auto squat = [&](Squatter squatter) {
        switch (squatter) {
        case Squatter::File:
            writeFile(usual, "squatted");
            break;
        case Squatter::SymbolicLink:
            // To a private folder of the user, which a link in a shared
            // folder does not make the user's own.
            fs::create_directory_symlink(privateFolder(temp / "linked"), usual);
            break;
        case Squatter::OthersFolder:
            fs::create_directory(usual);
            fs::permissions(usual, fs::perms::all);
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(usual.c_str(), 65534, 65534), 0);
            }
            break;
        }
    };
    const struct {
        Squatter squatter;
        QString said; // what stands there, as the report says it
    } cases[] = {
        {Squatter::File, QStringLiteral("a file of this user")},
        {Squatter::SymbolicLink, QStringLiteral("a symbolic link of this user")},
        {Squatter::OthersFolder, QStringLiteral("a folder of user 65534")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        squat(c.squatter);
        {
            testsupport::CapturedLog log;
            Holder holder(folder, [] { return true; });
            EXPECT_EQ(log.Log().text(), QStringLiteral("%1 is not a private folder of this user (it is %2): the "
                                                       "program listens elsewhere for its later starts\n")
                                            .arg(QString::fromStdString(usual.string()), c.said));
            ASSERT_EQ(holder.claimed, SingleInstance::Claim::Owner);
            const fs::path socket = SingleInstance::holder(folder).socket;
            EXPECT_EQ(socket.parent_path().parent_path(), tmp);
            EXPECT_NE(socket.parent_path(), usual);
            EXPECT_EQ(permissionsOf(socket.parent_path()), fs::perms::owner_all);
            EXPECT_EQ(SingleInstance().claim(folder, 5000), SingleInstance::Claim::HandedOver);
        }
        EXPECT_EQ(namesIn(tmp), std::set<std::string>{usual.filename().string()});
        fs::remove_all(usual);
    }
}

// What stands at the holder's address but is not this user's socket (a file,
// another user's socket) is said at once, not waited for.
TEST(SingleInstance, AnAddressThatIsNotThisUsersSocketIsSaidAtOnce)
{
    TempFolder temp;
    const fs::path folder = temp / "data";
    fs::create_directories(folder);
    EnvironmentSetting runtime("XDG_RUNTIME_DIR", privateFolder(temp / "runtime").string());
    Holder holder(folder, [] { return true; });
    ASSERT_EQ(holder.claimed, SingleInstance::Claim::Owner);
    const fs::path socket = SingleInstance::holder(folder).socket;
    ASSERT_TRUE(fs::is_socket(socket));
    fs::remove(socket);

    writeFile(socket, "not a socket");
    QElapsedTimer clock;
    clock.start();
    SingleInstance later;
    EXPECT_EQ(later.claim(folder, 10000), SingleInstance::Claim::Unreachable);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(later.problem(), QString::fromStdString(socket.string()) +
                                   QStringLiteral(" is not a socket but a file of this user"));
    fs::remove(socket);

    if (::geteuid() == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socket.c_str(), socket.native().size());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::listen(fd, 1);
        ASSERT_EQ(::chown(socket.c_str(), 65534, 65534), 0);
        SingleInstance another;
        EXPECT_EQ(another.claim(folder, 10000), SingleInstance::Claim::Unreachable);
        EXPECT_EQ(another.problem(),
                  QStringLiteral("the socket %1 belongs to user 65534").arg(QString::fromStdString(socket.string())));
        ::close(fd);
    }
    EXPECT_EQ(holder.activations, 0);
}
