#include "mainwindow/Window7.h"

#include "app/App.h"
#include "app/MenuBarDefault.h"
#include "platform/Dialogs.h"

namespace {
Window7* g_window = nullptr;
}

Window7& Window7::instance()
{
    if (!g_window) {
        auto* window = new Window7();
        g_window = window;
        window->open();
    }
    return *g_window;
}

bool Window7::exists()
{
    return g_window != nullptr;
}

void Window7::destroyInstance()
{
    delete g_window;
}

Window7::Window7()
{
    Layout();
    AddMenuHandlers();
    setUpResultsUpdate();
    if (qEnvironmentVariable("VEREVU_STARTUP_REPORT") == QLatin1String("1"))
        reportFirstPaint(QStringLiteral("first-paint"));
}

Window7::~Window7()
{
    if (g_window == this)
        g_window = nullptr;
}

void Window7::Layout()
{
    setMenuBar(MenuBarDefault::instance());
    setTitle(QStringLiteral("Zarvo Verevu 2014"));
    setMinimumSize(640, 500);
    m_placeholder.setBounds(16, 16, 400, 24);
    m_placeholder.setText(QStringLiteral("Zarvo Verevu 2014"));
    addControl(&m_placeholder);
    m_updateButtonControl.setBounds(16, 56, 160, 28);
    addControl(&m_updateButtonControl);
}

void Window7::AddMenuHandlers()
{
    addMenuHandler(QStringLiteral("FileResetalldata"), [this] { return _FileResetalldata_Action(); });
}

bool Window7::_FileResetalldata_Action()
{
    resetAllData();
    return true;
}

void Window7::Event_EnableMenuItems()
{
    if (auto item = menuBar() ? menuBar()->find(QStringLiteral("FileResetalldata")) : nullptr)
        item->enabled = true;
}

void Window7::resetAllData()
{
    platform::MessageDialog dialog;
    dialog.icon = platform::DialogIcon::Caution;
    dialog.title = QStringLiteral("kOptionsViewResetDataTitle");
    dialog.message = QStringLiteral("kOptionsViewResetDataMessage");
    dialog.actionCaption = QStringLiteral("kOk");
    dialog.cancelVisible = true;
    if (platform::showMessageDialog(dialog) != platform::DialogButton::Action)
        return;
    App::instance().resetResultsData();
    updateUILanguage();
}

void Window7::updateUILanguage()
{
}

void Window7::Event_Open()
{
    updateUILanguage();
    ToolbarButton_UpdateResults_open();
    if (App::instance().pref_UpdateOnStart)
        resultsUpdateStart();
}

void Window7::Event_Close()
{
    HTTPSocketUpdate().Close();
    App::instance().closeApplication();
}

platform::HTTPSocket& Window7::HTTPSocketUpdate()
{
    return m_httpSocketUpdate;
}

platform::Timer& Window7::TimerSyncButtonRestore()
{
    return m_timerSyncButtonRestore;
}
