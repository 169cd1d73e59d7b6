// What the user waits for on the real main window, with the results of the
// finished tournament loaded (the tests' real-shaped results): a switch to
// each page as its top toolbar button makes it, a full refresh of every view
// in the interface language (updateUILanguage) and one step of a live
// resize, each measured until the window is drawn and the event loop has
// nothing left to do, against one frame of a 60 Hz display (16.7 ms), the
// time within which a change looks immediate. Each case runs at 640x560 (the default size) and 1280x900; the
// device pixel ratio is the screen's (run with QT_SCALE_FACTOR=2 for a
// high-density screen). The platform is offscreen unless QT_QPA_PLATFORM
// names another (xcb, with DISPLAY, for an X server).
//
// Counters: "frames" is the mean wall time as a share of one frame, "paints"
// the paint events the widgets received per change, "repaints" those that
// drew a widget a second time within the same change.

#include "RealShapedResults.h"

#include "app/App.h"
#include "mainwindow/Window7.h"
#include "platform/Window.h"
#include "plist/plistDict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
using Clock = std::chrono::steady_clock;

// Counts what the event loop delivers: every event but timers (the sound
// buttons' refresh ticks whether anything changes or not), the paints, and
// the paints of a widget already painted since the count was last cleared.
class EventCounter : public QObject {
public:
    long events = 0;
    long paints = 0;
    long repeated = 0;
    void clearPainted() { m_painted.clear(); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            return false;
        ++events;
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (!m_painted.insert(receiver).second)
                ++repeated;
        }
        return false;
    }

private:
    std::set<QObject*> m_painted;
};

EventCounter* g_counter = nullptr;

// Runs the event loop until a pass delivers nothing: the change is drawn and
// nothing it set off is left waiting.
void settle()
{
    for (int pass = 0; pass < 100; ++pass) {
        const long before = g_counter->events;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (g_counter->events == before)
            return;
    }
}

// Adds up the measured changes and reports their mean as a share of one 60 Hz
// frame, the paint events per change ("paints", one per widget drawn) and
// how many of those drew a widget a second time within the change
// ("repaints").
class Measure {
public:
    explicit Measure(benchmark::State& state)
        : m_state(state)
    {
    }
    ~Measure()
    {
        if (m_state.iterations() > 0) {
            const double n = double(m_state.iterations());
            m_state.counters["frames"] = m_spent.count() / n / kFrameMs;
            m_state.counters["paints"] = double(m_paints) / n;
            m_state.counters["repaints"] = double(m_repeated) / n;
        }
    }
    template <typename Change>
    void time(Change&& change)
    {
        const long paints = g_counter->paints, repeated = g_counter->repeated;
        g_counter->clearPainted();
        const Clock::time_point start = Clock::now();
        change();
        settle();
        m_spent += Clock::now() - start;
        m_paints += g_counter->paints - paints;
        m_repeated += g_counter->repeated - repeated;
    }

private:
    benchmark::State& m_state;
    std::chrono::duration<double, std::milli> m_spent { 0 };
    long m_paints { 0 };
    long m_repeated { 0 };
};

struct Size {
    int width;
    int height;
};
const Size kSizes[] = {{640, 560}, {1280, 900}};

const QString kPages[] = {QStringLiteral("matchdetail"), QStringLiteral("calendar"), QStringLiteral("groups"),
                          QStringLiteral("stage2"), QStringLiteral("options")};

std::string sizeLabel(const Size& size)
{
    const double ratio = qApp->devicePixelRatio();
    std::string label = std::to_string(size.width) + "x" + std::to_string(size.height);
    if (ratio != 1.0)
        label += "@" + std::to_string(int(ratio)) + "x";
    return label;
}

// The window at the size, settled (outside the measurement).
void setSize(Window7& window, const Size& size)
{
    if (window.width() != size.width || window.height() != size.height) {
        window.setBounds(window.left(), window.top(), size.width, size.height);
        settle();
    }
}

// A switch to one page, as its top toolbar button makes it; each iteration
// starts from another page (the switch away is not measured).
void BM_PageSwitch(benchmark::State& state)
{
    Window7& window = Window7::instance();
    const QString& target = kPages[state.range(0)];
    const QString& away = kPages[(state.range(0) + 1) % 5];
    const Size& size = kSizes[state.range(1)];
    state.SetLabel(target.toStdString() + " " + sizeLabel(size));
    setSize(window, size);
    Measure measure(state);
    for (auto _ : state) {
        state.PauseTiming();
        window.switchPanel(away);
        settle();
        state.ResumeTiming();
        measure.time([&] { window.switchPanel(target); });
    }
}
BENCHMARK(BM_PageSwitch)
    ->ArgNames({"page", "size"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Every caption set and every view refilled in the current language, on the
// calendar page.
void BM_LanguageRefresh(benchmark::State& state)
{
    Window7& window = Window7::instance();
    const Size& size = kSizes[state.range(0)];
    state.SetLabel("calendar " + sizeLabel(size));
    setSize(window, size);
    window.switchPanel(QStringLiteral("calendar"));
    settle();
    Measure measure(state);
    for (auto _ : state)
        measure.time([&] { window.updateUILanguage(); });
}
BENCHMARK(BM_LanguageRefresh)->ArgName("size")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// One step of a live resize on each page, as a window manager resizes the
// window while the user drags its corner: each step a size not seen before
// (the window grows 4 pixels each way, 40 steps, then starts again).
void BM_ResizeStep(benchmark::State& state)
{
    Window7& window = Window7::instance();
    const QString& page = kPages[state.range(0)];
    const Size& size = kSizes[state.range(1)];
    state.SetLabel(page.toStdString() + " " + sizeLabel(size));
    setSize(window, size);
    window.switchPanel(page);
    settle();
    QWidget* frame = window.peer();
    const QSize base = frame->size();
    int step = 0;
    Measure measure(state);
    for (auto _ : state) {
        step = step % 40 + 1;
        measure.time([&] { frame->resize(base + QSize(4, 4) * step); });
    }
    frame->resize(base);
    settle();
}
BENCHMARK(BM_ResizeStep)
    ->ArgNames({"page", "size"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The peer of a resize step: a bare Qt window of the same size, an empty
// widget that fills its background, resized the same way. What it takes is
// what the platform takes for any window (a new backing store at each size,
// filled once).
void BM_BareWindowResizeStep(benchmark::State& state)
{
    const Size& size = kSizes[state.range(0)];
    state.SetLabel("bare window " + sizeLabel(size));
    QWidget bare;
    bare.setAutoFillBackground(true);
    bare.setGeometry(16, 48, size.width, size.height);
    bare.show();
    settle();
    const QSize base = bare.size();
    int step = 0;
    Measure measure(state);
    for (auto _ : state) {
        step = step % 40 + 1;
        measure.time([&] { bare.resize(base + QSize(4, 4) * step); });
    }
}
BENCHMARK(BM_BareWindowResizeStep)->ArgName("size")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("VEREVU_NONINTERACTIVE", "1", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("VEREVU_RESOURCES_DIR", VEREVU_BENCH_RESOURCES_DIR, 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // A user whose results are those of the finished tournament.
    QTemporaryDir home;
    ::setenv("XDG_DATA_HOME", home.path().toLocal8Bit().constData(), 1);
    const std::filesystem::path folder = home.path().toStdString() + "/ZarvoVerevu2014";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "results.xml", std::ios::binary) << updatetest::realShapedResults();

    int appArgc = 1;
    char name[] = "bench_window";
    char* appArgv[] = {name, nullptr};
    App app(appArgc, appArgv);
    EventCounter counter;
    g_counter = &counter;
    qApp->installEventFilter(&counter);
    app.Event_Open();
    if (!Window7::exists()) {
        std::fprintf(stderr, "the main window did not open\n");
        return 1;
    }
    if (app.matchesResults->count() != 64) {
        std::fprintf(stderr, "the results of the full tournament did not load\n");
        return 1;
    }
    // The window as the user first sees it: shown, laid out and drawn.
    Window7& window = Window7::instance();
    window.peer()->show();
    settle();
    benchmark::AddCustomContext("platform", QGuiApplication::platformName().toStdString());
    benchmark::AddCustomContext("device pixel ratio", std::to_string(qApp->devicePixelRatio()));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qApp->removeEventFilter(&counter);
    Window7::destroyInstance();
    return 0;
}
