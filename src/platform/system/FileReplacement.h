#pragma once

#include "platform/system/SaveRecord.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Replacing files whole, and moving bad files aside. Standard C++ and POSIX
// only: the property-list store uses these too.
namespace platform {

// The one way the program rewrites a file. The new contents go to a sibling
// in the target's folder (named "." + name + ".XXXXXX.tmp"), created with the
// target's permissions; commit() flushes the sibling to the disk, renames it
// over the target and syncs the folder. A symlink at the target is replaced
// itself, never written through. Until commit() succeeds the target is left
// as it was; a replacement that is not committed removes its sibling and
// touches nothing else. The whole of it, from before the sibling is made
// until the folder is synced (or the sibling removed), is one save under way
// in the record of the run's saves (SaveUnderWay): a stop waits for all of
// it, and a commit reports its outcome there before it counts as done.
class FileReplacement {
public:
    // Transient files are read back and deleted within the run: they are
    // renamed into place without being flushed first.
    enum class Durability { Durable, Transient };

    // permissions: the new file's permission bits; by default those of the
    // regular file being replaced, 0600 for a new file.
    explicit FileReplacement(std::filesystem::path target,
                             std::optional<std::filesystem::perms> permissions = std::nullopt);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False when the sibling could not be created (read-only, full or
    // missing folder).
    bool isOpen() const { return m_fd >= 0; }
    const std::filesystem::path& target() const { return m_target; }
    // The sibling being written: a caller may read it back, once the stream
    // is flushed, to check the new contents before commit().
    const std::filesystem::path& sibling() const { return m_sibling; }
    // The open sibling, for writers that take a file descriptor.
    int descriptor() const { return m_fd; }
    // A buffered stream over the sibling (owned by the replacement).
    std::FILE* stream();
    bool write(std::string_view bytes);

    // Puts the sibling in place of the target. False, with the target left
    // as it was and the sibling removed, when anything failed, including an
    // earlier write.
    bool commit(Durability durability = Durability::Durable);
    // The system's error (errno) of the first step that failed, 0 while none
    // did: ENOSPC or EDQUOT when the disk is full, EFBIG past the file-size
    // limit (once failWritesPastTheFileSizeLimit() has made such a write
    // fail rather than end the process).
    int error() const { return m_error; }
    // Gives up: the sibling is removed, the target left as it was.
    void discard();

private:
    std::filesystem::path m_target;
    SaveUnderWay m_underWay;
    std::filesystem::path m_sibling;
    int m_fd = -1;
    std::FILE* m_stream = nullptr;
    bool m_failed = false;
    int m_error = 0;

    // Notes a failed step and the system's error it left.
    void fail();
};

// Replaces the file's contents with `bytes` through a FileReplacement.
bool replaceFile(const std::filesystem::path& target, std::string_view bytes,
                 std::optional<std::filesystem::perms> permissions = std::nullopt,
                 FileReplacement::Durability durability = FileReplacement::Durability::Durable);

// Removes the siblings that replacements interrupted by a kill or a crash
// left in the folder (also those of the names earlier versions used). Run at
// start, while no replacement of this program is under way.
void removeStaleReplacements(const std::filesystem::path& folder);

// Moves a bad file out of the way under its name followed by `suffix`; when
// that name is taken, by `suffix` + ".2", ".3" and so on, so an earlier file
// moved aside is never overwritten. A regular file moved aside is private to
// the user from then on (no access for group and others). Returns the new
// path, or an empty path when the file could not be moved (it then stays
// where it was).
std::filesystem::path moveAside(const std::filesystem::path& file, std::string_view suffix = ".bad");

// Takes every access of group and others away from a folder (followed when
// it is a symlink) or from a regular file (a symlink is left alone, and what
// it points to). False when there is no such folder or file, or its
// permissions could not be changed.
bool makePrivateFolder(const std::filesystem::path& folder);
bool makePrivateFile(const std::filesystem::path& file);

// Whether a new file can be created in the folder right now; when it
// cannot, `error` (when given) gets the system's error.
bool folderTakesNewFiles(const std::filesystem::path& folder, int* error = nullptr);

} // namespace platform
