#pragma once

#include "plist/plistDate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class plistLineReader;
class plistLineWriter;
class plist;
struct plistColor;
class plistWindow;
class plistListBox;
class plistPopupMenu;
class plistTextControl;
class plistToggleControl;

// Error state of one property-list file. Every node of the file's tree keeps
// a shared reference to it, so a node held after its file object is gone still
// records its errors.
struct plistErrorState {
    bool error = false;
    std::string errorMessage;
    bool debug = false;
    // Shown for node errors while debug is on (a modal message box in the app).
    std::function<void(const std::string&)> showMessage;
    // Reading the file: the number of values its tree may take (0: any
    // number), whether reading stopped at that bound, and whether one of its
    // dicts held a key twice (the first such key; the later value is kept).
    int64_t maxValues = 0;
    bool pastMaxValues = false;
    bool repeatedKey = false;
    std::string firstRepeatedKey;
    // Reading the file: whether its lines are laid out otherwise than the
    // writer lays them out: they ran out before the end tag of the node read,
    // a node ended while one of its values still waited for its end tag, or
    // a line held what the writer never writes (markup inside a key or a
    // value, elements a blank apart, a tag broken across lines).
    bool otherLayout = false;
};

// One dict or array node of a property-list tree. Keys keep their insertion
// order and compare with ASCII case folding. Reads never fail: a missing key
// is created with the default, a wrong kind gives a fixed answer and records
// an error on the owning file.
class plistDict : public std::enable_shared_from_this<plistDict> {
public:
    plistDict();
    virtual ~plistDict();
    plistDict(const plistDict&) = delete;
    plistDict& operator=(const plistDict&) = delete;

    // Reading and writing the one-element-per-line layout. Load reads the
    // lines of this node from `in`, which stands just after the node's opening
    // line, up to its end tag; with `read` false it only sets the node up as an
    // empty container (`in` may then be null). It refuses containers nested
    // deeper than kMaxNestingDepth below this node: it then stops reading and
    // returns false, the node holding what was read so far; so it does past
    // the owner's maxValues values.
    static constexpr int kMaxNestingDepth = 256;
    bool Load(plistLineReader* in, const std::string& name, bool isArray,
        const std::shared_ptr<plistDict>& parent, const std::shared_ptr<plistErrorState>& owner, bool read);
    // Writes the content of this node, each line indented by `depth` TABs.
    void Write(plistLineWriter& out, int32_t depth) const;
    // The same content as text.
    std::string WriteText(int32_t depth) const;
    // "&", "<" and ">" to "&amp;", "&lt;" and "&gt;"; nothing else.
    static std::string BracketsToCode(std::string_view text);
    // "&amp;", "&lt;" and "&gt;" back to "&", "<" and ">" in one pass; every
    // other "&" stays as it is.
    static std::string CodeToBrackets(std::string_view text);

    // Structure
    // The child node under the key. Like the typed getters it writes what it
    // does not find: a missing key gets an empty dict; a key holding a plain
    // value gives an empty node outside the tree and records an error.
    std::shared_ptr<plistDict> child(const std::string& key);
    // Lookups that never change the tree nor the file's error state: the
    // child node under the key, or null (findChild) or a new empty node
    // outside the tree (childOrEmpty) when the key is missing or holds a
    // plain value.
    std::shared_ptr<plistDict> findChild(const std::string& key) const;
    std::shared_ptr<plistDict> childOrEmpty(const std::string& key) const;
    void AddChild(const std::string& key);
    std::shared_ptr<plistDict> index(int32_t n) const;
    std::string GetType(const std::string& key) const;
    int32_t count() const;
    bool Exists(const std::string& key) const;

    // The keys in their order. Listing them changes nothing, unlike the key
    // walk below, whose one cursor per node every walker shares.
    std::vector<std::string> keys() const;

    // Key walk: MoveFirst; while (!eof) { CurrentKey(); ...; MoveNext(); }
    // On an empty node the body runs once with the empty key.
    void MoveFirst();
    void MoveNext();
    void MoveLast();
    std::string CurrentKey();
    bool eof = false;
    int32_t currentIndex = 0;

    // Read-only typed readers (readString, ...), unlike the Get... getters
    // below: they change nothing (not the tree, not the
    // key cursor, not the file's error state), so a tree that no one writes
    // may be read from any number of places and threads at once. The default
    // is the answer for a missing key and for a key that holds no value of
    // the reader's kind: a child node for every reader, a date for the
    // numeric readers, anything but a boolean for readBoolean. Otherwise
    // they answer as the getters below do: readValue gives the text as
    // stored, readString with its entities decoded, the numeric readers the
    // number the text starts with, readDate the text read as a date-time at
    // UTC offset 0.
    std::string readValue(std::string_view key, const std::string& defaultValue = {}) const;
    std::string readString(std::string_view key, const std::string& defaultValue = {}) const;
    int32_t readInteger(std::string_view key, int32_t defaultValue = 0) const;
    double readDouble(std::string_view key, double defaultValue = 0.0) const;
    bool readBoolean(std::string_view key, bool defaultValue = false) const;
    plistDate readDate(std::string_view key, const plistDate& defaultValue) const;

    // Typed getters (GetString, ...), unlike the read... readers above, write
    // into the tree: a missing key is first added holding the default (a save
    // then stores it), and each read records its outcome on the file's error
    // state. For data whose defaults belong in the file, such as preferences.
    std::string GetValue(const std::string& key, const std::string& defaultValue);
    std::string GetValue(const std::string& key) { return GetValue(key, std::string()); }
    std::string GetString(const std::string& key, const std::string& defaultValue);
    std::string GetString(const std::string& key) { return GetString(key, std::string()); }
    std::string GetData(const std::string& key, const std::string& defaultValue);
    std::string GetData(const std::string& key) { return GetData(key, std::string()); }
    int32_t GetInteger(const std::string& key, int32_t defaultValue);
    int32_t GetInteger(const std::string& key) { return GetInteger(key, 0); }
    double GetDouble(const std::string& key, double defaultValue);
    double GetDouble(const std::string& key) { return GetDouble(key, 0.0); }
    double GetReal(const std::string& key, double defaultValue);
    double GetReal(const std::string& key) { return GetReal(key, 0.0); }
    bool GetBoolean(const std::string& key, bool defaultValue);
    bool GetBoolean(const std::string& key) { return GetBoolean(key, true); }
    plistDate GetDate(const std::string& key, const plistDate& defaultValue);
    plistDate GetDate(const std::string& key);

    void SetString(const std::string& key, const std::string& value);
    void SetInteger(const std::string& key, double value);
    void SetDouble(const std::string& key, double value);
    void SetReal(const std::string& key, double value);
    void SetBoolean(const std::string& key, bool value);
    void SetDate(const std::string& key, const plistDate& value);
    void SetData(const std::string& key, const std::string& value);

    void SetError(bool failed, const std::string& message);
    // Gives an existing key another type where it stands: its value (or
    // child) is dropped, an empty one of the new type takes its place. A
    // missing key is left missing.
    void Retype(const std::string& key, std::string_view typeName);

    // Array building. Element keys are "0", "1", ...; an append takes the
    // smallest free number not below count(). indexOf holds the number of the
    // element added last (-1 before any).
    bool AddArray(const std::string& key);
    bool CheckArray();
    void AppendString(const std::string& value);
    void AppendData(const std::string& value);
    void AppendInteger(int32_t value);
    void AppendDouble(double value);
    void AppendBoolean(bool value);
    void AppendDate(const plistDate& value);
    void AppendDict();
    void AppendArray();
    int32_t indexOf = -1;

    // Tree editing. Remove(element) removes an array element and renumbers
    // the later ones; Remove(key) removes one entry without renumbering.
    void Remove(int32_t element);
    void Remove(const std::string& key);
    void Remove(const char* key) { Remove(std::string(key)); }
    // ":root:Matches:12" style path from the nearest ancestor named "root".
    std::string AbsolutePath();
    // Copies the entry under `key` into `destination` (under `newName` when
    // given, as the next element when the destination is an array), then
    // removes the source entry when asked and when everything was copied.
    void Move(const std::string& key, const std::shared_ptr<plistDict>& destination, bool removeSource,
        const std::string& newName);
    void Move(const std::string& key, const std::shared_ptr<plistDict>& destination);
    void Copy(const std::string& key, const std::shared_ptr<plistDict>& destination);
    void Rename(const std::string& key, const std::string& newKey);

    // Diagnostic dump: appends this node's dump lines (each ending with a CR).
    void Dump(int32_t depth, std::string& out) const;
    // Whether the running search has an entry (reported or not) for the key.
    bool HasSearchEntry(const std::string& key) const;

    // Control and window state
    void SetColor(const std::string& key, const plistColor& color);
    plistColor GetColor(const std::string& key);
    plistColor GetColor(const std::string& key, const plistColor& defaultValue);
    void AppendColor(const plistColor& color);
    void SetWindow(const std::string& key, const plistWindow& window);
    void GetWindow(const std::string& key, plistWindow& window);
    void AppendWindow(const plistWindow& window);
    void SetListbox(const plistListBox& listBox);
    void GetListbox(plistListBox& listBox, bool select);
    void AppendListbox(const plistListBox& listBox);
    void SetPopup(const plistPopupMenu& menu);
    void GetPopup(plistPopupMenu& menu, bool select);
    void AppendPopup(const plistPopupMenu& menu);
    void SetList(const std::string& key, const std::vector<std::string>& items, int32_t first, int32_t last);
    void GetList(const std::string& key, std::vector<std::string>& items, int32_t base);
    void AppendList(const std::vector<std::string>& items, int32_t first, int32_t last);
    void SetEditField(const plistTextControl& field);
    void GetEditField(plistTextControl& field);
    void SetTextField(const plistTextControl& field);
    void GetTextField(plistTextControl& field);
    void SetStaticText(const plistTextControl& label);
    void GetStaticText(plistTextControl& label);
    void SetCheckbox(const plistToggleControl& box);
    void GetCheckbox(plistToggleControl& box);
    void SetRadio(const plistToggleControl& button);
    void GetRadio(plistToggleControl& button);

    const std::string& name() const { return m_name; }
    bool isArray() const { return m_isArray; }
    std::shared_ptr<plistDict> parent() const { return m_parent.lock(); }
    // The owning file's error state (null for a node without an owner).
    const std::shared_ptr<plistErrorState>& errorState() const { return m_errors; }

protected:
    // 1 when the key holds that type, 2 when the key is missing, 0 (and the
    // "Type Mismatch" error) when it holds another type.
    int32_t CheckType(const std::string& key, std::string_view typeName);
    // False (and the "Illegal Type" error) when the key names a child node.
    bool TypeOK(const std::string& key);
    static std::string MakeTwo(int32_t n);
    static std::string_view LStripNonPrintingChars(std::string_view text);

    std::string m_name;
    bool m_isArray = false;
    std::weak_ptr<plistDict> m_parent;
    std::shared_ptr<plistErrorState> m_errors;

private:
    friend class plist;
    friend class plistReadState;
    friend class plistTreeWriter;

    enum class Type : uint8_t { String, Integer, Real, Boolean, Date, Data, Dict, Array, Other };

    struct Entry {
        std::string key;
        std::string value;
        // The child node of a "dict" or "array" entry.
        std::shared_ptr<plistDict> child;
        // The type name of an entry of a type this store does not know.
        std::unique_ptr<std::string> otherType;
        uint32_t hash = 0;
        Type type = Type::String;
        bool hasValue = false;
        // -1: the running search has no entry for the key; 0: not reported; 1: reported.
        int8_t searched = -1;

        bool isContainer() const { return type == Type::Dict || type == Type::Array; }
        std::string_view typeName() const;
    };

    static Type typeFromName(std::string_view name);
    static std::string_view nameOfType(Type type);

    int find(std::string_view key) const;
    int find(std::string_view key, uint32_t hash) const;
    Entry& insert(std::string_view key, uint32_t hash);
    Entry& findOrInsert(std::string_view key, bool* created = nullptr);
    void removeAt(std::size_t position);
    void rebuildIndex();
    void indexEntry(std::size_t position);

    std::shared_ptr<plistDict> makeChild(const std::string& key, bool isArray);
    // A new, empty dict or array under the key; false (and "Child exists" or
    // "Array exists") when the key is taken.
    bool addContainer(const std::string& key, bool isArray);
    void setEntryType(Entry& entry, Type type, std::string_view typeName);
    void storeScalar(const std::string& key, Type type, std::string_view typeName, std::string_view text);
    // The entry under the key when it holds a plain value with its text;
    // null otherwise.
    const Entry* valueEntry(std::string_view key) const;
    // Records the outcome of reading the text of an existing key: cleared,
    // or "Key ... does not exist" when it holds no value text.
    void noteValueRead(const std::string& key);
    // The number under an existing key: 0 (and "Illegal Type") for a child
    // node, -1 (and the type mismatch) for a date.
    double storedNumber(const std::string& key);
    int32_t nextElementNumber() const;
    Entry* appendElement(Type type, std::string_view typeName);
    void appendScalar(Type type, std::string_view typeName, std::string_view text);
    bool isWithin(const plistDict* ancestor) const;
    bool copyEntry(const Entry& entry, const std::shared_ptr<plistDict>& destination, const std::string& targetKey,
        const plistDict* sourceTop);
    std::shared_ptr<plistDict> copyContainer(const Entry& entry, plistDict& destination,
        const std::string& targetKey, const plistDict* sourceTop, bool& ok);
    bool copyScalar(const Entry& entry, plistDict& destination, const std::string& targetKey);
    std::shared_ptr<plistDict> containerChild(const std::string& key);
    // A new list control's node under the key, holding its default text;
    // its "elements" array (null when that cannot be made).
    std::shared_ptr<plistDict> newListControl(const std::string& key, const std::string& defaultText);
    // A stored list control's "elements" and default text; null when the key
    // holds no such node.
    std::shared_ptr<plistDict> storedListControl(const std::string& key, std::string& defaultText);
    void storeListbox(const plistListBox& listBox);
    void storePopup(const plistPopupMenu& menu);
    void storeWindowValues(plistDict& node, const plistWindow& window);
    void appendItems(plistDict& array, const std::vector<std::string>& items, int32_t first, int32_t last);

    std::vector<Entry> m_entries;
    // Open-addressing index of m_entries by folded key hash (slot = position
    // + 1), kept only for nodes with many keys.
    std::vector<uint32_t> m_slots;
    // A further child under the same element number, kept from a file whose
    // array held two containers on one line, so that it is written back.
    std::shared_ptr<plistDict> m_nextSameKey;
    // In the first child under a key: the last one of that chain.
    plistDict* m_lastSameKey = nullptr;
};
