#pragma once

#include "plist/plistDict.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class FileContents;
}
class plistClipboard;
class plistLineReader;
class plistLineWriter;

// One property-list file on disk and the tree read from it. Constructing it
// reads the file at once; failures set error()/errorMessage() and leave a
// usable, possibly empty tree. Nodes of the tree stay usable (and keep
// reporting their errors) after the file object is gone.
//
// A file in the binary format is converted in this process (libplist) into
// an XML copy beside it, its name followed by " temp", and read; Save writes
// that copy and converts it back over the original. Where the copy cannot be
// written (a read-only or full folder) the file is read in memory all the same.
class plist {
public:
    explicit plist(const std::filesystem::path& file);
    // What reading a file may build: a file of more values is taken as
    // damaged, read no further than the bound.
    struct ReadBounds {
        int64_t maxValues = 0; // 0: any number
    };
    plist(const std::filesystem::path& file, ReadBounds bounds);
    // Property-list text held in memory, read like a file (Save has no file
    // to write until one is given to SaveAsInvisible).
    struct Text {
        std::string_view bytes;
    };
    explicit plist(Text text);
    // Property-list text read through a transient file: written whole
    // (replacing one a crashed run left behind), read and deleted again. An
    // empty path, or a folder that cannot take the file (read-only, full or
    // gone, or a file-size limit below it), gives the text read from memory,
    // and `fromMemory` (when given) says so; `writeError` (when given) then
    // gets the system's error that kept the file from being written (0 when
    // none did).
    static std::unique_ptr<plist> readThroughTransientFile(const std::filesystem::path& file, std::string_view bytes,
                                                           bool* fromMemory = nullptr, int* writeError = nullptr);
    plist(const std::filesystem::path& file, const std::filesystem::path& fallback);
    virtual ~plist();
    plist(const plist&) = delete;
    plist& operator=(const plist&) = delete;

    std::shared_ptr<plistDict> root;

    bool error() const;
    // Whether the file was read whole but is no property list: no well-formed
    // plist with a dictionary at its root (a file in another layout than one
    // element per line is read all the same), a binary file libplist cannot
    // read or whose root is no dictionary, nesting deeper than any real file
    // needs, or more values than its read bounds allow. Its tree is empty.
    bool damaged() const { return m_damaged; }
    // Whether the file is there but could not be opened or read whole (no
    // file descriptor left, no permission, not a regular file, a failing
    // disk, no memory left): what it holds is not known, so it is neither
    // damaged nor ever written over by Save. Its tree is empty,
    // errorMessage() says why.
    bool unreadable() const { return m_unreadable; }
    // For an unreadable file, the system's error that kept it from being
    // read (errno); 0 for a folder or a device in its place.
    int readError() const { return m_readError; }
    // Whether one of the file's dicts held a key twice, in any layout: its
    // tree keeps the later value, where the key first stood. The first key
    // found twice, as its repeat spells it; empty when none.
    bool repeatedKey() const { return m_errors->repeatedKey; }
    const std::string& repeatedKeyName() const { return m_errors->firstRepeatedKey; }
    const std::string& errorMessage() const;
    void setDebug(bool on);
    const std::shared_ptr<plistErrorState>& errorState() const { return m_errors; }

    const std::filesystem::path& savePath() const { return m_savePath; }
    bool isBinary() const { return m_isBinary; }
    // For a binary file: the file that was read and that Save replaces.
    const std::filesystem::path& org() const { return m_org; }
    // Header lines (everything up to and including "<dict>"), in file order.
    const std::vector<std::string>& headers() const { return m_headers; }

    // Permission bits of the files Save writes; by default those of the file
    // replaced, 0600 for a new one. The XML copy of a binary file is always
    // private to the user.
    void setFilePermissions(std::filesystem::perms permissions) { m_permissions = permissions; }

    virtual void Load(const std::filesystem::path& file, const std::filesystem::path& fallback);
    // Writes the headers, the tree and the closing lines to savePath, replacing
    // it whole (platform::FileReplacement); for a binary file then converts it
    // back over the original the same way (which is kept when that fails). A
    // file that could not be read, or a binary file that was damaged, is
    // never written over.
    virtual void Save(bool cleanup);
    virtual void Save() { Save(false); }
    // Whether the last Save left the file on disk as it was.
    bool saveFailed() const { return m_saveFailed; }
    // When it did, the system's error that stopped the writing (errno:
    // ENOSPC for a full disk, EFBIG past the file-size limit); 0 when it was
    // no error of the system (a file that could not be read is not saved).
    int saveError() const { return m_saveError; }
    // For a binary file: deletes the XML copy.
    virtual void Cleanup();

    // Value search over the whole tree, one match per call.
    bool Find(const std::string& text);
    bool FindNext(const std::string& text);
    void ClearSearch(const std::shared_ptr<plistDict>& node);
    std::shared_ptr<plistDict> foundDict;
    std::string foundKey;
    std::string foundValue;
    std::string foundType;

    // Puts the dump text of the whole file on the clipboard.
    void Dump();
    // The dump text: headers, tree with search markers, closing lines; every
    // line ends with a CR.
    std::string DumpText() const;

    // Saves like Save and hides the written file from file managers (its
    // name goes into the folder's ".hidden" list). An empty file argument, or
    // the file this object saves to, saves in place; another file receives an
    // XML copy of the tree.
    void SaveAsInvisible(const std::filesystem::path& file, bool cleanup);
    void SaveAsInvisible(const std::filesystem::path& file) { SaveAsInvisible(file, false); }

    // The clipboard of Dump (none by default) and the modal message box that
    // shows node errors of files made from then on while their debug switch
    // is on (none by default: nothing is shown).
    static void setClipboard(std::shared_ptr<plistClipboard> clipboard);
    static void setDebugMessageBox(std::function<void(const std::string&)> show);

    // The four header lines of a new file.
    static const std::vector<std::string>& standardHeaders();

protected:
    void setError(bool failed, const std::string& message);
    void readFrom(plistLineReader& reader);
    void readBinary(platform::FileContents& contents, const std::filesystem::path& source);
    void readOtherLayout(platform::FileContents& contents, const std::filesystem::path& source);
    void setUnreadable(const std::filesystem::path& file, const platform::FileContents& contents);
    void refuse(const std::string& message);
    // The file's lines: headers, tree and closing lines.
    void writeLines(plistLineWriter& out) const;
    bool writeTo(const std::filesystem::path& target);
    bool saveBinary();
    bool readStructure(plistDict& node, const std::string& text);

    std::shared_ptr<plistErrorState> m_errors;
    std::vector<std::string> m_headers;
    std::filesystem::path m_savePath;
    std::filesystem::path m_org;
    bool m_isBinary = false;
    // A binary file whose reading failed is never written back.
    bool m_binaryUnread = false;
    bool m_damaged = false;
    // No root dictionary was found in the lines, or they ran out before its
    // end tag (another layout, a file cut short, or no property list).
    bool m_noRootLine = false;
    bool m_unreadable = false;
    int m_readError = 0;
    bool m_saveFailed = false;
    int m_saveError = 0;
    std::optional<std::filesystem::perms> m_permissions;
    std::string m_lastSearch;
};
