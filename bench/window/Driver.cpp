#include "Driver.h"

#include "Input.h"
#include "LoopWatch.h"
#include "Memory.h"
#include "ResultsServer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string_view>
#include <type_traits>

namespace windowbench {
namespace {

// The main thread idle and the process (nearly) so for this long: the
// interaction is over.
constexpr double kQuietMs = 30;
// CPU of the whole process within one millisecond that still counts as
// quiet (the X connection's reader thread answering the driver's round
// trips).
constexpr double kQuietCpuMs = 0.05;
// An interaction not over after this long is reported and the run goes on.
constexpr double kTimeoutMs = 15000;
// A window manager that waits for the window to answer a resize before it
// makes the next gives up after a while (openbox: 2 s).
constexpr double kArrivalTimeoutMs = 3000;
// A person's pause between the press and the release of a click.
constexpr double kClickMs = 100;
// Two presses on the same spot at least this far apart are two clicks.
constexpr double kNoDoubleClickMs = 600;
// The window's "resized" follows the last step of a live resize this late.
constexpr double kResizedDelayMs = 150;
// The results button shows the download's outcome for this long.
constexpr double kOutcomeShownMs = 1200;
constexpr double kFrameMs = 1000.0 / 60.0;

// Whether the application object lives: the driver reaches the main thread
// only through it.
std::mutex g_applicationMutex;
std::condition_variable g_applicationChanged;
bool g_applicationMade = false;
bool g_applicationAlive = false;

// On the main thread, as the application object is made and as it goes.
void applicationMade()
{
    {
        std::lock_guard lock(g_applicationMutex);
        g_applicationMade = true;
        g_applicationAlive = true;
    }
    g_applicationChanged.notify_all();
}

void applicationEnds()
{
    {
        std::lock_guard lock(g_applicationMutex);
        g_applicationAlive = false;
    }
    g_applicationChanged.notify_all();
}

// The process's main thread is gone from its event loop for good.
struct ApplicationEnded {};

} // namespace

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--samples" && i + 1 < argc)
            options.samples = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--out" && i + 1 < argc)
            options.out = argv[++i];
        else if (argument == "--only" && i + 1 < argc) {
            std::stringstream names(argv[++i]);
            for (std::string name; std::getline(names, name, ',');)
                options.only.push_back(name);
        }
        else if (argument == "--size" && i + 1 < argc) {
            int width = 0, height = 0;
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1)
                return false;
            options.contentSize = QSize(width, height);
        }
        else if (argument == "--built-in-results")
            options.builtInResults = true;
        else
            return false;
    }
    return true;
}

Driver::Driver(Subject& subject, std::string subjectName, Options options)
    : m_subject(subject)
    , m_subjectName(std::move(subjectName))
    , m_options(std::move(options))
{
}

Driver::~Driver() { join(); }

void Driver::start(ResultsServer* server)
{
    m_server = server;
    if (server)
        m_cpu.exclude(server->thread());
    qAddPreRoutine(applicationMade);
    qAddPostRoutine(applicationEnds);
    m_thread = std::thread([this] { run(); });
    m_cpu.exclude(m_thread.native_handle());
}

void Driver::join()
{
    // The host's event loop has returned (or never ran): a driver still
    // waiting for the application stops.
    {
        std::lock_guard lock(g_applicationMutex);
        g_applicationMade = true;
        g_applicationAlive = false;
    }
    g_applicationChanged.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

// Runs f on the main thread, from its event loop, and waits for it.
template <typename F>
auto Driver::onMain(F&& f) -> decltype(f())
{
    using Result = decltype(f());
    using Stored = std::conditional_t<std::is_void_v<Result>, bool, Result>;
    struct Call {
        std::optional<Stored> result;
    };
    auto call = std::make_shared<Call>();
    {
        std::lock_guard lock(g_applicationMutex);
        if (!g_applicationAlive)
            throw ApplicationEnded();
        QMetaObject::invokeMethod(
            qApp,
            [call, &f] {
                std::optional<Stored> result;
                if constexpr (std::is_void_v<Result>) {
                    f();
                    result = true;
                } else {
                    result = f();
                }
                {
                    std::lock_guard lock(g_applicationMutex);
                    call->result = std::move(result);
                }
                g_applicationChanged.notify_all();
            },
            Qt::QueuedConnection);
    }
    std::unique_lock lock(g_applicationMutex);
    g_applicationChanged.wait(lock, [&] { return call->result.has_value() || !g_applicationAlive; });
    if (!call->result)
        throw ApplicationEnded();
    if constexpr (!std::is_void_v<Result>)
        return std::move(*call->result);
}

void Driver::run()
{
    {
        std::unique_lock lock(g_applicationMutex);
        g_applicationChanged.wait(lock, [] { return g_applicationMade; });
    }
    try {
        drive();
    } catch (const ApplicationEnded&) {
        std::fprintf(stderr, "window benchmark: %s: the application ended before the benchmark\n",
                     m_subjectName.c_str());
        m_succeeded = false;
    } catch (const std::exception& error) {
        // Input that cannot be given (the X server or the window gone).
        std::fprintf(stderr, "window benchmark: %s: %s\n", m_subjectName.c_str(), error.what());
        m_succeeded = false;
        try {
            onMain([this] { m_subject.quit(); });
        } catch (const ApplicationEnded&) {
        }
    }
}

void Driver::drive()
{
    // The window, once the program has shown it.
    const double waitFrom = nowMs();
    while (!m_window && nowMs() - waitFrom < 60000) {
        m_window = onMain([this] {
            QWidget* window = m_subject.window();
            return window && window->isVisible() ? window : nullptr;
        });
        if (!m_window)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string failure;
    if (!m_window) {
        failure = "the window did not show";
    } else {
        failure = onMain([this]() -> std::string {
            try {
                m_subject.setContentSize(m_options.contentSize);
                m_window->activateWindow();
                m_watch = new LoopWatch(m_window);
                m_mainClock = threadClock(pthread_self());
                const double ratio = m_window->devicePixelRatioF();
                std::string where = "offscreen";
                if (QGuiApplication::platformName() == QLatin1String("xcb")) {
                    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
                    m_input = makeXInput(m_window, x11->connection(), ratio);
                    const std::string manager = m_input->windowManager();
                    where = "X server, " + (manager.empty() ? std::string("no window manager") : manager);
                } else {
                    m_input = makeOffscreenInput(m_window);
                }
                m_configuration = where + ", " + std::to_string(m_options.contentSize.width()) + "x" +
                                  std::to_string(m_options.contentSize.height()) + ", " +
                                  (ratio == 1.0 ? std::string("1x") : std::to_string(int(ratio)) + "x");
                // Blocks a thread freed and malloc keeps for it count as in
                // use; without those caches the bytes in use are the blocks
                // held.
                const char* tunables = std::getenv("GLIBC_TUNABLES");
                if (tunables && std::string_view(tunables).find("tcache_count=0") != std::string_view::npos)
                    m_configuration += ", malloc's thread caches off";
                if (m_options.builtInResults)
                    m_configuration += ", built-in results";
                return {};
            } catch (const std::exception& error) {
                return error.what();
            }
        });
    }
    if (failure.empty()) {
        std::fprintf(stderr, "window benchmark: %s, %s\n", m_subjectName.c_str(), m_configuration.c_str());
        settle(nowMs(), nowMs() + 500);
        scenario();
        const std::vector<Row> rows = m_results.rows(m_configuration, m_subjectName);
        if (!m_options.out.empty()) {
            std::ofstream out(m_options.out, std::ios::app);
            writeRows(out, rows);
            writeGrowthRows(out, m_growth);
        }
        if (!rows.empty())
            printTables(std::cout, rows);
        if (!m_growth.empty())
            printGrowthTables(std::cout, m_growth);
        m_succeeded = true;
    } else {
        std::fprintf(stderr, "window benchmark: %s: %s\n", m_subjectName.c_str(), failure.c_str());
    }
    m_input.reset();
    onMain([this] {
        delete m_watch;
        m_watch = nullptr;
        m_subject.quit();
    });
}

void Driver::scenario()
{
    const auto run = [this](const char* name, void (Driver::*part)()) {
        const auto& only = m_options.only;
        if (only.empty() || std::find(only.begin(), only.end(), name) != only.end())
            (this->*part)();
    };
    warmUp();
    run("idle", &Driver::idle);
    run("switches", &Driver::pageSwitches);
    run("wheel", &Driver::wheelSteps);
    run("language", &Driver::languageChanges);
    run("resize", &Driver::resizeSteps);
    run("visits", &Driver::firstVisits);
    run("drag", &Driver::drags);
    run("download", &Driver::downloads);
    // Last: it leaves the match detail on another match and tab, which
    // the resizes and visits would measure otherwise.
    run("controls", &Driver::pageControls);
    run("pointer", &Driver::pointerLooks);
    run("navigation", &Driver::navigation);
    run("menus", &Driver::menus);
    run("options", &Driver::optionControls);
    run("sounds", &Driver::sounds);
    run("dialog", &Driver::resetDialog);
    run("mail", &Driver::mailQuestions);
    run("frame", &Driver::frameChanges);
    // Long: only when asked for.
    if (std::find(m_options.only.begin(), m_options.only.end(), "memory") != m_options.only.end())
        memorySession();
}

// ---- Measuring -------------------------------------------------------------

Driver::Settled Driver::settle(double since, double notBefore, const std::function<bool()>& arrived)
{
    double screenAt = 0;
    double busyUntil = since;
    double mainCpu = clockMs(m_mainClock);
    double programCpu = m_cpu.programMs();
    for (;;) {
        if (const std::optional<double> pass = m_watch->nextPaintedPass(1.0)) {
            if (*pass >= since) {
                screenAt = m_input->frameOnScreen(*pass);
                busyUntil = std::max(busyUntil, *pass);
            }
        }
        const double now = nowMs();
        const double main = clockMs(m_mainClock);
        const double program = m_cpu.programMs();
        if (main != mainCpu || program - programCpu > kQuietCpuMs)
            busyUntil = now;
        mainCpu = main;
        programCpu = program;
        if (now - busyUntil >= kQuietMs && now >= notBefore &&
            (!arrived || arrived() || now - since > kArrivalTimeoutMs))
            return {program, screenAt, busyUntil, false};
        if (now - since > kTimeoutMs) {
            std::fprintf(stderr, "window benchmark: %s: still busy after %.0f s\n", m_subjectName.c_str(),
                         kTimeoutMs / 1000);
            return {program, screenAt, busyUntil, true};
        }
    }
}

// The input, then until it is over: the process's CPU time, the time to the
// screen (or to the end of the handling when nothing was drawn) and the
// paints.
Sample Driver::measure(const std::function<void()>& input, double minimumMs, const std::function<bool()>& arrived)
{
    m_watch->forgetPaintedPasses();
    const long paints = m_watch->paints();
    const double cpu = m_cpu.programMs();
    const double start = nowMs();
    input();
    const Settled settled = settle(start, start + minimumMs, arrived);
    Sample sample;
    sample.cpuMs = std::max(0.0, settled.cpuMs - cpu);
    // Nothing drawn, nothing new on the screen.
    sample.screenMs = settled.screenAt > 0 ? settled.screenAt - start : -1;
    sample.paints = m_watch->paints() - paints;
    return sample;
}

Sample Driver::resizeStep(QSize delta)
{
    const long resizes = m_watch->resizes();
    const Sample sample = measure([&] { m_input->resizeStep(delta); }, 0,
                                  [&] { return m_watch->resizes() != resizes; });
    if (m_watch->resizes() == resizes)
        std::fprintf(stderr, "window benchmark: %s: a live resize step did not reach the window\n",
                     m_subjectName.c_str());
    return sample;
}

void Driver::sleepUntil(double at)
{
    const double now = nowMs();
    if (at > now)
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(at - now));
}

// ---- A person's input ------------------------------------------------------

QPoint Driver::spot(Subject::Spot spot, int page)
{
    return onMain([&] { return m_subject.spot(spot, page); });
}

void Driver::pointAt(QPoint point)
{
    if (point == m_pointer)
        return;
    m_pointer = point;
    const double at = nowMs();
    m_input->moveTo(point);
    settle(at);
}

// The press of a click, the pause of a person, the release still to come.
void Driver::pressAt(QPoint point)
{
    pointAt(point);
    if (point == m_lastPress)
        sleepUntil(m_lastPressAt + kNoDoubleClickMs);
    m_lastPress = point;
    m_lastPressAt = nowMs();
    m_input->press();
    settle(m_lastPressAt, m_lastPressAt + kClickMs);
}

// A click, measured from the release (buttons act on it).
Sample Driver::click(QPoint point)
{
    pressAt(point);
    return measure([this] { m_input->release(); });
}

Sample Driver::movePointer(QPoint point)
{
    m_pointer = point;
    return measure([&] { m_input->moveTo(point); });
}

// Press, release and press again within a person's double-click (80 ms
// apart); the second press is measured, then the release follows.
Sample Driver::doubleClick(QPoint point)
{
    constexpr double kApartMs = 80;
    pointAt(point);
    if (point == m_lastPress)
        sleepUntil(m_lastPressAt + kNoDoubleClickMs);
    double at = nowMs();
    m_input->press();
    settle(at, at + kApartMs);
    at = nowMs();
    m_input->release();
    settle(at, at + kApartMs);
    m_lastPress = point;
    m_lastPressAt = nowMs();
    const Sample sample = measure([this] { m_input->press(); });
    at = nowMs();
    m_input->release();
    settle(at, at + kClickMs);
    return sample;
}

Sample Driver::keyStroke(Input::Key key)
{
    const Sample sample = measure([&] { m_input->key(key, true); });
    measure([&] { m_input->key(key, false); });
    return sample;
}

void Driver::showPage(int page)
{
    if (m_page == page)
        return;
    click(spot(Subject::Spot::PageButton, page));
    m_page = page;
}

void Driver::restoreSize()
{
    const double at = nowMs();
    onMain([this] { m_subject.setContentSize(m_options.contentSize); });
    settle(at, at + kResizedDelayMs + 100);
}

// ---- The interactions --------------------------------------------------------

// Every page shown once at the size, and a short live resize (shrinking,
// so that no later growth goes where this one went): the first images of
// new sizes the process makes take fresh memory, which the rest reuse.
void Driver::warmUp()
{
    for (int page : {kCalendar, 2, 3, 0, kOptions, kCalendar})
        showPage(page);
    measure([this] { m_input->beginResize(); });
    for (int step = 0; step < 6; ++step)
        measure([this] { m_input->resizeStep(QSize(-4, -4)); });
    measure([this] { m_input->endResize(); }, kResizedDelayMs + 50);
    restoreSize();
    // The first key from the benchmark's input device makes the X server
    // switch the keyboard the program listens to, and Qt loads the keymap
    // anew (15 to 25 ms, something a person's keyboard never causes): a key
    // that nothing acts on takes that before anything is measured.
    measure([this] { m_input->key(Input::Key::Backspace, true); });
    measure([this] { m_input->key(Input::Key::Backspace, false); });
}

// A press at the point, measured from the press (its pressed look), then
// its release, not a double-click with the press before.
Sample Driver::pressLook(QPoint point)
{
    pointAt(point);
    sleepUntil(m_lastPressAt + kNoDoubleClickMs);
    m_lastPress = point;
    m_lastPressAt = nowMs();
    Sample pressed = measure([this] { m_input->press(); });
    measure([this] { m_input->release(); });
    return pressed;
}

Sample Driver::perSecond(double seconds)
{
    const double cpu = m_cpu.programMs();
    const long paints = m_watch->paints();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    m_watch->forgetPaintedPasses();
    Sample sample;
    sample.cpuMs = std::max(0.0, m_cpu.programMs() - cpu) / seconds;
    sample.paints = std::lround(double(m_watch->paints() - paints) / seconds);
    return sample;
}

void Driver::idle()
{
    const double from = nowMs();
    settle(from, from + 1000);
    m_results.add("idle, nothing playing", perSecond(3), "per second");
}

// Each page from another, as its toolbar button makes it.
void Driver::pageSwitches()
{
    for (int round = 0; round < m_options.samples; ++round) {
        for (int page = 0; page < kPageCount; ++page) {
            m_page = -1;
            showPage((page + 1) % kPageCount);
            const Sample sample = click(spot(Subject::Spot::PageButton, page));
            m_page = page;
            m_results.add(std::string("switch to ") + kPages[page].shown, sample);
        }
    }
}

// Notches of the wheel over the calendar, five down, five up.
void Driver::wheelSteps()
{
    showPage(kCalendar);
    pointAt(spot(Subject::Spot::CalendarTable));
    for (int step = 0; step < m_options.samples; ++step) {
        const bool up = (step / 5) % 2 == 1;
        m_results.add("wheel step on the calendar", measure([this, up] { m_input->wheelNotch(up); }));
    }
}

// The language pop-up opened with a click, the next (or the previous)
// language taken with an arrow key, then Enter: measured from Enter.
void Driver::languageChanges()
{
    showPage(kOptions);
    for (int change = 0; change < m_options.samples; ++change)
        m_results.add("language change, Enter to drawn", languageChange(change));
}

Sample Driver::languageChange(int change)
{
    click(spot(Subject::Spot::LanguageButton));
    const Input::Key arrow = change % 2 ? Input::Key::Up : Input::Key::Down;
    measure([&] { m_input->key(arrow, true); });
    measure([&] { m_input->key(arrow, false); });
    const Sample sample = measure([this] { m_input->key(Input::Key::Return, true); });
    measure([this] { m_input->key(Input::Key::Return, false); });
    return sample;
}

// The controls within the pages, each measured from the input that acts:
// a team's name typed into the calendar's search field key by key and
// erased again, the calendar's order changed, the next match and each tab
// of the match detail, the options' time zone switched on and back off.
void Driver::pageControls()
{
    static constexpr char kTyped[] = "zodada";
    showPage(kCalendar);
    click(spot(Subject::Spot::SearchField));
    for (const char letter : std::string_view(kTyped)) {
        m_results.add("a letter typed into the calendar's search",
                      measure([&] { m_input->letter(letter, true); }));
        measure([&] { m_input->letter(letter, false); });
    }
    for (std::size_t erased = 0; erased < std::strlen(kTyped); ++erased) {
        m_results.add("a letter erased from the calendar's search",
                      measure([this] { m_input->key(Input::Key::Backspace, true); }));
        measure([this] { m_input->key(Input::Key::Backspace, false); });
    }
    for (int change = 0; change < m_options.samples; ++change)
        m_results.add("calendar order (by date, by stage)", click(spot(Subject::Spot::CalendarOrder, (change + 1) % 2)));
    showPage(0);
    for (int step = 0; step < m_options.samples; ++step)
        m_results.add("next match on the match detail", click(spot(Subject::Spot::NextMatch)));
    for (int tab = 0; tab < m_options.samples; ++tab)
        m_results.add("a tab of the match detail", click(spot(Subject::Spot::DetailTab, (tab + 1) % 4)));
    showPage(kOptions);
    for (int change = 0; change < m_options.samples; ++change)
        m_results.add("an option switched (time zone)", click(spot(Subject::Spot::TimeZoneSwitch)));
}

// A live resize on each page: the frame's corner dragged 4 pixels each way
// a step, and what follows the release (the "resized" paint the window does
// once the size has rested). Once shrinking from the usual size, once
// growing past every size the window has had: under X, Qt keeps a window's
// shared-memory image while it shrinks but makes a larger one at each step
// of such a growth, every page of it touched by the paint (the bare
// window's case), unless the window made its image with room to grow (the
// program's).
void Driver::resizeSteps()
{
    const QSize base = m_options.contentSize;
    int grown = 0; // how far the growth went, past the usual size
    for (int page = 0; page < kPageCount; ++page) {
        showPage(page);
        for (const bool growing : {false, true}) {
            const int step = growing ? 4 : -4;
            if (growing) {
                const double at = nowMs();
                onMain([&] { m_subject.setContentSize(base + QSize(grown, grown)); });
                settle(at, at + kResizedDelayMs + 100);
            }
            const QSize before = onMain([this] { return m_window->size(); });
            measure([this] { m_input->beginResize(); });
            // The window manager starts the resize at the first motion.
            measure([&] { m_input->resizeStep(QSize(step, step)); });
            for (int i = 0; i < m_options.samples; ++i) {
                m_results.add(std::string("live resize step, ") + (growing ? "growing, " : "shrinking, ") +
                                  kPages[page].shown,
                              resizeStep(QSize(step, step)));
            }
            m_results.add(std::string("after a live resize, ") + kPages[page].shown,
                          measure([this] { m_input->endResize(); }, kResizedDelayMs + 50));
            const QSize after = onMain([this] { return m_window->size(); });
            const QSize expected = before + QSize(step, step) * (m_options.samples + 1);
            if (after != expected) {
                std::fprintf(stderr, "window benchmark: %s: the live resize made the window %dx%d, not %dx%d\n",
                             m_subjectName.c_str(), after.width(), after.height(), expected.width(),
                             expected.height());
            }
            if (growing)
                grown += step * (m_options.samples + 1);
            restoreSize();
        }
    }
}

// A page the window has not shown at its new size: the window resized on
// the options page (a size of its own each time), then another page's
// button clicked.
void Driver::firstVisits()
{
    for (int visit = 0; visit < m_options.samples; ++visit) {
        showPage(kOptions);
        const int by = 3 + 6 * visit;
        measure([this] { m_input->beginResize(); });
        // The window manager starts the resize at the first motion.
        measure([&] { m_input->resizeStep(QSize(-1, -1)); });
        resizeStep(QSize(1 - by, 1 - by));
        measure([this] { m_input->endResize(); }, kResizedDelayMs + 50);
        const int page = visit % 4;
        m_results.add("first visit of a page at a new size", click(spot(Subject::Spot::PageButton, page)));
        m_page = page;
        restoreSize();
    }
}

// The window dragged by its title bar: 30 steps at 60 a second, 6 pixels a
// step, and the release a frame after the last. The CPU of the steps is
// shared among them; a step's time is from its motion until the window has
// handled a move (and drawn what it draws for it), for the steps the window
// hears of while it is dragged (a window manager may tell it its new place
// only at the release: openbox does, and takes the keyboard focus for the
// drag, so that the window is drawn inactive during it and active again at
// the release).
void Driver::drags()
{
    showPage(kCalendar);
    constexpr int kSteps = 30;
    const int drags = std::max(2, m_options.samples / 3);
    for (int drag = 0; drag < drags; ++drag) {
        const QPoint step(drag % 2 ? -6 : 6, 0);
        measure([this] { m_input->beginMove(); });
        measure([&] { m_input->moveStep(step); });
        m_watch->forgetPaintedPasses();
        m_watch->startLog();
        const double cpu = m_cpu.programMs();
        const double start = nowMs();
        std::vector<double> stepAt;
        std::map<double, double> onScreen; // painted pass -> on the screen
        for (int i = 0; i <= kSteps; ++i) {
            const double due = start + i * kFrameMs;
            while (nowMs() < due) {
                if (const std::optional<double> pass = m_watch->nextPaintedPass(std::min(1.0, due - nowMs())))
                    onScreen[*pass] = m_input->frameOnScreen(*pass);
            }
            if (i < kSteps) {
                stepAt.push_back(nowMs());
                m_input->moveStep(step);
            }
        }
        const double cpuPerStep = std::max(0.0, m_cpu.programMs() - cpu) / kSteps;
        const std::vector<LoopWatch::Entry> log = m_watch->stopLog();
        int heard = 0;
        for (double at : stepAt) {
            auto moved = std::find_if(log.begin(), log.end(), [at](const LoopWatch::Entry& entry) {
                return entry.kind == LoopWatch::Entry::Moved && entry.at >= at;
            });
            auto passed = std::find_if(moved, log.end(), [](const LoopWatch::Entry& entry) {
                return entry.kind == LoopWatch::Entry::Pass || entry.kind == LoopWatch::Entry::PaintedPass;
            });
            if (moved == log.end() || passed == log.end())
                continue;
            ++heard;
            double shownAt = passed->at;
            if (passed->kind == LoopWatch::Entry::PaintedPass && onScreen.count(passed->at))
                shownAt = onScreen[passed->at];
            Sample sample;
            sample.cpuMs = cpuPerStep;
            sample.screenMs = shownAt - at;
            m_results.add("window drag at 60 Hz", sample, "per step");
        }
        if (heard == 0) {
            Sample sample;
            sample.cpuMs = cpuPerStep;
            m_results.add("window drag at 60 Hz", sample, "per step");
        }
        const long moves = m_watch->moves();
        m_results.add("end of the window drag (release)", measure([this] { m_input->endMove(); }));
        if (drag == 0) {
            std::fprintf(stderr,
                         "window benchmark: %s: a window drag of %d steps: %d heard of while dragging, %ld moves "
                         "after the release\n",
                         m_subjectName.c_str(), kSteps, heard, m_watch->moves() - moves);
        }
    }
}

// The results downloaded with the toolbar button from the local server,
// measured from the last byte the server sent; each download changes one
// result, so the pages show something new.
void Driver::downloads()
{
    if (!m_server)
        return;
    showPage(kCalendar);
    const int downloads = std::max(3, m_options.samples / 2);
    for (int download = 0; download < downloads; ++download) {
        const std::optional<Sample> sample = this->download();
        if (!sample)
            return;
        m_results.add("results download, last byte to shown", *sample);
    }
}

std::optional<Sample> Driver::download()
{
    pressAt(spot(Subject::Spot::UpdateButton));
    const int answered = m_server->answered();
    const long paints = m_watch->paints();
    m_watch->forgetPaintedPasses();
    const double released = nowMs();
    m_input->release();
    while (m_server->answered() == answered && nowMs() - released < kTimeoutMs)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (m_server->answered() == answered) {
        std::fprintf(stderr, "window benchmark: %s: the download asked nothing of the server\n",
                     m_subjectName.c_str());
        return std::nullopt;
    }
    const ResultsServer::Answer answer = m_server->lastAnswer();
    const Settled settled = settle(answer.lastByteAt);
    Sample sample;
    sample.cpuMs = std::max(0.0, settled.cpuMs - answer.programCpuMs);
    sample.screenMs = settled.screenAt > 0 ? settled.screenAt - answer.lastByteAt : -1;
    sample.paints = m_watch->paints() - paints;
    const double now = nowMs();
    settle(now, released + kOutcomeShownMs + 200);
    return sample;
}

// ---- More of a person's interactions -------------------------------------------

// The pointer onto and off controls (a control may draw itself for it), and
// the press of a button (its pressed look, before the release acts).
void Driver::pointerLooks()
{
    showPage(0);
    const QPoint inert = spot(Subject::Spot::Inert);
    const QPoint toolbarButton = spot(Subject::Spot::PageButton, kCalendar);
    const QPoint arrow = spot(Subject::Spot::NextMatch);
    for (int round = 0; round < m_options.samples; ++round) {
        pointAt(inert);
        m_results.add("pointer onto a toolbar button", movePointer(toolbarButton));
        m_results.add("pointer off a toolbar button", movePointer(inert));
        m_results.add("pointer onto the next-match arrow", movePointer(arrow));
        m_results.add("pointer off the next-match arrow", movePointer(inert));
    }
    // The press of the shown page's own button: its release changes nothing.
    const QPoint ownButton = spot(Subject::Spot::PageButton, 0);
    for (int round = 0; round < m_options.samples; ++round)
        m_results.add("press of a toolbar button (pressed look)", pressLook(ownButton));
    showPage(kCalendar);
    const QPoint table = spot(Subject::Spot::CalendarTable);
    pointAt(table);
    for (int step = 0; step < m_options.samples; ++step)
        m_results.add("pointer moved over the calendar", movePointer(table + QPoint(0, step % 2 ? -30 : 30)));
    for (int round = 0; round < m_options.samples; ++round) {
        m_results.add("press of a calendar order button (pressed look)",
                      pressLook(spot(Subject::Spot::CalendarOrder, (round + 1) % 2)));
    }
}

// A double-click on a match of the calendar and of the bracket (its detail
// shown), on a team of the group tables (its matches in the calendar).
void Driver::navigation()
{
    struct From {
        int page;
        Subject::Spot spot;
        int to;
        const char* row;
    };
    const From froms[] = {
        {kCalendar, Subject::Spot::CalendarRow, 0, "double-click on a calendar match (its detail)"},
        {2, Subject::Spot::GroupTeam, kCalendar, "double-click on a team of the group tables (its matches)"},
        {3, Subject::Spot::BracketMatch, 0, "double-click on a match of the bracket (its detail)"},
    };
    for (const From& from : froms) {
        for (int round = 0; round < m_options.samples; ++round) {
            showPage(from.page);
            const QPoint point = spot(from.spot);
            if (point.isNull()) {
                std::fprintf(stderr, "window benchmark: %s: nothing to double-click for \"%s\"\n",
                             m_subjectName.c_str(), from.row);
                break;
            }
            m_results.add(from.row, doubleClick(point));
            m_page = from.to;
            if (from.spot == Subject::Spot::GroupTeam) {
                const double at = nowMs();
                onMain([this] { m_subject.clearSearch(); });
                settle(at);
            }
        }
    }
}

// The menu bar's menus opened by a press on their title and closed with
// Escape; the match detail's menu of matches and the options' menu of
// languages opened by a press and closed with Escape.
void Driver::menus()
{
    showPage(kCalendar);
    const auto openAndClose = [this](QPoint point, const std::string& opened, const std::string& closed) {
        pointAt(point);
        sleepUntil(m_lastPressAt + kNoDoubleClickMs);
        m_lastPress = point;
        m_lastPressAt = nowMs();
        m_results.add(opened, measure([this] { m_input->press(); }, kClickMs));
        measure([this] { m_input->release(); });
        m_results.add(closed, keyStroke(Input::Key::Escape));
    };
    for (int round = 0; round < m_options.samples; ++round) {
        openAndClose(spot(Subject::Spot::MenuTitle, round % 2), "a menu of the menu bar opened (press)",
                     "a menu of the menu bar closed (Escape)");
    }
    showPage(0);
    for (int round = 0; round < m_options.samples; ++round) {
        openAndClose(spot(Subject::Spot::MatchesMenu), "the match detail's menu of matches opened (press)",
                     "the match detail's menu of matches closed (Escape)");
    }
    showPage(kOptions);
    for (int round = 0; round < m_options.samples; ++round) {
        openAndClose(spot(Subject::Spot::LanguageButton), "the language menu opened (press)",
                     "the language menu closed (Escape)");
    }
}

// The options' other switches (each on and off again), a proxy address and
// user name typed and erased, and Tab moving the focus along the fields.
void Driver::optionControls()
{
    static constexpr const char* kSwitches[] = {"an option switched (last page at start)",
                                                 "an option switched (update at start)",
                                                 "an option switched (proxy)"};
    showPage(kOptions);
    for (int which = 0; which < 3; ++which) {
        for (int change = 0; change < m_options.samples + m_options.samples % 2; ++change)
            m_results.add(kSwitches[which], click(spot(Subject::Spot::OptionSwitch, which)));
    }
    // The proxy's fields take input while the proxy is on.
    click(spot(Subject::Spot::OptionSwitch, 2));
    static constexpr char kTyped[] = "proxy";
    for (int field = 0; field < 2; ++field) {
        click(spot(Subject::Spot::ProxyField, field));
        for (const char letter : std::string_view(kTyped)) {
            m_results.add("a letter typed into a proxy field", measure([&] { m_input->letter(letter, true); }));
            measure([&] { m_input->letter(letter, false); });
        }
        for (std::size_t erased = 0; erased < std::strlen(kTyped); ++erased)
            m_results.add("a letter erased from a proxy field", keyStroke(Input::Key::Backspace));
    }
    click(spot(Subject::Spot::ProxyField, 0));
    for (int step = 0; step < m_options.samples; ++step)
        m_results.add("Tab to the next field (focus)", keyStroke(Input::Key::Tab));
    click(spot(Subject::Spot::OptionSwitch, 2));
}

// A sound of the match detail started and stopped with its button, the
// CPU each second while it plays, and idle once it has stopped.
void Driver::sounds()
{
    showPage(0);
    for (int round = 0; round < std::max(2, m_options.samples / 2); ++round) {
        // The stadium's sound, long enough to play through the seconds.
        const QPoint button = spot(Subject::Spot::SoundButton, 2);
        m_results.add("a sound started (its button)", click(button));
        m_results.add("a sound playing", perSecond(2), "per second");
        m_results.add("a sound stopped (its button)", click(button));
        const double at = nowMs();
        settle(at, at + 1000);
        m_results.add("idle after a sound stopped", perSecond(2), "per second");
    }
}

// The options' "Reset all data..." button: its question shown, and closed
// with Escape (nothing reset).
void Driver::resetDialog()
{
    showPage(kOptions);
    for (int round = 0; round < m_options.samples; ++round) {
        m_results.add("reset question shown (release of its button)", click(spot(Subject::Spot::ResetButton)));
        m_results.add("reset question closed (Escape)", keyStroke(Input::Key::Escape));
    }
}

std::vector<MailLinkCase> mailLinksAtTheBounds()
{
    // 65,535 characters: the head, 16,374 lines of "x" (the last one longer,
    // to the full length) joined by encoded line breaks.
    const QString head = QStringLiteral("mailto:news@example.org?body=");
    constexpr int kLines = 16374;
    constexpr int kLength = 65535;
    QString lines = head;
    lines.reserve(kLength);
    for (int line = 0; line < kLines; ++line)
        lines += line == 0 ? QStringLiteral("x") : QStringLiteral("%0Ax");
    lines += QString(kLength - lines.size(), QLatin1Char('x'));
    return {{"16,374 lines of body", lines},
            {"a one-word body of 65,000 characters", head + QString(65000, QLatin1Char('x'))}};
}

// A web page's mail link at the bounds: from the page's click handed to the
// program until the question is on the screen, and the question closed
// with Escape (nothing opened).
void Driver::mailQuestions()
{
    for (const MailLinkCase& mail : mailLinksAtTheBounds()) {
        for (int round = 0; round < m_options.samples; ++round) {
            // Not waited for: the question keeps the main thread in its own
            // loop until it is answered.
            const auto handOver = [this, &mail] {
                QMetaObject::invokeMethod(
                    qApp, [this, link = mail.link] { m_subject.openMailLink(link); }, Qt::QueuedConnection);
            };
            m_results.add(std::string("mail question shown, ") + mail.shown, measure(handOver));
            m_results.add(std::string("mail question closed (Escape), ") + mail.shown,
                          keyStroke(Input::Key::Escape));
        }
    }
}

// What the window manager does to the window on a person's request:
// maximised and back on each page (the first of the session apart: it takes
// fresh memory for the larger images), minimised and brought back, covered
// by another window (which takes the focus) and uncovered.
void Driver::frameChanges()
{
    if (!m_input->hasWindowManager()) {
        std::fprintf(stderr, "window benchmark: %s: no window manager, no frame changes\n", m_subjectName.c_str());
        return;
    }
    const auto resized = [this](const std::function<void()>& input) {
        const long resizes = m_watch->resizes();
        const Sample sample =
            measure(input, kResizedDelayMs + 50, [&] { return m_watch->resizes() != resizes; });
        if (m_watch->resizes() == resizes)
            std::fprintf(stderr, "window benchmark: %s: the window manager did not resize the window\n",
                         m_subjectName.c_str());
        return sample;
    };
    constexpr double kManagerMs = 300; // the window manager's part done
    bool first = true;
    for (int page : {kCalendar, 2, 3, 0, kOptions}) {
        showPage(page);
        for (int round = 0; round < m_options.samples; ++round) {
            const Sample grown = resized([this] { m_input->maximize(true); });
            m_results.add(first ? std::string("maximise, the first of the session")
                                : std::string("maximise, ") + kPages[page].shown,
                          grown);
            first = false;
            m_results.add(std::string("back from maximised, ") + kPages[page].shown,
                          resized([this] { m_input->maximize(false); }));
        }
    }
    showPage(kCalendar);
    for (int round = 0; round < m_options.samples; ++round) {
        m_results.add("minimise", measure([this] { m_input->minimize(); }, kManagerMs));
        m_results.add("back from minimised (activated)", measure([this] { m_input->activate(); }, kManagerMs));
    }
    for (int round = 0; round < m_options.samples; ++round) {
        m_results.add("covered by another window (it takes the focus)",
                      measure([this] { m_input->cover(true); }, kManagerMs));
        m_results.add("uncovered (the other window closed)", measure([this] { m_input->cover(false); }, kManagerMs));
    }
}

// ---- Memory over a long session ---------------------------------------------

// What a person's long session leaves in memory, from the four kinds of step
// that could keep something each time: page switches, language changes
// (there and back), results downloads, and live resize steps (a drag of the
// frame's corner back and forth over the same sizes, 6 pixels a step, on
// each page in turn). First each kind on its own, two blocks of its steps as
// a warm-up and then five more, then all of them mixed, a round of each
// kind's block as a warm-up and then ten more rounds (1,000 page switches,
// 100 language changes, 40 downloads, 2,000 resize steps). The memory is
// read after a block (a round), when the window is idle on the same page at
// the same size, having just done the same steps, so that what the program
// keeps for a while (the pictures of the last sizes and pages, the texts of
// the last language) is the same at each reading; what the readings add up
// to from the first to the last is what the steps kept, reported per step.
void Driver::memorySession()
{
    constexpr int kWarmUpBlocks = 2;
    constexpr int kBlocks = 5;
    constexpr int kRounds = 10;
    // A block of each kind of step: so many switches, changes, downloads
    // (an even number: the server's answers take turns), and a sweep of so
    // many resize steps each way on each page.
    constexpr int kPageSwitches = 100;
    constexpr int kLanguageChanges = 10;
    constexpr int kDownloads = 4;
    constexpr int kSweepSteps = 20;
    constexpr int kResizeBy = 6;
    struct Kind {
        const char* name;
        int steps;
        std::function<void()> run;
    };
    const auto pageSwitches = [this] {
        showPage(kCalendar);
        for (int step = 0; step < kPageSwitches; ++step) {
            const int page = (m_page + 1) % kPageCount;
            click(spot(Subject::Spot::PageButton, page));
            m_page = page;
        }
    };
    const auto languageChanges = [this] {
        showPage(kOptions);
        for (int change = 0; change < kLanguageChanges; ++change)
            languageChange(change);
    };
    const auto downloads = [this] {
        showPage(kCalendar);
        for (int step = 0; step < kDownloads && m_server; ++step) {
            if (!download())
                break;
        }
    };
    // Out and back on each page, ending at the size it began at.
    const auto resizeSteps = [this] {
        for (int page = 0; page < kPageCount; ++page) {
            showPage(page);
            const QSize before = onMain([this] { return m_window->size(); });
            measure([this] { m_input->beginResize(); });
            for (int step = 0; step < 2 * kSweepSteps; ++step) {
                const int by = step < kSweepSteps ? kResizeBy : -kResizeBy;
                // The window manager starts the resize at the first motion.
                if (step == 0)
                    measure([&] { m_input->resizeStep(QSize(by, by)); });
                else
                    resizeStep(QSize(by, by));
            }
            measure([this] { m_input->endResize(); }, kResizedDelayMs + 50);
            const QSize after = onMain([this] { return m_window->size(); });
            if (after != before) {
                std::fprintf(stderr, "window benchmark: %s: the live resize left the window %dx%d, not %dx%d\n",
                             m_subjectName.c_str(), after.width(), after.height(), before.width(),
                             before.height());
                restoreSize();
            }
        }
    };
    const Kind kinds[] = {{"page switch", kPageSwitches, pageSwitches},
                          {"language change", kLanguageChanges, languageChanges},
                          {"results download", kDownloads, downloads},
                          {"live resize step", 2 * kSweepSteps * kPageCount, resizeSteps}};

    const auto settledUse = [this] {
        const double at = nowMs();
        settle(at, at + 100);
        return memoryUse();
    };
    const auto report = [this](const std::string& when, const MemoryUse& use) {
        std::fprintf(stderr, "window benchmark: %s: memory %s: %.3f MB in use, %.3f MB resident\n",
                     m_subjectName.c_str(), when.c_str(), use.inUse / 1e6, use.resident / 1e6);
    };
    const auto add = [this](const std::string& kind, int steps, const MemoryUse& first, const MemoryUse& last) {
        m_growth.push_back({m_configuration, m_subjectName, kind, steps, (last.inUse - first.inUse) / steps,
                            (last.resident - first.resident) / steps});
    };

    restoreSize();
    report("at the start", settledUse());
    for (const Kind& kind : kinds) {
        for (int block = 0; block < kWarmUpBlocks; ++block)
            kind.run();
        const MemoryUse first = settledUse();
        MemoryUse last = first;
        report(std::string("after ") + std::to_string(kind.steps * kWarmUpBlocks) + " steps of \"" + kind.name +
                   "\" (the warm-up)",
               first);
        for (int block = 1; block <= kBlocks; ++block) {
            kind.run();
            last = settledUse();
            report(std::string("after ") + std::to_string(kind.steps * (kWarmUpBlocks + block)) + " steps of \"" +
                       kind.name + "\"",
                   last);
        }
        add(kind.name, kind.steps * kBlocks, first, last);
    }

    const auto round = [&] {
        for (const Kind& kind : kinds)
            kind.run();
        return settledUse();
    };
    const MemoryUse first = round();
    report("after the mixed session's warm-up round", first);
    MemoryUse last = first;
    int steps = 0;
    for (int done = 1; done <= kRounds; ++done) {
        last = round();
        for (const Kind& kind : kinds)
            steps += kind.steps;
        report("after mixed round " + std::to_string(done), last);
    }
    add("mixed session", steps, first, last);
}

} // namespace windowbench
