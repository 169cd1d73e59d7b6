#pragma once

#include "update/ResultsDataShape.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class plistDict;

namespace platform {
class FileCommitQueue;
class FileReplacement;
} // namespace platform

// The results update: the results store (results.xml and its built-in
// default), the processing of a download into it, the server's messages and
// switches in the results data, and the addresses on the results server.
//
// It is given the files it works on, what the results data must fill (the
// group draw and the knockout placeholders of the matches data) and the
// results data's Globals node; the trees it reads are handed back to the
// caller, who holds the results data.
class ResultsUpdate {
public:
    using Node = std::shared_ptr<plistDict>;

    ResultsUpdate();
    // Waits until the results file a download left to the worker is in place.
    ~ResultsUpdate();
    ResultsUpdate(const ResultsUpdate&) = delete;
    ResultsUpdate& operator=(const ResultsUpdate&) = delete;

    // The built-in default results as the program holds them (Base64 text),
    // set when the default results.xml is written.
    QString ResultsData;
    // The program's version, sent with every request and compared with the
    // server's newest.
    QString appVersion;
    // Base addresses (scheme://host[:port]) of the results server and its
    // backup.
    QString resultsServerBaseUrl;
    QString backupResultsServerBaseUrl;

    // The keys of the server's messages and switches in Globals.
    QString AppType_FREE = QStringLiteral("FREE");
    QString AppPlatform_DESKTOP = QStringLiteral("DESKTOP");
    QString ResultData_Message_Key = QStringLiteral("ResultsDataMessage");
    QString ResultData_Message_Id_DefaultMessage = QStringLiteral("Default");
    QString ResultData_Message_Id_AppUpdateMessage = QStringLiteral("AppUpdate");
    int32_t UpdatesCountIntervalBetweenUserMessageDisplay = 5;
    QString ResultData_FeaturesEnabled_Key = QStringLiteral("AppFeaturesEnabled");
    QString ResultData_Feature_Id_ForceBackupResultUpdateURL = QStringLiteral("app.feature.forcebackupresultsupdateurl");
    QString ResultData_Feature_Id_EventsDetailURL = QStringLiteral("app.feature.showeventsdetailurl");

    // ---- The results store -------------------------------------------------------
    // Every operation on the results file below first waits for a download's
    // replacement of it still under way (finishSavingResults).
    //
    // The tree of the results file (results.xml), started from the built-in
    // default when it is missing or empty. A file that does not read as
    // results data is moved aside (as results.xml.bad, never replacing an
    // earlier one) for the default; a folder that takes no file gives the
    // built-in results read from memory. Null, after its message box, when
    // not even those read.
    Node loadResultsData(const std::filesystem::path& resultsFile, const resultsdata::Tournament& expected);
    // The tree of the file when it reads as results data; null otherwise.
    Node readResultsData(const std::filesystem::path& file, const resultsdata::Tournament& expected) const;
    // Writes the built-in default results over the results file, replacing
    // it whole: a save of the results like a download's (what was there
    // stays until the default is in place).
    void writeDefaultResultsData(const std::filesystem::path& resultsFile);
    // What the record of the run's saves knows a results file's contents by.
    static std::string resultsFingerprint(std::string_view bytes);
    // Deletes the download and every file of its processing.
    static void deleteDownloadedResultsData(const std::filesystem::path& download);

    // ---- A download ---------------------------------------------------------------
    // Unpacks and rewrites the download one element per line, checks that it
    // reads as results data and moves it over the results file. On false the
    // results file is untouched, no stage of the download is left and the
    // reason is reported. On true `accepted` (when given) receives the tree
    // that passed the check, so the file need not be read again.
    static bool preProcessResultsData(const std::filesystem::path& download, const std::filesystem::path& resultsFile,
                                      const resultsdata::Tournament& expected, Node* accepted = nullptr);
    // The same processing, for a download the program shows at once: on true
    // `accepted` holds the checked tree while a worker flushes the new
    // results file to the disk and renames it into place, after any earlier
    // download's (until then results.xml stays as it was). A file that cannot
    // be put in place is reported; what is shown stays until the program
    // quits, and `notSaved` runs on the event loop while the download's
    // results are still the ones shown (no later download was taken, and no
    // caller waits in finishSavingResults to read, remove or rewrite the
    // results file, or to quit), told whether the disk was full.
    bool takeDownload(const std::filesystem::path& download, const std::filesystem::path& resultsFile,
                      const resultsdata::Tournament& expected, Node* accepted,
                      std::function<void(bool diskFull)> notSaved = {});
    // Whether a download's results file is still being put in place.
    bool isSavingResults() const;
    // The worker that puts the downloads' results files in place.
    platform::FileCommitQueue& resultsWrites();
    // Waits until the results files handed to the worker are in place (done
    // before the results file is read, removed or rewritten, and at quit).
    void finishSavingResults();
    // True when the whole gzip file (or plain file) was unpacked within the
    // size bound and the gzip stream ended cleanly; otherwise no unpacked
    // file is written. When the data are larger than the bound, or the
    // unpacked file could not be written (a full disk), `problem` (when
    // given) says so; it stays empty for damaged or truncated gzip data.
    static bool decompressGZipFileNoPlugin(const std::filesystem::path& compressedFile,
                                           const std::filesystem::path& unpackedFile,
                                           std::string* problem = nullptr);

    // ---- The server's addresses ---------------------------------------------------
    // On the results server, or on its backup while the backup switch of
    // Globals is on: the results request and the event-detail page.
    QString getUpdateUrl(const Node& globals) const;
    QString getEventDetailMediaUrl(const Node& globals, const QString& mediaUrl, const QString& title,
                                   const QString& text) const;

    // ---- The server's messages and switches in Globals ------------------------------
    // Under DESKTOP and the edition key; anything missing reads as empty text
    // or false.
    QString stringInResultsDataMessageWithId(const Node& globals, const QString& messageId, const QString& appType,
                                             const QString& key) const;
    bool boolInResultsDataMessageWithId(const Node& globals, const QString& messageId, const QString& appType,
                                        const QString& key) const;
    QString appType() const;
    // Shows the messages that are due after a download; `updatesCount` counts
    // the downloads since an informational message was last shown.
    void handleResultDataMessage(const Node& globals, int32_t& updatesCount) const;
    bool messageInResultsDataShouldBeDisplayed(const Node& globals) const;
    bool featureForceBackupResultsUpdateUrlEnabled(const Node& globals) const;
    bool featureEventsDetailURLEnabled(const Node& globals) const;
    bool featureEnabledInResultsData(const Node& globals, const QString& featureId, const QString& appType) const;

private:
    // Unpacks, rewrites and checks the download into a replacement of the
    // results file, not yet committed; false (everything of the download
    // removed, the reason reported) when it is refused.
    // `fingerprint` receives the fingerprint of what the replacement holds
    // (resultsFingerprint).
    static bool prepareResultsReplacement(const std::filesystem::path& download, const std::filesystem::path& resultsFile,
                                          const resultsdata::Tournament& expected, Node* accepted,
                                          std::unique_ptr<platform::FileReplacement>& replacement,
                                          std::string& fingerprint);

    // The worker that puts downloaded results files in place, one at a time.
    std::unique_ptr<platform::FileCommitQueue> m_resultsWrites;
    // The downloads taken so far: the last one's results are those shown.
    uint64_t m_downloadsTaken = 0;
    // Whether finishSavingResults is waiting for the worker.
    bool m_finishingSaves = false;
    // What the last read of the results file said of a file that cannot be
    // read at all (empty when that read found none): a reset, which leaves
    // it as it is, does not say it again.
    QString m_unreadableSaid;
};
