// What the user waits for on the real main window: a page switch, and a full
// refresh of every view in the interface language (updateUILanguage), each
// alone and with the whole window painted after it, against one frame of a
// 60 Hz display (16.7 ms), the time within which a change looks immediate.
// The window runs on the offscreen platform with the built pictures and the
// built-in data, at its default size.

#include "app/App.h"
#include "mainwindow/Window7.h"
#include "platform/Window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
using Clock = std::chrono::steady_clock;

// Adds up the measured parts of the iterations and reports their mean as a
// share of one 60 Hz frame.
class FrameShare {
public:
    explicit FrameShare(benchmark::State& state)
        : m_state(state)
    {
    }
    ~FrameShare()
    {
        if (m_state.iterations() > 0)
            m_state.counters["frames"] = m_spent.count() / double(m_state.iterations()) / kFrameMs;
    }
    void add(Clock::duration spent) { m_spent += spent; }

private:
    benchmark::State& m_state;
    std::chrono::duration<double, std::milli> m_spent { 0 };
};

// The window drawn whole, as the display shows it after the change.
void paintWindow(Window7& window)
{
    window.peer()->repaint();
}

const QString kPages[] = {QStringLiteral("matchdetail"), QStringLiteral("calendar"), QStringLiteral("groups"),
                          QStringLiteral("stage2"), QStringLiteral("options")};

// A switch to one page, as its top toolbar button makes it, painted; each
// iteration starts from another page (the switch away is not measured).
void BM_PageSwitch(benchmark::State& state)
{
    Window7& window = Window7::instance();
    const int page = int(state.range(0));
    const QString& target = kPages[page];
    const QString& away = kPages[(page + 1) % 5];
    state.SetLabel(target.toStdString());
    FrameShare share(state);
    for (auto _ : state) {
        state.PauseTiming();
        window.switchPanel(away);
        paintWindow(window);
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        window.switchPanel(target);
        paintWindow(window);
        share.add(Clock::now() - start);
    }
}
BENCHMARK(BM_PageSwitch)->ArgName("page")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Every caption set and every view refilled in the current language, then
// the window painted, on the calendar page.
void BM_LanguageRefresh(benchmark::State& state)
{
    Window7& window = Window7::instance();
    window.switchPanel(QStringLiteral("calendar"));
    paintWindow(window);
    FrameShare share(state);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        window.updateUILanguage();
        paintWindow(window);
        share.add(Clock::now() - start);
    }
}
BENCHMARK(BM_LanguageRefresh)->Unit(benchmark::kMillisecond);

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

    QTemporaryDir home;
    ::setenv("XDG_DATA_HOME", home.path().toLocal8Bit().constData(), 1);
    int appArgc = 1;
    char name[] = "bench_window";
    char* appArgv[] = {name, nullptr};
    App app(appArgc, appArgv);
    app.Event_Open();
    if (!Window7::exists()) {
        std::fprintf(stderr, "the main window did not open\n");
        return 1;
    }
    // The window as the user first sees it: shown, laid out and painted once.
    Window7& window = Window7::instance();
    window.peer()->show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    paintWindow(window);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Window7::destroyInstance();
    return 0;
}
