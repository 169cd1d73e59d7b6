#pragma once

#include "plist/plistDict.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class plistClipboard;
class plistConverter;
class plistLineReader;

// One property-list file on disk and the tree read from it. Constructing it
// reads the file at once; failures set error()/errorMessage() and leave a
// usable, possibly empty tree. Nodes of the tree stay usable (and keep
// reporting their errors) after the file object is gone.
//
// A file in the binary format is read through an XML copy beside it (its
// name followed by " temp"), made by the converter; Save writes that copy and
// converts it back over the original.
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
    plist(const std::filesystem::path& file, const std::filesystem::path& fallback);
    plist(const std::filesystem::path& file, const std::filesystem::path& fallback,
        std::shared_ptr<plistConverter> converter);
    virtual ~plist();
    plist(const plist&) = delete;
    plist& operator=(const plist&) = delete;

    std::shared_ptr<plistDict> root;

    bool error() const;
    // Whether the file was there but could not be taken for a property list:
    // no "<dict>" line, an unreadable binary file, nesting deeper than any
    // real file needs, or more values than its read bounds allow. Its tree is
    // empty.
    bool damaged() const { return m_damaged; }
    // Whether one of the file's dicts held a key twice (its tree keeps one
    // value for the key).
    bool repeatedKey() const { return m_errors->repeatedKey; }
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
    // back over the original the same way (which is kept when that fails).
    virtual void Save(bool cleanup);
    virtual void Save() { Save(false); }
    // Whether the last Save left the file on disk as it was.
    bool saveFailed() const { return m_saveFailed; }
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

    // The converter for binary files used by objects made without one
    // (plistutil by default), the clipboard of Dump (none by default) and
    // the modal message box that shows node errors of files made from then
    // on while their debug switch is on (none by default: nothing is shown).
    static void setDefaultConverter(std::shared_ptr<plistConverter> converter);
    static std::shared_ptr<plistConverter> defaultConverter();
    static void setClipboard(std::shared_ptr<plistClipboard> clipboard);
    static void setDebugMessageBox(std::function<void(const std::string&)> show);

    // The four header lines of a new file.
    static const std::vector<std::string>& standardHeaders();

protected:
    void setError(bool failed, const std::string& message);
    void readFrom(plistLineReader& reader);
    bool writeTo(const std::filesystem::path& target);
    bool readStructure(plistDict& node, const std::string& text);

    std::shared_ptr<plistErrorState> m_errors;
    std::shared_ptr<plistConverter> m_converter;
    std::vector<std::string> m_headers;
    std::filesystem::path m_savePath;
    std::filesystem::path m_org;
    bool m_isBinary = false;
    // A binary file whose conversion or reading failed is never written back.
    bool m_binaryUnread = false;
    bool m_damaged = false;
    bool m_saveFailed = false;
    std::optional<std::filesystem::perms> m_permissions;
    std::string m_lastSearch;
};
