// What the user waits for on the real program's main window, with the
// results of the finished tournament: the program runs as it always does
// (App::run, its event loop on the main thread) while the driver thread
// plays the interactions as a person's input and measures them (see
// Driver.h). Its peer, bench_window_peer, is a bare Qt window driven and
// measured the same way.
//
//   bench_window [--samples N] [--out FILE] [--only NAME,...]
//   bench_window --table FILE...   prints the tables of the rows in the files
//
// The platform is offscreen unless QT_QPA_PLATFORM names another (xcb, with
// DISPLAY, for an X server); QT_SCALE_FACTOR=2 makes a double-resolution
// screen. run-window-benchmarks runs both, every way the README reports.

#include "Driver.h"
#include "RealShapedResults.h"
#include "Report.h"
#include "ResultsServer.h"

#include "app/App.h"
#include "mainwindow/Window7.h"
#include "platform/Control.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"

#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

class ProgramWindow : public windowbench::Subject {
public:
    QWidget* window() override { return Window7::exists() ? Window7::instance().peer() : nullptr; }

    void setContentSize(QSize size) override
    {
        Window7& window = Window7::instance();
        window.setBounds(window.left(), window.top(), size.width(), size.height());
    }

    QPoint spot(Spot spot, int page) override
    {
        Window7& window = Window7::instance();
        platform::Control* control = nullptr;
        switch (spot) {
        case Spot::PageButton: {
            TAK_UI_ToolbarButton* buttons[] = {&window.ToolbarButton_MatchDetail(), &window.ToolbarButton_Matches(),
                                               &window.ToolbarButton_Groups(), &window.ToolbarButton_Stage2(),
                                               &window.ToolbarButton_Options()};
            control = buttons[page];
            break;
        }
        case Spot::CalendarTable: control = &window.TableMatches(); break;
        case Spot::LanguageButton: control = &window.Option_LanguageMenu(); break;
        case Spot::UpdateButton: control = &window.ToolbarButton_UpdateResults(); break;
        case Spot::SearchField: control = &window.TeamFilterField(); break;
        case Spot::CalendarOrder:
            control = page == 0 ? static_cast<platform::Control*>(&window.ButtonByDate()) : &window.ButtonByStage();
            break;
        case Spot::NextMatch: control = &window.Button_MatchesNumberNext(); break;
        case Spot::DetailTab: {
            TAK_UI_Button* tabs[] = {&window.ToolbarButtonDetail_Events(), &window.ToolbarButtonDetail_Formations(),
                                     &window.ToolbarButtonDetail_Statistics(), &window.ToolbarButtonDetail_Scorers()};
            control = tabs[page];
            break;
        }
        case Spot::TimeZoneSwitch: control = &window.Option_TimezoneConversionButton(); break;
        }
        QWidget* widget = control->peer();
        return widget->mapTo(widget->window(), widget->rect().center());
    }

    void quit() override { App::instance().requestQuit(); }
};

int printTables(int argc, char** argv)
{
    std::vector<windowbench::Row> rows;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i]);
        const std::vector<windowbench::Row> read = windowbench::readRows(in);
        rows.insert(rows.end(), read.begin(), read.end());
    }
    windowbench::printTables(std::cout, rows);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--table")
        return printTables(argc, argv);
    windowbench::Options options;
    if (!windowbench::parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: bench_window [--samples N] [--out FILE] [--only NAME,...] | --table FILE...\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("VEREVU_NONINTERACTIVE", "1", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("VEREVU_RESOURCES_DIR", VEREVU_BENCH_RESOURCES_DIR, 0);

    // A user of their own (data and run-time folders) whose results are
    // those of the finished tournament.
    char pattern[] = "/tmp/bench-window-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) {
        std::perror("bench_window: no temporary folder");
        return 1;
    }
    const std::filesystem::path home = made;
    const std::filesystem::path folder = home / "data" / "ZarvoVerevu2014";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    std::ofstream(folder / "results.xml", std::ios::binary) << updatetest::realShapedResults();
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);

    int status = 1;
    {
        ProgramWindow program;
        windowbench::Driver driver(program, "program", options);
        windowbench::ResultsServer server(windowbench::tournamentDownloads(), driver.cpu());
        ::setenv("VEREVU_RESULTS_SERVER", server.base().c_str(), 1);
        driver.start(&server);
        char name[] = "bench_window";
        char* appArgv[] = {name, nullptr};
        const int exitStatus = App::run(1, appArgv);
        driver.join();
        status = exitStatus == 0 && driver.succeeded() ? 0 : 1;
    }
    std::filesystem::remove_all(home);
    return status;
}
