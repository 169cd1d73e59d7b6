#pragma once

#include "mainwindow/UserPreferences.h"
#include "mainwindow/WebLinks.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

class Localization;
class ResultsUpdate;
class TAK_SoundMixer;
class Tournament;
namespace platform {
class MenuBar;
}

// What the main window and the web page windows work with, given by the
// application when it starts: the objects they show and change, and the
// application's operations they start, which span several of those objects.
// The windows exist only while a context is plugged in.
struct MainWindowContext {
    UserPreferences& preferences;
    const WebLinks& links;
    Tournament& tournament;
    Localization& localization;
    // The server's addresses and switches (read in the tournament's Globals).
    const ResultsUpdate& results;
    // The menu bar every window shows.
    std::shared_ptr<platform::MenuBar> menuBar = {};

    // The sound mixer that plays now; none without one.
    std::function<TAK_SoundMixer*()> soundMixer = {};
    // Saves the preferences, deletes the transient files and quits.
    std::function<void()> closeApplication = {};
    // Returns the results data to the built-in default.
    std::function<void()> resetResultsData = {};
    // Loads the interface language, which becomes the language preference.
    std::function<void(const QString& code)> loadLocalizationData = {};
    // The proxy password, kept in the desktop's secret store.
    std::function<QString()> proxyPassword = {};
    std::function<void(const QString& password)> setProxyPassword = {};
    // The file a download goes to; deletes it and every stage of it.
    std::function<std::filesystem::path()> downloadedResultsFile = {};
    std::function<void()> deleteDownloadedResultsData = {};
    // Takes a completed download into the results; false when it was
    // refused (nothing changed). whenAccepted runs once the download is
    // accepted, before the results data are reloaded; whenNotSaved runs
    // later, from the event loop, when the new results file could not be
    // put in place while its results are still the ones shown, told whether
    // the disk was full.
    std::function<bool(const std::function<void()>& whenAccepted,
                       const std::function<void(bool diskFull)>& whenNotSaved)>
        loadDownloadedResultsData = {};

    // The context plugged in (throws when there is none); plugIn(nullptr)
    // takes it out. The caller keeps it alive while it is plugged in.
    static MainWindowContext& current();
    static bool exists();
    static void plugIn(MainWindowContext* context);
};
