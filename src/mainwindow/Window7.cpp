// The main window's life cycle, menus and look.
#include "mainwindow/Window7.h"

#include "mainwindow/FormClasses.h"
#include "mainwindow/MainWindowContext.h"
#include "mainwindow/Window7Children.h"
#include "mainwindow/Window7Form.h"
#include "platform/system/SystemVersion.h"
#include "platform/system/Timer.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Menu.h"
#include "platform/windows/PagePanel.h"
#include "platform/windows/StandardControls.h"
#include "resources/artwork/Artwork.h"
#include "sound/SoundButtons.h"
#include "toolkit/toolbars/TAK_UI_BaseToolbar.h"

#include <stdexcept>

namespace {

// Set by the constructor and cleared by the destructor; destroyInstance deletes through it.
Window7* g_window = nullptr;

// The window's greys, active and inactive, by look.
constexpr int kLaterActiveGrey = 214;
constexpr int kLaterInactiveGrey = 238;
constexpr int kEarlierActiveGrey = 188;
constexpr int kEarlierInactiveGrey = 228;

// Titled, closable, miniaturizable, resizable, textured.
constexpr uint32_t kStyleMask = 271;

QColor grey(int level)
{
    return QColor(level, level, level);
}

} // namespace

Window7& Window7::instance()
{
    if (!g_window) {
        // The constructor registers the window, so that calls made while it
        // is being built (the controls' open handlers) answer this one.
        auto* window = new Window7();
        // The order matters: Layout sets the menu bar and the window's declared values, and open
        // comes last because Event_Open works on the finished controls. If a step throws, deleting
        // the window also clears g_window, so the next call starts a new build instead of
        // returning a half-built window.
        try {
            window->Layout();
            window->CreateControls();
            window->AddMenuHandlers();
            window->setUpResultsUpdate();
            window->open();
        } catch (...) {
            delete window;
            throw;
        }
    }
    return *g_window;
}

bool Window7::exists()
{
    return g_window != nullptr;
}

void Window7::destroyInstance()
{
    // Deleting null does nothing, so this may be called when there is no window. The destructor
    // resets g_window, and a later instance() builds a new one.
    delete g_window;
}

Window7::Window7()
{
    g_window = this;
    // Only the exact value "1" asks for the report; an unset variable or other text leaves it out.
    if (qEnvironmentVariable("VEREVU_STARTUP_REPORT") == QLatin1String("1"))
        reportFirstPaint(QStringLiteral("first-paint"));
}

Window7::~Window7()
{
    // A window constructed later takes over g_window, and destroying the earlier one must not
    // clear that registration.
    if (g_window == this)
        g_window = nullptr;
    // These go while the controls still exist: the update button's view can hold a reference to a
    // toolbar button, and the registry holds plain pointers to controls that m_controls owns.
    m_soundButtons.reset();
    m_updateButton.reset();
    m_registry.clear();
    // Children before their parents.
    while (!m_controls.empty())
        m_controls.pop_back();
}

void Window7::Layout()
{
    setMenuBar(MainWindowContext::current().menuBar);
    form::applyToWindow(*this, window7form::windowBlob());
}

// ---- Menus ------------------------------------------------------------------------------------------------

std::shared_ptr<platform::MenuItem> Window7::menuItem(const QString& name)
{
    std::shared_ptr<platform::MenuItem> item = menuBar() ? menuBar()->find(name) : nullptr;
    // A missing menu bar and a missing item end the same way, so callers never get a null item and
    // can use the result unchecked.
    if (!item)
        throw std::logic_error("the main window's menu bar has no item " + name.toStdString());
    return item;
}

std::shared_ptr<platform::MenuItem> Window7::EditMenu() { return menuItem(QStringLiteral("EditMenu")); }
std::shared_ptr<platform::MenuItem> Window7::EditSelectAll() { return menuItem(QStringLiteral("EditSelectAll")); }
std::shared_ptr<platform::MenuItem> Window7::UntitledMenu0() { return menuItem(QStringLiteral("UntitledMenu0")); }
std::shared_ptr<platform::MenuItem> Window7::EditClear() { return menuItem(QStringLiteral("EditClear")); }
std::shared_ptr<platform::MenuItem> Window7::EditPaste() { return menuItem(QStringLiteral("EditPaste")); }
std::shared_ptr<platform::MenuItem> Window7::EditCopy() { return menuItem(QStringLiteral("EditCopy")); }
std::shared_ptr<platform::MenuItem> Window7::EditCut() { return menuItem(QStringLiteral("EditCut")); }
std::shared_ptr<platform::MenuItem> Window7::UntitledMenu1() { return menuItem(QStringLiteral("UntitledMenu1")); }
std::shared_ptr<platform::MenuItem> Window7::EditUndo() { return menuItem(QStringLiteral("EditUndo")); }
std::shared_ptr<platform::MenuItem> Window7::FileMenu() { return menuItem(QStringLiteral("FileMenu")); }

std::shared_ptr<platform::MenuItem> Window7::FileQuit()
{
    std::shared_ptr<platform::MenuItem> item = menuItem(QStringLiteral("FileQuit"));
    // The name alone is not enough here: an item called FileQuit of another kind throws
    // std::bad_cast.
    if (item->kind != platform::MenuItem::Kind::Quit)
        throw std::bad_cast();
    return item;
}

std::shared_ptr<platform::MenuItem> Window7::FileResetalldata()
{
    return menuItem(QStringLiteral("FileResetalldata"));
}

void Window7::AddMenuHandlers()
{
    addMenuHandler(QStringLiteral("FileResetalldata"), [this] { return _FileResetalldata_Action(); });
}

bool Window7::_FileResetalldata_Action()
{
    // resetAllData asks for confirmation and returns nothing, so the handler answers true even
    // when the user declines.
    resetAllData();
    return true;
}

void Window7::Event_EnableMenuItems()
{
    FileResetalldata()->enabled = true;
}

// ---- Life cycle -------------------------------------------------------------------------------------------

void Window7::Event_Open()
{
    const UserPreferences& preferences = MainWindowContext::current().preferences;
    // Set before buildMatchesTable, which lists the matches in this order; 0 is by date.
    matchesGroupingOrder = 0;
    buildMatchesTable();
    buildGroupsTable();
    buildStage2Table();

    // Must follow the three builds: the calendar and the bracket are built with unfilled cells and
    // boxes, and this refresh fills them.
    updateUILanguage();

    // The pane before the page.
    if (preferences.pref_RestoreLastScreen) {
        // The ids are passed as copies because the switch functions take a reference and store the
        // current id; a reference to the preference itself could change while they still read it.
        switchDetailPanel(QString(preferences.pref_CurrentDetailPanelId));
        switchPanel(QString(preferences.pref_CurrentPanelId));
    } else {
        switchDetailPanel(QStringLiteral("scorers"));
        switchPanel(QStringLiteral("calendar"));
    }

    if (preferences.pref_UpdateOnStart)
        resultsUpdateStart();

    const bool later = usesLaterSystemLook();
    setBackgroundByLook(true);
    TAK_UI_ToolbarTop().topCapHeight = -17;
    // Only the top bar's picture depends on the system look; the other two bars use the same one
    // for both.
    TAK_UI_ToolbarTop().setSourceImage(later ? bg_window_topbar_maverick() : bg_window_topbar_snowleopard());
    TAK_UI_ToolbarDetails().setSourceImage(bg_window_topbar_snowleopard());
    TAK_UI_ToolbarBottom().setSourceImage(bg_window_bottombar_snowleopard());

    // Movable by its background where the top and bottom bars are: they move
    // the window themselves (moveWindowByBackground in the form); the style
    // mask adds no move of its own.
    setStyleMask(kStyleMask);

    // A resize by code lays the size-managed controls out once.
    setWidth(width() + 1);
    // The width is read again here, so a window 1000 wide goes to 1001 and back to 1000.
    setWidth(width() - 1);
}

void Window7::Event_Activate()
{
    setBackgroundByLook(true);
}

void Window7::Event_Deactivate()
{
    setBackgroundByLook(false);
}

// Inactive is the lighter grey in both looks: 214 becomes 238 in the later one, 188 becomes 228 in
// the earlier one.
void Window7::setBackgroundByLook(bool active)
{
    const bool later = usesLaterSystemLook();
    if (active)
        setBackgroundColor(grey(later ? kLaterActiveGrey : kEarlierActiveGrey));
    else
        setBackgroundColor(grey(later ? kLaterInactiveGrey : kEarlierInactiveGrey));
}

bool Window7::laterLookFor(const QString& versionText)
{
    return platform::isSystemVersionLaterThan(versionText, 10, 6);
}

bool Window7::usesLaterSystemLook()
{
    // The version is asked for at each call and not kept, so each activation and deactivation
    // works out the look again.
    return laterLookFor(platform::systemVersionText(true, true, false));
}

void Window7::Event_Close()
{
    // The download's socket and the sound icons' timer are stopped first, so that neither keeps
    // working on this window while the application closes.
    HTTPSocketUpdate().Close();
    TimerAudioEffectsIconHandler().setMode(platform::Timer::Off);
    MainWindowContext::current().closeApplication();
}
