#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The record of this run's saves: which writes of files are under way now,
// and what each of the user's files (the preferences, the results) holds of
// this run. Every write of a file goes through it, and so does the watch
// that ends a stop the main thread does not answer: it waits for the writes
// under way, and says from the record what the run kept. Standard C++ and
// POSIX only, like the replacements that use it.
namespace platform {

// One write of a file, under way from before the file it writes is made
// until what it wrote is in place and flushed, its folder included, or
// given up. Once the program has decided to end without its main thread no
// write begins any more: the constructor then waits for the end and never
// returns, so that nothing the end says of the files can change under it.
class SaveUnderWay {
public:
    // `file`: the file written, named in the lines by its name, or by
    // `name` where given.
    explicit SaveUnderWay(const std::filesystem::path& file, std::string name = {});
    ~SaveUnderWay();
    SaveUnderWay(const SaveUnderWay&) = delete;
    SaveUnderWay& operator=(const SaveUnderWay&) = delete;

    // The new file is about to be renamed over the file written. Where the
    // program has decided to end meanwhile it waits for the end instead,
    // and never returns: the file keeps what it held. An end decided while
    // the rename is on its way waits for it, briefly, until landed() says
    // how it went.
    void landing();
    // The rename is done: the file holds its new contents where `landed`,
    // else it is as it was (`error`: the system's error). The oldest save
    // of a kept file (noteSaveOf) takes this outcome in the same step.
    void landed(bool landed, int error);
    // The write is over (also by the destructor): what follows is no longer
    // waited for.
    void end();

private:
    uint64_t m_id = 0;
};

// What this run holds of each kept file, as a stop that cannot finish says
// it: something that no save has kept yet, a save that kept it, or a save
// that failed.
enum class KeptFileState {
    // This run holds contents of it that differ from what the file holds.
    Unsaved,
    // This run saved it, and holds nothing else.
    Saved,
    // Its last save this run failed, and the run holds what that save was
    // to write; `error` holds the system's error (0 where none was given).
    NotSaved,
};
struct KeptFile {
    std::string name;
    KeptFileState state = KeptFileState::Unsaved;
    int error = 0;
};

// A kept file is known by what it holds: a fingerprint of its contents (a
// digest of its bytes, or of the values it keeps), which its keeper
// computes alike for what it read and for what it would write. Empty: no
// such file.
//
// The file as this run found it: it holds that, and so does the run.
void noteKeptFileRead(const std::filesystem::path& file, const std::string& fingerprint);
// What a save of the file would write now: the run has changed it where
// that differs from what it read or last saved.
void noteKeptFileHeld(const std::filesystem::path& file, const std::string& fingerprint);
// A save of the file begins that writes this: the next outcome of a
// replacement of the file (SaveUnderWay::landed) is its own. The number
// names it for noteSaveFailed.
uint64_t noteSaveOf(const std::filesystem::path& file, const std::string& fingerprint);
// That save failed before its file could be replaced (its contents could
// not be written): nothing where its replacement has already said how it
// went.
void noteSaveFailed(uint64_t save, int error);
// The kept files that this run changed or saved, in the order first noted.
std::vector<KeptFile> keptFiles();

// The writes under way, as the watch over a stop sees them.
struct WriteUnderWay {
    std::string name;
    std::chrono::steady_clock::time_point since;
    // Its file is in place; its folder is being flushed.
    bool landed = false;
};
struct SavesNow {
    std::vector<WriteUnderWay> underWay;
    // Moves as each write begins and ends.
    uint64_t steps = 0;
    // The write under way the longest (0: none).
    uint64_t oldest = 0;
};
SavesNow savesNow();

// The program ends without its main thread, unless a write is under way:
// true where it ends, and from then on no write begins and no file lands.
bool endUnlessSaving();
// The program ends at once, giving up the writes under way (a stop asked
// for again while they held it): from now on no write begins and no file
// lands; a rename already on its way is waited for up to `renameWait`.
// The writes given up.
std::vector<WriteUnderWay> endGivingUpSaves(std::chrono::milliseconds renameWait);

} // namespace platform
