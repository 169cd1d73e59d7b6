#pragma once

// The window benchmark's driver: a thread of the measured process that plays
// a user's interactions on its window as real input (see Input.h) while the
// main thread runs the event loop as it always does, and measures each one
// by two clocks: the CPU time the scheduler gave the process (every thread
// but the driver's and the results server's) and the wall time from the
// input until its frame is on the screen. The program and its bare-window
// peer are driven by this same driver, in processes of their own.
//
// An interaction is over once the main thread has used no CPU, and the whole
// process almost none, for a quiet spell (30 ms); the CPU is counted from
// the input to then, the time to the screen to the end of the last frame
// drawn for it (to the end of its handling when nothing was drawn).
#include "Clocks.h"
#include "Input.h"
#include "Report.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QWidget;

namespace windowbench {

class Input;
class LoopWatch;
class ResultsServer;

// What the driver asks of the measured process, always on its main thread.
class Subject {
public:
    virtual ~Subject() = default;
    // The top-level window once it is shown; null before.
    virtual QWidget* window() = 0;
    // The window's content made that size by the program's own code (not
    // measured: it only brings the window back between cases).
    virtual void setContentSize(QSize size) = 0;
    // A page's button (page: its index), the calendar's table, the language
    // button of the options, the results button; the calendar's search field
    // and its order buttons (page: 0 by date, 1 by stage), the match
    // detail's next-match arrow and its tabs (page: 0 to 3), the options'
    // switch of the time zone. The titles of the menu bar's menus (page: 0
    // File, 1 Edit); a match row of the calendar, a team's row of the group
    // tables and a match of the bracket (on the page shown); the match
    // detail's menu of matches and its sound buttons (page: 0 to 5); the
    // options' other switches (page: 0 last page at start, 1 update at
    // start, 2 proxy), the proxy's fields (page: 0 address, 1 user name, 2
    // password) and the button that resets all data; a place in the window
    // where no control reacts to the pointer.
    enum class Spot {
        PageButton,
        CalendarTable,
        LanguageButton,
        UpdateButton,
        SearchField,
        CalendarOrder,
        NextMatch,
        DetailTab,
        TimeZoneSwitch,
        MenuTitle,
        CalendarRow,
        GroupTeam,
        BracketMatch,
        MatchesMenu,
        SoundButton,
        OptionSwitch,
        ProxyField,
        ResetButton,
        Inert
    };
    // Where the user points for that, in the window's coordinates; pages are
    // numbered as in kPages.
    virtual QPoint spot(Spot spot, int page = 0) = 0;
    // The calendar's search field emptied by the program's own code (not
    // measured: a double-click on a team fills it).
    virtual void clearSearch() {}
    // A web page's mail link as the page's click hands it over: the question
    // before it shown, its answer awaited in a loop of its own (the driver
    // answers with Escape).
    virtual void openMailLink(const QString& link) = 0;
    virtual void quit() = 0;
};

struct Page {
    const char* name;  // the program's name of the page
    const char* shown; // as the report names it
};
inline constexpr Page kPages[] = {{"matchdetail", "the match detail"},
                                  {"calendar", "the calendar"},
                                  {"groups", "the group tables"},
                                  {"stage2", "the bracket"},
                                  {"options", "the options"}};
inline constexpr int kPageCount = 5;
inline constexpr int kCalendar = 1;
inline constexpr int kOptions = 4;

// Mail links at the bounds the program takes: the longest link, its body
// as many lines as that length holds, and a body that is one long word.
struct MailLinkCase {
    const char* shown; // as the report names it
    QString link;
};
std::vector<MailLinkCase> mailLinksAtTheBounds();

struct Options {
    int samples = 10;
    std::string out; // the rows' file; none: standard output only
    QSize contentSize {1280, 900};
    // The interactions to run (names of the scenario's parts: switches,
    // wheel, language, resize, visits, drag, download, controls, pointer,
    // frame, menus, navigation, options, sounds, dialog, mail); empty: all of
    // them. The long session that weighs the memory left behind (memory)
    // runs only when named.
    std::vector<std::string> only;
    // The program starts with its built-in results (no match played), and
    // the server's downloads leave the matches unplayed but the first.
    bool builtInResults = false;
};

// --samples N (each interaction N times, 10 by default), --out FILE (the
// rows added to that file), --only NAME,NAME (some of the interactions,
// while profiling one), --size WxH (the window's content size, 1280x900 by
// default) and --built-in-results; false when an argument is not one of
// these.
bool parseOptions(int argc, char** argv, Options& options);

class Driver {
public:
    Driver(Subject& subject, std::string subjectName, Options options);
    ~Driver();

    // Before the application object is made: the driver starts with it.
    void start(ResultsServer* server = nullptr);
    void join();
    bool succeeded() const { return m_succeeded; }
    CpuClock& cpu() { return m_cpu; }

private:
    struct Settled {
        double cpuMs;   // the program's CPU clock then
        double screenAt; // the last frame on the screen (0: none)
        double busyUntil;
        bool timedOut;
    };

    void run();
    void drive();
    void scenario();
    template <typename F>
    auto onMain(F&& f) -> decltype(f());

    // Until the interaction is over: not before `notBefore`, and not before
    // `arrived` answers true (for at most a few seconds).
    Settled settle(double since, double notBefore = 0, const std::function<bool()>& arrived = {});
    Sample measure(const std::function<void()>& input, double minimumMs = 0,
                   const std::function<bool()>& arrived = {});
    // A step of a live resize: over once the window has its new size.
    Sample resizeStep(QSize delta);
    void pointAt(QPoint point);
    void pressAt(QPoint point);
    Sample click(QPoint point);
    // The pointer moved there, measured.
    Sample movePointer(QPoint point);
    // A person's double-click there, measured from its second press (which
    // acts).
    Sample doubleClick(QPoint point);
    // A key pressed and released, measured from the press.
    Sample keyStroke(Input::Key key);
    // A press there, measured from the press, and its release.
    Sample pressLook(QPoint point);
    // The program's CPU and paints per second over that many seconds in
    // which the driver gives no input.
    Sample perSecond(double seconds);
    // The language menu opened with a click, the next (change even) or the
    // previous language taken with an arrow key, measured from Enter.
    Sample languageChange(int change);
    // A results download with the toolbar button, measured from the last
    // byte the server sent, and the outcome shown; none when the server was
    // not asked.
    std::optional<Sample> download();
    QPoint spot(Subject::Spot spot, int page = 0);
    void showPage(int page);
    void restoreSize();
    void sleepUntil(double at);

    void warmUp();
    void idle();
    void pageSwitches();
    void wheelSteps();
    void languageChanges();
    void pageControls();
    void resizeSteps();
    void firstVisits();
    void drags();
    void downloads();
    void pointerLooks();
    void frameChanges();
    void menus();
    void navigation();
    void optionControls();
    void sounds();
    void resetDialog();
    void mailQuestions();
    void memorySession();

    Subject& m_subject;
    std::string m_subjectName;
    Options m_options;
    ResultsServer* m_server = nullptr;
    CpuClock m_cpu;
    Results m_results;
    std::vector<GrowthRow> m_growth;
    std::string m_configuration;
    std::thread m_thread;
    bool m_succeeded = false;

    std::unique_ptr<Input> m_input;
    LoopWatch* m_watch = nullptr;
    clockid_t m_mainClock {};
    QWidget* m_window = nullptr;
    int m_page = -1;
    QPoint m_pointer {-1, -1};
    QPoint m_lastPress {-1, -1};
    double m_lastPressAt = 0;
};

} // namespace windowbench
