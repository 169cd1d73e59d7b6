#pragma once

#include "mainwindow/UpdateButtonView.h"
#include "platform/HTTPSocket.h"
#include "platform/StandardControls.h"
#include "platform/Timer.h"
#include "platform/Window.h"

#include <cstdint>
#include <filesystem>

// The main window.
class Window7 : public platform::Window {
public:
    // The one main window, created (and opened) on the first call.
    static Window7& instance();
    static bool exists();
    static void destroyInstance();

    Window7();
    ~Window7() override;

    // Menus
    void AddMenuHandlers();
    bool _FileResetalldata_Action();
    void resetAllData();

    // The one refresh of every caption, table and view.
    void updateUILanguage();

    void Event_Open() override;
    void Event_Close() override;
    void Event_EnableMenuItems() override;

    // Results download
    void resultsUpdateStart();
    void resultsUpdateDone(bool success);
    void HTTPSocketUpdate_Connected();
    void HTTPSocketUpdate_ReceiveProgress(int64_t bytesReceived, int64_t totalBytes, const QByteArray& newData);
    void HTTPSocketUpdate_Error(int code);
    void HTTPSocketUpdate_DownloadComplete(const QString& address, int status, const platform::HTTPHeaders& headers,
                                           const std::filesystem::path& file);
    bool HTTPSocketUpdate_ProxyAuthenticationRequired(const QString& realm, const platform::HTTPHeaders& headers,
                                                      QString& name, QString& password);
    void TimerSyncButtonRestore_Action();
    void ToolbarButton_UpdateResults_open();
    void ToolbarButton_UpdateResults_action();

    platform::HTTPSocket& HTTPSocketUpdate() { return m_httpSocketUpdate; }
    platform::Timer& TimerSyncButtonRestore() { return m_timerSyncButtonRestore; }
    UpdateButtonView& ToolbarButton_UpdateResults() { return *m_updateButton; }
    // The toolbar's update button plugs in here (null: back to the stand-in).
    void setUpdateButtonView(UpdateButtonView* view);
    PlaceholderUpdateButton& placeholderUpdateButton() { return m_placeholderUpdateButton; }

    // ---- Match calendar and group tables (src/views/calendar, src/views/groups) ----

    // ---- Knockout bracket (src/views/bracket) ------------------------------------

    // ---- Match detail (src/views/matchdetail) -------------------------------------

private:
    void Layout();
    void setUpResultsUpdate();

    platform::Label m_placeholder { QStringLiteral("PlaceholderTitle") };
    platform::PushButton m_updateButtonControl { QStringLiteral("ToolbarButton_UpdateResults") };
    PlaceholderUpdateButton m_placeholderUpdateButton { m_updateButtonControl };
    UpdateButtonView* m_updateButton = &m_placeholderUpdateButton;
    platform::HTTPSocket m_httpSocketUpdate;
    platform::Timer m_timerSyncButtonRestore;
    bool m_resultsUpdateRunning = false;
    int m_resultsUpdateRedirects = 0;
};
