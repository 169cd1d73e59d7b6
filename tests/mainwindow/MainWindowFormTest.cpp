// The main window's form: every control it declares created in its order,
// of its class, under its parent and on its page; every event it binds in
// place and no other; a sound button without its binding refused; the
// declared geometry, and the layout of the bars, pages and grip when the
// window is resized by code.
#include "MainWindowFixture.h"

#include "mainwindow/Window7Form.h"
#include "platform/network/HTTPSocket.h"
#include "platform/system/Timer.h"
#include "platform/windows/PagePanel.h"
#include "platform/windows/StandardControls.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/drawing/TAK_UI_WindowsNoFlickerCanvas.h"
#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/sizing/TAK_UI_DeactivableBackground.h"
#include "toolkit/sizing/TAK_UI_SizeManagedCanvas.h"
#include "toolkit/sizing/TAK_UI_View.h"
#include "toolkit/toolbars/TAK_UI_BaseToolbar.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "toolkit/toolbars/TAK_UI_ToolbarSeparator.h"
#include "toolkit/toolbars/TAK_UI_WindowResizer.h"
#include "views/bracket/Stage2View.h"
#include "views/matchdetail/MatchDetailHeaderView.h"

#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

using namespace mainwindowtest;

namespace {

// Four numbers compared as one value, so a failed expectation shows the whole rectangle and not
// only the side that differs.
struct Box {
    int left, top, width, height;
    bool operator==(const Box&) const = default;
};

// Positions count from the window's corner, also for controls on a page: the stage 2 scroll bar at
// top 494 with height 15 ends at 509, where the bottom bar begins, although the page panel itself
// starts at 55.
Box boxOf(const platform::Control& c)
{
    return {c.left(), c.top(), c.width(), c.height()};
}

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Box. Without it a mismatch would be printed as raw bytes.
void PrintTo(const Box& b, std::ostream* os)
{
    *os << "{" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << "}";
}

// Whether a control is an object of the class its row declares (the filter
// field's own class is a search field).
bool isOfDeclaredClass(platform::Control& control, std::string_view cls)
{
    // Each cast gives a null pointer when the object is of another class, which becomes false on
    // return. A class derived from the declared one passes as well.
    if (cls == "TAK_UI_BaseToolbar")
        return dynamic_cast<TAK_UI_BaseToolbar*>(&control);
    if (cls == "TAK_UI_ToolbarButton")
        return dynamic_cast<TAK_UI_ToolbarButton*>(&control);
    if (cls == "TAK_UI_ToolbarSeparator")
        return dynamic_cast<TAK_UI_ToolbarSeparator*>(&control);
    if (cls == "TAK_UI_WindowResizer")
        return dynamic_cast<TAK_UI_WindowResizer*>(&control);
    if (cls == "TAK_UI_Button")
        return dynamic_cast<TAK_UI_Button*>(&control);
    if (cls == "PagePanel")
        return dynamic_cast<platform::PagePanel*>(&control);
    if (cls == "TAK_UI_RSScrollbar")
        return dynamic_cast<TAK_UI_RSScrollbar*>(&control);
    if (cls == "TAK_UI_ScrollViewTable")
        return dynamic_cast<TAK_UI_ScrollViewTable*>(&control);
    if (cls == "TAK_UI_ScrollViewMultiPanelTable")
        return dynamic_cast<TAK_UI_ScrollViewMultiPanelTable*>(&control);
    if (cls == "Stage2View")
        return dynamic_cast<Stage2View*>(&control);
    if (cls == "MatchDetailHeader")
        return dynamic_cast<MatchDetailHeader*>(&control);
    if (cls == "TAK_UI_DeactivableBackground")
        return dynamic_cast<TAK_UI_DeactivableBackground*>(&control);
    if (cls == "TAK_UI_SizeManagedCanvas")
        return dynamic_cast<TAK_UI_SizeManagedCanvas*>(&control);
    if (cls == "Label")
        return dynamic_cast<platform::Label*>(&control);
    if (cls == "TextField")
        return dynamic_cast<platform::TextField*>(&control);
    if (cls == "TeamFilterField")
        return dynamic_cast<TAK_UI_SearchField*>(&control);
    // A class name without a case above counts as a mismatch, so a form that declares a new class
    // fails the creation test until the class is added here.
    return false;
}

// The events a form binds, by the name of the slot they fill.
const char* const kEvents[] = {"open", "action", "valueChanged", "willDrawView", "cellDoubleClicked",
                               "didPaintBackground", "subViewDoubleClicked", "textChange", "popupMenuAction",
                               "connected", "receiveProgress", "error", "downloadComplete",
                               "proxyAuthenticationRequired"};

// The form writes an event as its handler's suffix (TextChange, Open):
// the slot's name but for the case of its first letter.
bool sameEvent(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

const window7form::ControlRow* rowNamed(std::string_view name)
{
    // The comparison is of text, not of pointers, because name is a string_view. The first row of
    // that name is answered, and null when there is none.
    for (const window7form::ControlRow& row : window7form::controls()) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

// Whether the slot of an event of the row's object holds a handler; none
// when its class has no such event.
std::optional<bool> slotIsSet(Window7& w, const window7form::ControlRow& row, const QString& event)
{
    // The result has three states: true for a filled slot, false for an empty one, and nullopt
    // when the class offers no such event. The test of the bindings relies on the difference
    // between the last two.
    const auto is = [&](const char* name) { return sameEvent(event, name); };
    const QString name = QString::fromLatin1(row.name);
    // The socket and the timers are handled before the lookup by name, since the window does not
    // list them as controls and w.control would answer null for them.
    if (std::string_view(row.cls) == "HTTPSocket") {
        platform::HTTPSocket& socket = w.HTTPSocketUpdate();
        if (is("connected"))
            return bool(socket.connected);
        if (is("receiveProgress"))
            return bool(socket.receiveProgress);
        if (is("error"))
            return bool(socket.error);
        if (is("downloadComplete"))
            return bool(socket.downloadComplete);
        if (is("proxyAuthenticationRequired"))
            return bool(socket.proxyAuthenticationRequired);
        return std::nullopt;
    }
    if (std::string_view(row.cls) == "Timer") {
        // The timers are told apart by name only. Any name but TimerSyncButtonRestore answers the
        // icon timer, so a further timer in the form needs a case of its own here.
        platform::Timer& timer = name == QLatin1String("TimerSyncButtonRestore") ? w.TimerSyncButtonRestore()
                                                                                : w.TimerAudioEffectsIconHandler();
        return is("action") ? std::optional<bool>(bool(timer.action)) : std::nullopt;
    }
    platform::Control* control = w.control(name);
    if (!control)
        return std::nullopt;
    // Several classes have an open slot of their own, hence the casts one after the other. A
    // control that matches none of them falls through the cases below and ends as nullopt.
    if (is("open")) {
        if (auto* canvas = dynamic_cast<TAK_UI_WindowsNoFlickerCanvas*>(control))
            return bool(canvas->open);
        if (auto* field = dynamic_cast<TAK_UI_SearchField*>(control))
            return bool(field->open);
        if (auto* field = dynamic_cast<platform::TextField*>(control))
            return bool(field->open);
    }
    if (is("textChange")) {
        if (auto* field = dynamic_cast<TAK_UI_SearchField*>(control))
            return bool(field->textChange);
        if (auto* field = dynamic_cast<platform::TextField*>(control))
            return bool(field->textChange);
    }
    // A button asked for another event is not finished here: it goes on to the later cases, which
    // may know the event from another of its base classes.
    if (auto* button = dynamic_cast<TAK_UI_BaseButton*>(control)) {
        if (is("action"))
            return bool(button->action);
        if (is("popupMenuAction"))
            return bool(button->popupMenuAction);
    }
    if (auto* bar = dynamic_cast<TAK_UI_RSScrollbar*>(control); bar && is("valueChanged"))
        return bool(bar->valueChanged);
    if (auto* view = dynamic_cast<TAK_UI_View*>(control); view && is("willDrawView"))
        return bool(view->willDrawView);
    // This has to come before the scroll view's case. There a table would answer with the handler
    // it installs for itself, and the test would take that for an event bound without the form.
    // Other events, such as didPaintBackground, go on to that case.
    if (auto* table = dynamic_cast<TAK_UI_ScrollViewTable*>(control)) {
        // A table keeps the scroll view's click events for itself and raises
        // its cells' instead.
        if (is("cellDoubleClicked"))
            return bool(table->cellDoubleClicked);
        if (is("subViewDoubleClicked"))
            return std::nullopt;
    }
    if (auto* view = dynamic_cast<TAK_UI_ScrollView*>(control)) {
        if (is("didPaintBackground"))
            return bool(view->didPaintBackground);
        if (is("subViewDoubleClicked"))
            return bool(view->subViewDoubleClicked);
    }
    return std::nullopt;
}

// The tests read positions right after these helpers, so both wait until the window is idle: the
// bars place their items when they are painted, and an earlier reading could still give the old
// layout.
class MainWindowForm : public MainWindowFixture {
protected:
    // Resizes the content by code and lets the bars lay out at their paint.
    void resizeTo(int width, int height)
    {
        window().setWidth(width);
        window().setHeight(height);
        waitUntilIdle();
    }
    // Call it before reading the items of a page's bars, as those are laid out once the page is
    // painted.
    void showPage(const char* id)
    {
        window().switchPanel(QString::fromLatin1(id));
        waitUntilIdle();
    }
    // The name must be that of a control on the window, because the result of the lookup is
    // dereferenced at once. The socket and the timers do not qualify.
    int leftOf(const char* name) { return window().control(QString::fromLatin1(name))->left(); }
    int widthOf(const char* name) { return window().control(QString::fromLatin1(name))->width(); }
};

} // namespace

// Walks the form's rows and compares them with what the started window holds, in both directions:
// each declared control is looked up by name, and the list of created controls must hold nothing
// more.
TEST_F(MainWindowForm, CreatesEveryDeclaredControlInOrderOfItsClassUnderItsParentOnItsPage)
{
    start();
    Window7& w = window();
    const auto rows = window7form::controls();

    // The creation steps make every row once, in the form's order.
    int next = 0;
    // next is the row at which the following step has to begin. Steps of 3 and 2 rows must start
    // at 0 and 3 and leave next at 5; a gap, an overlap or an empty step fails.
    for (const window7form::Step& step : window7form::creationSteps()) {
        EXPECT_EQ(step.first, next);
        EXPECT_GT(step.count, 0);
        next += step.count;
    }
    EXPECT_EQ(next, int(rows.size()));

    // Every control the form declares is placed on the window as an object
    // of its declared class, under its declared parent (on its page of the
    // page panel); the socket and the timers are objects of their own.
    std::vector<QString> declared;
    for (const window7form::ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = QString::fromLatin1(row.name);
        const std::string_view cls = row.cls;
        // These rows are left out of declared too, as the list of created controls compared with
        // it below holds controls only.
        if (cls == "HTTPSocket" || cls == "Timer") {
            EXPECT_EQ(w.control(name), nullptr);
            continue;
        }
        declared.push_back(name);
        platform::Control* control = w.control(name);
        // Fatal, because the lines below dereference the control; the test ends here instead of
        // crashing.
        ASSERT_NE(control, nullptr) << "not placed on the window";
        EXPECT_EQ(control->window(), &w);
        EXPECT_TRUE(isOfDeclaredClass(*control, cls)) << row.cls;
        // An empty parent name means that the control stands directly on the window. Only the
        // first character is read, so the form must give an empty string and not a null pointer.
        if (!*row.parent) {
            EXPECT_EQ(control->parent(), nullptr);
            continue;
        }
        ASSERT_NE(control->parent(), nullptr);
        EXPECT_EQ(control->parent()->name(), QString::fromLatin1(row.parent));
        // The form counts pages from 1 and the panel from 0, so page 5 is index 4. Only direct
        // children of the panel are checked; a control deeper inside a page is covered through its
        // parent.
        if (dynamic_cast<platform::PagePanel*>(control->parent())) {
            EXPECT_EQ(control->panelIndex(), row.page - 1);
        }
    }
    std::vector<QString> created;
    for (platform::Control* control : w.formControls())
        created.push_back(control->name());
    // Comparing the two lists as a whole catches a control too many, one missing and a changed
    // order alike.
    EXPECT_EQ(created, declared);

    // A toolbar lays out children of its own only.
    for (platform::Control* control : w.formControls()) {
        if (auto* bar = dynamic_cast<TAK_UI_BaseToolbar*>(control)) {
            for (size_t i = 0; i < bar->itemCount(); ++i)
                EXPECT_EQ(bar->item(i)->control()->parent(), bar) << control->name().toStdString() << " " << i;
        }
    }

    // Accessors answer the declared classes; the per-control objects are
    // usable as their bases, with their declared values.
    EXPECT_EQ(&w.TAK_UI_Button2(), dynamic_cast<TAK_UI_WindowResizer*>(w.control(QStringLiteral("TAK_UI_Button2"))));
    EXPECT_EQ(&w.MatchDetailHeaderView(),
              dynamic_cast<MatchDetailHeader*>(w.control(QStringLiteral("MatchDetailHeaderView"))));
    EXPECT_EQ(&w.Stage2(), dynamic_cast<Stage2View*>(w.control(QStringLiteral("Stage2"))));
    TAK_UI_SearchField& filter = w.TeamFilterField();
    EXPECT_EQ(filter.name(), QStringLiteral("TeamFilterField"));
    platform::HTTPSocket& socket = w.HTTPSocketUpdate();
    EXPECT_FALSE(socket.IsConnected());
    // The icon timer runs only while an effect plays.
    EXPECT_EQ(w.TimerAudioEffectsIconHandler().mode(), platform::Timer::Off);
    EXPECT_EQ(w.TimerAudioEffectsIconHandler().period(), 500);
    EXPECT_EQ(w.TimerSyncButtonRestore().mode(), platform::Timer::Off);
    EXPECT_EQ(w.TimerSyncButtonRestore().period(), 1200);
    EXPECT_EQ(w.MainPagePanel().panelCount(), 5);
    EXPECT_TRUE(w.Option_ProxyPassword().masked());
    EXPECT_FALSE(w.TAK_UI_Button2().visible());
    EXPECT_TRUE(w.TAK_UI_Button2().LiveUpdate);
    EXPECT_TRUE(w.Button_StadiumBg().toggleable);
    EXPECT_EQ(w.ToolbarButtonDetail_Scorers().style, 4);
    EXPECT_EQ(w.Option_UseProxy().style, 5);

    // A second call answers the same window.
    EXPECT_EQ(&Window7::instance(), &w);
}

// Goes both ways: first from each binding to its slot, which must be filled, then from each
// control and known event back to the bindings, where a slot without a binding must be empty.
TEST_F(MainWindowForm, EveryEventTheFormBindsReachesItsControlAndNoOtherIsBound)
{
    start();
    Window7& w = window();
    const auto bindings = window7form::bindings();
    // Control names must match exactly, while the event may differ in case, as the form writes
    // TextChange for the slot textChange.
    const auto isBound = [&](const QString& control, const QString& event) {
        for (const window7form::Binding& binding : bindings) {
            if (control == QLatin1String(binding.control) && sameEvent(event, binding.event))
                return true;
        }
        return false;
    };

    for (const window7form::Binding& binding : bindings) {
        SCOPED_TRACE(std::string(binding.control) + " " + binding.event);
        const window7form::ControlRow* row = rowNamed(binding.control);
        // Fatal, since the row is dereferenced on the next line; a binding that names an
        // undeclared control ends the test here.
        ASSERT_NE(row, nullptr);
        const std::optional<bool> bound = slotIsSet(w, *row, QString::fromLatin1(binding.event));
        // nullopt here means that the form binds an event which slotIsSet does not know for that
        // class. Reading the value is allowed only after this check.
        ASSERT_TRUE(bound.has_value()) << "no such event";
        EXPECT_TRUE(*bound);
    }
    // What the form does not bind stays empty: the control does nothing on it.
    for (const window7form::ControlRow& row : window7form::controls()) {
        // Only events listed in kEvents are tried. A new kind of event has to be added there and
        // in slotIsSet, or a stray handler in its slot goes unnoticed.
        for (const char* event : kEvents) {
            const QString name = QString::fromLatin1(row.name);
            const std::optional<bool> bound = slotIsSet(w, row, QString::fromLatin1(event));
            // Pairs that make no sense, such as open on the socket, answer nullopt and are
            // skipped; only an existing slot can be wrongly filled.
            if (bound.has_value() && !isBound(name, QString::fromLatin1(event))) {
                EXPECT_FALSE(*bound) << row.name << " " << event;
            }
        }
    }
}

// checkSoundButtons takes the bindings as an argument, so the refusal can be tried on the window
// already running, with a shortened list and without building a second window.
TEST_F(MainWindowForm, ASoundButtonWithoutItsBindingStopsTheWindowNamingIt)
{
    start();
    const auto bindings = window7form::bindings();
    // The full list has to pass first; only then does the error below prove that the one removed
    // binding is its cause.
    EXPECT_NO_THROW(window7form::checkSoundButtons(window(), bindings));

    // The form's bindings less the anthem button's action: the window is
    // not built, and the start-up shows why.
    std::vector<window7form::Binding> without;
    for (const window7form::Binding& binding : bindings) {
        // Keeps a binding when either its control or its event differs, so other events of
        // Button_Anthem1 would stay in the list. The size check below confirms that exactly one
        // entry was dropped.
        if (std::string_view(binding.control) != "Button_Anthem1" || std::string_view(binding.event) != "action")
            without.push_back(binding);
    }
    ASSERT_EQ(without.size() + 1, bindings.size());
    try {
        window7form::checkSoundButtons(window(), without);
        // Reached only when nothing was thrown. An exception of a type other than logic_error is
        // not caught here and fails the test through GoogleTest.
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        // The message is compared letter by letter, so a change of its wording in
        // checkSoundButtons has to be made here too.
        EXPECT_STREQ(error.what(), "the sound button Button_Anthem1 has no action binding in the main window's form");
    }
}

TEST_F(MainWindowForm, BarsPagesAndGripStandAsDeclaredAtTheFormsSize)
{
    start();
    // The three parts fill the height without a gap: 55 for the top toolbar, 454 for the pages and
    // 51 for the bottom bar make 560. The grip ends one pixel short of the right edge (649 + 16 =
    // 665) and two short of the lower one (542 + 16 = 558).
    resizeTo(666, 560);
    Window7& w = window();
    EXPECT_EQ(boxOf(w.TAK_UI_ToolbarTop()), (Box {0, 0, 666, 55}));
    EXPECT_EQ(boxOf(w.MainPagePanel()), (Box {0, 55, 666, 454}));
    EXPECT_EQ(boxOf(w.TAK_UI_ToolbarBottom()), (Box {0, 509, 666, 51}));
    EXPECT_EQ(boxOf(w.TAK_UI_Button2()), (Box {649, 542, 16, 16}));
    EXPECT_EQ(boxOf(w.ToolbarButton_UpdateResults()), (Box {4, 0, 67, 50}));
    // Left plus width is the right edge: the last separator must end exactly at the window's
    // width, whatever the items before it take.
    EXPECT_EQ(leftOf("TAK_UI_ToolbarSeparator9") + widthOf("TAK_UI_ToolbarSeparator9"), 666);
    EXPECT_EQ(boxOf(w.TeamFilterField()), (Box {480, 69, 170, 22}));
    EXPECT_EQ(boxOf(w.ScrollBarStage2()), (Box {0, 494, 666, 15}));
    showPage("matchdetail");
    EXPECT_EQ(leftOf("Button_MatchesNumberLast"), 636);
    EXPECT_EQ(leftOf("TAK_UI_ToolbarSeparator33") + widthOf("TAK_UI_ToolbarSeparator33"), 666);
    showPage("options");
    // These lefts are the base for the options page at width 767 in the last test, where each of
    // the five is 50 larger: half of the 101 pixels added, rounded down.
    EXPECT_EQ(leftOf("TAK_UI_SizeManagedCanvas2"), 332);
    EXPECT_EQ(leftOf("Option_ResetAllDataButton"), 222);
    EXPECT_EQ(leftOf("ButtonMORVEL_site"), 156);
    EXPECT_EQ(leftOf("ButtonMORVEL_logo"), 311);
    EXPECT_EQ(leftOf("ButtonMORVEL_email"), 353);
}

// Each width is reached from the one before, so the expected numbers also show that the layout
// depends on the current size and not on the sizes the window had earlier.
TEST_F(MainWindowForm, ResizingByCodeSharesTheWidthOverTheFlexibleItems)
{
    start();
    Window7& w = window();

    resizeTo(800, 560);
    EXPECT_EQ(boxOf(w.TAK_UI_ToolbarTop()), (Box {0, 0, 800, 55}));
    // The four page buttons stand 144 apart, 128 for the button and 16 for the gap: 118, 262, 406,
    // 550.
    EXPECT_EQ(boxOf(w.ToolbarButton_Matches()), (Box {118, 0, 128, 50}));
    EXPECT_EQ(leftOf("ToolbarButton_Groups"), 262);
    EXPECT_EQ(leftOf("ToolbarButton_Stage2"), 406);
    EXPECT_EQ(leftOf("ToolbarButton_MatchDetail"), 550);
    EXPECT_EQ(widthOf("TAK_UI_ToolbarSeparator27"), 16);
    EXPECT_EQ(leftOf("TAK_UI_ToolbarSeparator11"), 718);
    EXPECT_EQ(leftOf("ToolbarButton_Options"), 729);
    EXPECT_EQ(leftOf("TAK_UI_ToolbarSeparator9"), 796);
    EXPECT_EQ(leftOf("ButtonFBShare"), 287);
    EXPECT_EQ(leftOf("ButtonGPShare"), 366);
    EXPECT_EQ(leftOf("ButtonTWShare"), 445);

    // One pixel more than before, to see where an odd remainder goes. Compared with the minimum
    // width of 630 below, the two separators grow from 97 + 92 to 182 + 178, which is 85 and 86,
    // together the 171 pixels gained.
    resizeTo(801, 560);
    EXPECT_EQ(widthOf("TAK_UI_ToolbarSeparator31"), 182);
    EXPECT_EQ(widthOf("TAK_UI_ToolbarSeparator29"), 178);

    resizeTo(640, 560);
    // With little room one separator shrinks to nothing and the gap between the page buttons to 4.
    // The Matches button narrows as well, from 128 to 116, so the buttons now stand 120 apart.
    EXPECT_EQ(widthOf("TAK_UI_ToolbarSeparator1"), 0);
    EXPECT_EQ(widthOf("TAK_UI_ToolbarSeparator3"), 4);
    EXPECT_EQ(boxOf(w.ToolbarButton_Matches()), (Box {82, 0, 116, 50}));
    EXPECT_EQ(leftOf("ToolbarButton_Groups"), 202);
    EXPECT_EQ(leftOf("ToolbarButton_Stage2"), 322);
    EXPECT_EQ(leftOf("ToolbarButton_MatchDetail"), 442);
    EXPECT_EQ(leftOf("ToolbarButton_Options"), 569);

    // The minimum width.
    resizeTo(600, 560);
    // 600 is asked for and the window stops at 630, so the positions below belong to 630. The
    // share buttons keep their distance of 79 (202, 281, 360), as at 800; only the space around
    // them gives way.
    EXPECT_EQ(w.width(), 630);
    EXPECT_EQ(widthOf("TAK_UI_ToolbarSeparator31"), 97);
    EXPECT_EQ(leftOf("ButtonFBShare"), 202);
    EXPECT_EQ(leftOf("ButtonGPShare"), 281);
    EXPECT_EQ(leftOf("ButtonTWShare"), 360);
    EXPECT_EQ(widthOf("TAK_UI_ToolbarSeparator29"), 92);
}

TEST_F(MainWindowForm, PagesFollowTheWindowAndKeepTheirFixedParts)
{
    start();
    Window7& w = window();
    resizeTo(746, 700);
    showPage("matchdetail");
    // The lefts in the order of the bar's items, separators included. Four items of 93 begin at
    // 180, 277, 374 and 471 with 4 pixels between them, for example 180 + 93 = 273 and the next at
    // 277.
    const int expectedLefts[] = {0, 12, 38, 64, 90, 116, 142, 168, 180, 273, 277, 370, 374, 467, 471, 564, 576, 604,
                                 632, 678, 706, 734};
    TAK_UI_BaseToolbar& details = w.TAK_UI_ToolbarDetails();
    // Fatal, because the loop indexes expectedLefts by the bar's own count; with more items it
    // would read past the array.
    ASSERT_EQ(details.itemCount(), std::size(expectedLefts));
    for (size_t i = 0; i < details.itemCount(); ++i)
        EXPECT_EQ(details.item(i)->control()->left(), expectedLefts[i]) << i;
    EXPECT_EQ(widthOf("ToolbarButtonDetail_Scorers"), 93);
    // The view and its scroll bar share the width, 730 + 16 = 746, and both end at 230 + 419 =
    // 649, the top of the bottom bar.
    EXPECT_EQ(boxOf(w.MatchDetailView()), (Box {0, 230, 730, 419}));
    EXPECT_EQ(boxOf(w.ScrollBarMatchDetail()), (Box {730, 230, 16, 419}));

    showPage("calendar");
    EXPECT_EQ(leftOf("ButtonByDate"), 17);
    EXPECT_EQ(leftOf("ButtonByStage"), 174);
    // The filter field keeps its 16 pixels from the right edge, as at the form's size, where 480 +
    // 170 = 650 in a window of 666.
    EXPECT_EQ(leftOf("TeamFilterField") + widthOf("TeamFilterField"), 746 - 16);
    EXPECT_EQ(boxOf(w.TableMatches()), (Box {0, 105, 730, 544}));

    // A taller window: the bottom bar and its grip follow the bottom edge,
    // the top toolbar stays.
    EXPECT_EQ(boxOf(w.TAK_UI_ToolbarBottom()), (Box {0, 649, 746, 51}));
    EXPECT_EQ(boxOf(w.TAK_UI_Button2()), (Box {729, 682, 16, 16}));
    EXPECT_EQ(boxOf(w.TAK_UI_ToolbarTop()), (Box {0, 0, 746, 55}));

    // An odd width again, to fix which half takes the spare pixel: 366 + 367 make the 733 of the
    // background, and 190 + 191 divide the same way, the second canvas of each pair being one
    // wider.
    resizeTo(767, 560);
    showPage("options");
    EXPECT_EQ(widthOf("TAK_UI_DeactivableBackground2"), 733);
    EXPECT_EQ(widthOf("TAK_UI_SizeManagedCanvas1"), 366);
    EXPECT_EQ(leftOf("TAK_UI_SizeManagedCanvas2"), 382);
    EXPECT_EQ(widthOf("TAK_UI_SizeManagedCanvas2"), 367);
    EXPECT_EQ(leftOf("Option_ResetAllDataButton"), 272);
    EXPECT_EQ(widthOf("TAK_UI_SizeManagedCanvas3"), 190);
    EXPECT_EQ(widthOf("TAK_UI_SizeManagedCanvas4"), 191);
    EXPECT_EQ(leftOf("ButtonMORVEL_site"), 206);
    EXPECT_EQ(leftOf("ButtonMORVEL_logo"), 361);
    EXPECT_EQ(leftOf("ButtonMORVEL_email"), 403);
}
