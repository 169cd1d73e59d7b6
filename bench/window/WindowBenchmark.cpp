// What the user waits for on the real program's main window, with the
// results of the finished tournament: the program runs as it always does
// (App::run, its event loop on the main thread) while the driver thread
// plays the interactions as a person's input and measures them (see
// Driver.h). Its peer, bench_window_peer, is a bare Qt window driven and
// measured the same way.
//
//   bench_window [--samples N] [--out FILE] [--only NAME,...] [--size WxH] [--built-in-results]
//   bench_window --table FILE...   prints the tables of the rows in the files
//
// The platform is offscreen unless QT_QPA_PLATFORM names another (xcb, with
// DISPLAY, for an X server); QT_SCALE_FACTOR=2 makes a double-resolution
// screen. run-window-benchmarks runs both, every way bench/README.md reports.

#include "Driver.h"
#include "RealShapedResults.h"
#include "Report.h"
#include "ResultsServer.h"

#include "app/App.h"
#include "mainwindow/Window7.h"
#include "mainwindow/WindowWebURL.h"
#include "platform/windows/Control.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "platform/windows/StandardControls.h"
#include "toolkit/toolbars/TAK_UI_BaseToolbar.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "views/bracket/Stage2View.h"
#include "views/groups/GroupRowCell.h"

#include <QAction>
#include <QMenuBar>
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
        case Spot::MenuTitle: return menuTitle(page);
        case Spot::CalendarRow:
            return firstPointOn(window.TableMatches(), [](const TAK_UI_ScrollView::ViewPtr& cell) {
                return cell->tag.isValid() && !cell->tag.isNull();
            });
        case Spot::GroupTeam:
            return firstPointOn(window.TableGroups(), [](const TAK_UI_ScrollView::ViewPtr& cell) {
                return dynamic_cast<GroupRowCell*>(cell.get()) != nullptr;
            });
        case Spot::BracketMatch:
            return firstPointOn(window.Stage2(), [](const TAK_UI_ScrollView::ViewPtr& box) {
                return box->tag.isValid() && !box->tag.isNull();
            });
        case Spot::MatchesMenu: control = &window.Button_MatchesNumberMenu(); break;
        case Spot::SoundButton: {
            TAK_UI_Button* sounds[] = {&window.Button_Anthem1(),   &window.Button_Anthem2(),
                                       &window.Button_StadiumBg(), &window.Button_AirHornet(),
                                       &window.Button_Clapping(),  &window.Button_GoalScored()};
            control = sounds[page];
            break;
        }
        case Spot::OptionSwitch: {
            TAK_UI_Button* switches[] = {&window.Option_RestoreLastScreenButton(), &window.Option_UpdateOnStartButton(),
                                         &window.Option_UseProxy()};
            control = switches[page];
            break;
        }
        case Spot::ProxyField: {
            platform::Control* fields[] = {&window.Option_ProxyAddress(), &window.Option_ProxyUsername(),
                                           &window.Option_ProxyPassword()};
            control = fields[page];
            break;
        }
        case Spot::ResetButton: control = &window.Option_ResetAllDataButton(); break;
        case Spot::Inert: return inertPlace();
        }
        QWidget* widget = control->peer();
        return widget->mapTo(widget->window(), widget->rect().center());
    }

    void clearSearch() override { Window7::instance().TeamFilterField().setText(QString()); }

    // Where a web page window's click on a mail link goes.
    void openMailLink(const QString& link) override { WindowWebURL::openOtherAddress(link, nullptr); }

    void quit() override { App::instance().requestQuit(); }

private:
    // The middle of a menu's title in the menu bar.
    static QPoint menuTitle(int index)
    {
        QWidget* window = Window7::instance().peer();
        auto* bar = window->findChild<QMenuBar*>();
        if (!bar || bar->actions().size() <= index)
            return {};
        QAction* menu = bar->actions().at(index);
        return bar->mapTo(window, bar->actionGeometry(menu).center());
    }

    // The first point, row by row, over a sub-view that passes the test.
    template <typename Test>
    static QPoint firstPointOn(TAK_UI_ScrollView& view, Test test)
    {
        QWidget* widget = view.peer();
        for (int y = 4; y < widget->height(); y += 8) {
            for (int x = widget->width() / 8; x < widget->width(); x += widget->width() / 8) {
                const TAK_UI_ScrollView::ViewPtr found = view.getSubViewAtPoint(x, y);
                if (found && test(found))
                    return widget->mapTo(widget->window(), QPoint(x, y));
            }
        }
        return {};
    }

    // A point of the bottom toolbar that is the toolbar itself, no control
    // on it.
    static QPoint inertPlace()
    {
        QWidget* bar = Window7::instance().TAK_UI_ToolbarBottom().peer();
        const int y = bar->height() / 2;
        for (int x = bar->width() / 2; x < bar->width(); x += 4) {
            if (bar->childAt(x, y) == nullptr)
                return bar->mapTo(bar->window(), QPoint(x, y));
        }
        return bar->mapTo(bar->window(), QPoint(2, y));
    }
};

int printTables(int argc, char** argv)
{
    std::vector<windowbench::Row> rows;
    std::vector<windowbench::GrowthRow> growth;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i]);
        const std::vector<windowbench::Row> read = windowbench::readRows(in);
        rows.insert(rows.end(), read.begin(), read.end());
        in.clear();
        in.seekg(0);
        const std::vector<windowbench::GrowthRow> grown = windowbench::readGrowthRows(in);
        growth.insert(growth.end(), grown.begin(), grown.end());
    }
    windowbench::printTables(std::cout, rows);
    windowbench::printGrowthTables(std::cout, growth);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--table")
        return printTables(argc, argv);
    windowbench::Options options;
    if (!windowbench::parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: bench_window [--samples N] [--out FILE] [--only NAME,...] [--size WxH] "
                             "[--built-in-results] | --table FILE...\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // On an X server the driver is the person who answers the program's menus
    // and questions (offscreen the program knows nobody can).
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("VEREVU_RESOURCES_DIR", VEREVU_BENCH_RESOURCES_DIR, 0);

    // A user of their own (data and run-time folders) whose results are
    // those of the finished tournament (or the program's own, none played).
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
    if (!options.builtInResults)
        std::ofstream(folder / "results.xml", std::ios::binary) << updatetest::realShapedResults();
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);

    int status = 1;
    {
        ProgramWindow program;
        windowbench::Driver driver(program, "program", options);
        windowbench::ResultsServer server(options.builtInResults ? windowbench::openingDownloads()
                                                                 : windowbench::tournamentDownloads(),
                                          driver.cpu());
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
