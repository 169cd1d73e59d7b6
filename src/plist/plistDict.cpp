/*
 * Keeps a tree of nodes whose entries hold either a typed text value or a child node, with keys
 * compared without regard to letter case. Entries sit in a vector in the order they were added;
 * past a size limit a hash table of positions goes with it and must be kept in step. Setters other
 * than SetData check the stored type before they write. The value getters first store their
 * default under a missing key, while the read methods leave the tree unchanged. Failures go to an
 * error record that a child takes over from its parent.
 */
#include "plist/plistDict.h"

#include "plist/plistText.h"

#include <array>
#include <utility>

using plistText::ieq;

namespace {

// Nodes with more keys than this get a hash index; smaller ones are scanned.
constexpr std::size_t kIndexThreshold = 12;

// The order must match the Type enumeration, since typeFromName turns a position into a Type and
// nameOfType does the reverse.
constexpr std::array<std::string_view, 8> kTypeNames = {
    "string", "integer", "real", "boolean", "date", "data", "dict", "array"};

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

plistDict::plistDict() = default;

plistDict::~plistDict()
{
    // Children die inside this body, where their depth is known. Below a
    // fixed depth they are handed to the outermost destructor instead, which
    // frees them in turn: a deep tree never exhausts the call stack.
    static thread_local int depth = 0;
    static thread_local std::vector<std::shared_ptr<plistDict>>* deferred = nullptr;
    constexpr int kMaxDepth = 200;
    // In a chain of 500 nested nodes, the node at depth 200 hands its child, number 201, to the
    // outermost destructor and returns. That one destroys 201 at depth 1, so the next hand-over
    // comes at number 401, and the call stack never holds more than about 200 levels.
    if (depth >= kMaxDepth && deferred) {
        for (Entry& entry : m_entries) {
            if (entry.child)
                deferred->push_back(std::move(entry.child));
        }
        if (m_nextSameKey)
            deferred->push_back(std::move(m_nextSameKey));
        return;
    }
    ++depth;
    std::vector<std::shared_ptr<plistDict>> pending;
    const bool outermost = deferred == nullptr;
    if (outermost)
        deferred = &pending;
    // Cleared here and not left to the member destructors, which run after this body, when depth
    // and deferred no longer apply.
    m_entries.clear();
    m_nextSameKey.reset();
    if (outermost) {
        while (!pending.empty()) {
            // Taken off the list before it is destroyed, because its destructor may push further
            // nodes onto this same vector.
            std::shared_ptr<plistDict> node = std::move(pending.back());
            pending.pop_back();
            node.reset();
        }
        deferred = nullptr;
    }
    --depth;
}

// ---------------------------------------------------------------------------
// Types

plistDict::Type plistDict::typeFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
        if (ieq(name, kTypeNames[i]))
            return static_cast<Type>(i);
    }
    return Type::Other;
}

std::string_view plistDict::nameOfType(Type type)
{
    auto i = static_cast<std::size_t>(type);
    return i < kTypeNames.size() ? kTypeNames[i] : std::string_view();
}

// For a type outside the table the name is kept in the entry itself. The view points into that
// string, so it must not be used after the entry is retyped or removed.
std::string_view plistDict::Entry::typeName() const
{
    if (type == Type::Other)
        return otherType ? std::string_view(*otherType) : std::string_view();
    return nameOfType(type);
}

// ---------------------------------------------------------------------------
// Key index

int plistDict::find(std::string_view key) const
{
    return find(key, plistText::ihash(key));
}

int plistDict::find(std::string_view key, uint32_t hash) const
{
    if (m_slots.empty()) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const Entry& entry = m_entries[i];
            // The hash is compared first because it is cheap; the key comparison decides, as
            // different keys can share a hash.
            if (entry.hash == hash && ieq(entry.key, key))
                return static_cast<int>(i);
        }
        return -1;
    }
    const std::size_t mask = m_slots.size() - 1;
    // Starts at the slot the hash selects and moves on one at a time, wrapping at the end. The
    // search ends because insert and rebuildIndex keep at least half of the slots free.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const uint32_t value = m_slots[slot];
        // Slots hold the position plus 1, so that 0 can mean a free slot: entry 0 is kept as 1.
        if (value == 0)
            return -1;
        const Entry& entry = m_entries[value - 1];
        if (entry.hash == hash && ieq(entry.key, key))
            return static_cast<int>(value - 1);
    }
}

void plistDict::indexEntry(std::size_t position)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = m_entries[position].hash & mask;
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = static_cast<uint32_t>(position + 1);
}

// Builds the table anew from the entries, or drops it for a node small enough to scan. The size
// stays a power of two, which the masks in find and indexEntry need, and is at least twice the
// number of entries: 13 entries get 32 slots, 17 get 64.
void plistDict::rebuildIndex()
{
    m_slots.clear();
    if (m_entries.size() <= kIndexThreshold) {
        m_slots.shrink_to_fit();
        return;
    }
    std::size_t size = 32;
    while (size < m_entries.size() * 2)
        size *= 2;
    m_slots.assign(size, 0);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        indexEntry(i);
}

// Does not look for the key, so the caller must know that it is missing, or the node would hold it
// twice. The reference is good only until entries are next added or removed.
plistDict::Entry& plistDict::insert(std::string_view key, uint32_t hash)
{
    if (m_entries.capacity() == 0)
        m_entries.reserve(4);
    Entry& entry = m_entries.emplace_back();
    entry.key.assign(key);
    entry.hash = hash;
    if (m_slots.empty()) {
        // The 13th entry brings the first table; from then on each new entry is added to it, until
        // the 17th would fill more than half of 32 slots and forces a larger one.
        if (m_entries.size() > kIndexThreshold)
            rebuildIndex();
    } else if (m_entries.size() * 2 > m_slots.size()) {
        rebuildIndex();
    } else {
        indexEntry(m_entries.size() - 1);
    }
    return m_entries.back();
}

// The hash is worked out once for both steps. An existing key keeps the spelling it was first
// stored with, even when asked for in other letter case.
plistDict::Entry& plistDict::findOrInsert(std::string_view key, bool* created)
{
    const uint32_t hash = plistText::ihash(key);
    const int at = find(key, hash);
    if (created)
        *created = at < 0;
    if (at >= 0)
        return m_entries[static_cast<std::size_t>(at)];
    return insert(key, hash);
}

void plistDict::removeAt(std::size_t position)
{
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
    // Entries behind the removed one have moved down by one, so every stored position after it is
    // out of date.
    rebuildIndex();
}

// ---------------------------------------------------------------------------
// Structure

std::shared_ptr<plistDict> plistDict::makeChild(const std::string& key, bool isArray)
{
    auto node = std::make_shared<plistDict>();
    node->m_name = key;
    node->m_isArray = isArray;
    // The link upward is weak, so parent and child do not keep each other alive.
    node->m_parent = weak_from_this();
    node->m_errors = m_errors;
    return node;
}

// Settles the type and drops what no longer fits it, but does not finish the entry: a container
// that changed kind is left without a child, which the caller must make, and a plain value keeps
// its old text until the caller assigns one.
void plistDict::setEntryType(Entry& entry, Type type, std::string_view typeName)
{
    const bool kindChanged = entry.type != type;
    entry.type = type;
    if (type == Type::Other)
        entry.otherType = std::make_unique<std::string>(typeName);
    else
        entry.otherType.reset();
    if (entry.isContainer()) {
        entry.value.clear();
        entry.hasValue = false;
        // A dict never holds array children, nor the other way round.
        if (kindChanged)
            entry.child.reset();
    } else {
        entry.child.reset();
    }
}

void plistDict::Retype(const std::string& key, std::string_view typeName)
{
    const int at = find(key);
    if (at < 0)
        return;
    Entry& entry = m_entries[static_cast<std::size_t>(at)];
    const Type type = typeFromName(typeName);
    setEntryType(entry, type, typeName);
    // Unlike setEntryType alone, this empties the entry even when the type stays the same. A plain
    // type ends up with an empty text that counts as a value, a container with a new, empty child.
    entry.child.reset();
    entry.value.clear();
    entry.hasValue = !entry.isContainer();
    entry.searched = 0;
    if (entry.isContainer())
        entry.child = makeChild(key, type == Type::Array);
}

// Returns a node in each case, so callers need no null check. A missing key is added as a dict,
// never as an array; use findChild to look without changing the tree.
std::shared_ptr<plistDict> plistDict::child(const std::string& key)
{
    int at = find(key);
    if (at < 0) {
        AddChild(key);
        at = find(key);
    }
    if (at >= 0 && m_entries[static_cast<std::size_t>(at)].child)
        return m_entries[static_cast<std::size_t>(at)].child;
    // The key holds a plain value: AddChild has reported "Child exists". The
    // caller still gets a node it can read, outside the tree.
    AddChild(key);
    auto detached = std::make_shared<plistDict>();
    detached->m_name = key;
    return detached;
}

std::shared_ptr<plistDict> plistDict::findChild(const std::string& key) const
{
    const int at = find(key);
    if (at < 0)
        return nullptr;
    const Entry& entry = m_entries[static_cast<std::size_t>(at)];
    return entry.isContainer() ? entry.child : nullptr;
}

std::shared_ptr<plistDict> plistDict::childOrEmpty(const std::string& key) const
{
    if (std::shared_ptr<plistDict> node = findChild(key))
        return node;
    auto empty = std::make_shared<plistDict>();
    empty->m_name = key;
    return empty;
}

bool plistDict::addContainer(const std::string& key, bool isArray)
{
    SetError(false, std::string());
    bool created = false;
    // An existing key is left exactly as it was, whatever it holds, and only the error tells the
    // caller.
    Entry& entry = findOrInsert(key, &created);
    if (!created) {
        SetError(true, std::string(isArray ? "Array" : "Child") + " exists: " + key + " already exists");
        return false;
    }
    // Must come before the child is assigned, as a change of kind discards the child.
    setEntryType(entry, isArray ? Type::Array : Type::Dict, {});
    entry.searched = 0;
    entry.child = makeChild(key, isArray);
    return true;
}

void plistDict::AddChild(const std::string& key)
{
    addContainer(key, false);
}

// Looks up the number as a key, not as a position in the vector, so a gap in the numbering gives
// null. An element with a plain value gives null too.
std::shared_ptr<plistDict> plistDict::index(int32_t n) const
{
    const int at = find(plistText::decimal(n));
    if (at < 0)
        return nullptr;
    return m_entries[static_cast<std::size_t>(at)].child;
}

std::string plistDict::GetType(const std::string& key) const
{
    const int at = find(key);
    if (at < 0)
        return std::string();
    return std::string(m_entries[static_cast<std::size_t>(at)].typeName());
}

int32_t plistDict::count() const
{
    return static_cast<int32_t>(m_entries.size());
}

bool plistDict::Exists(const std::string& key) const
{
    return find(key) >= 0;
}

// ---------------------------------------------------------------------------
// Key walk

std::vector<std::string> plistDict::keys() const
{
    std::vector<std::string> list;
    list.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        list.push_back(entry.key);
    return list;
}

void plistDict::MoveFirst()
{
    currentIndex = 0;
    eof = false;
}

void plistDict::MoveNext()
{
    ++currentIndex;
    // Stepping past the end goes back to the first key and sets eof: with 3 keys, the third step
    // after MoveFirst does so. A walk must therefore test eof and not the index, and MoveFirst is
    // what clears it.
    if (currentIndex > count() - 1) {
        currentIndex = 0;
        eof = true;
    }
}

void plistDict::MoveLast()
{
    // In an empty node this gives -1, which CurrentKey turns into an empty text with eof set.
    currentIndex = count() - 1;
}

std::string plistDict::CurrentKey()
{
    if (currentIndex >= 0 && currentIndex <= count() - 1)
        return m_entries[static_cast<std::size_t>(currentIndex)].key;
    eof = true;
    currentIndex = 0;
    return std::string();
}

// ---------------------------------------------------------------------------
// Errors and type checks

void plistDict::SetError(bool failed, const std::string& message)
{
    if (!m_errors)
        return;
    // The record is filled before the handler is called, so a handler that reads it sees this
    // failure. A call with false wipes an earlier error.
    m_errors->error = failed;
    m_errors->errorMessage = message;
    if (failed && m_errors->debug && m_errors->showMessage)
        m_errors->showMessage(message);
}

// Returns 2 for a missing key, 1 for a matching type and 0 for a mismatch. Setters write on
// anything but 0, so they can create a key but not change its type.
int32_t plistDict::CheckType(const std::string& key, std::string_view typeName)
{
    SetError(false, std::string());
    const int at = find(key);
    if (at < 0)
        return 2;
    const std::string_view stored = m_entries[static_cast<std::size_t>(at)].typeName();
    if (ieq(stored, typeName))
        return 1;
    SetError(true, "Type Mismatch: " + key + " is a " + std::string(stored));
    return 0;
}

// Refuses only containers; a missing key passes, and so does a plain value of any type.
bool plistDict::TypeOK(const std::string& key)
{
    const int at = find(key);
    if (at < 0)
        return true;
    const Entry& entry = m_entries[static_cast<std::size_t>(at)];
    if (entry.isContainer()) {
        SetError(true, "Illegal Type: " + key + " is a " + std::string(entry.typeName()));
        return false;
    }
    return true;
}

std::string plistDict::MakeTwo(int32_t n)
{
    std::string text = plistText::decimal(n);
    if (n >= 0 && n < 10)
        text.insert(text.begin(), '0');
    return text;
}

// ---------------------------------------------------------------------------
// Typed values: setters

void plistDict::storeScalar(const std::string& key, Type type, std::string_view typeName, std::string_view text)
{
    Entry& entry = findOrInsert(key);
    setEntryType(entry, type, typeName);
    entry.value.assign(text);
    entry.hasValue = true;
    entry.searched = 0;
}

void plistDict::SetString(const std::string& key, const std::string& value)
{
    if (CheckType(key, "string") != 0)
        storeScalar(key, Type::String, {}, value);
}

void plistDict::SetInteger(const std::string& key, double value)
{
    if (CheckType(key, "integer") != 0)
        storeScalar(key, Type::Integer, {}, plistText::formatWhole(value));
}

void plistDict::SetDouble(const std::string& key, double value)
{
    if (CheckType(key, "real") != 0)
        storeScalar(key, Type::Real, {}, plistText::formatOneDecimal(value));
}

void plistDict::SetReal(const std::string& key, double value)
{
    SetDouble(key, value);
}

void plistDict::SetBoolean(const std::string& key, bool value)
{
    if (CheckType(key, "boolean") != 0)
        storeScalar(key, Type::Boolean, {}, value ? "true" : "false");
}

void plistDict::SetDate(const std::string& key, const plistDate& value)
{
    if (CheckType(key, "date") != 0)
        storeScalar(key, Type::Date, {}, value.SQLDateTime());
}

void plistDict::SetData(const std::string& key, const std::string& value)
{
    // No type check: data replaces whatever the key held, a child node too.
    storeScalar(key, Type::Data, {}, value);
}

// ---------------------------------------------------------------------------
// Typed values: read-only readers

const plistDict::Entry* plistDict::valueEntry(std::string_view key) const
{
    // Null stands for a missing key, a container and an entry without a value alike, and the
    // readers built on this answer all three with their default.
    const int at = find(key);
    if (at < 0)
        return nullptr;
    const Entry& entry = m_entries[static_cast<std::size_t>(at)];
    return !entry.isContainer() && entry.hasValue ? &entry : nullptr;
}

std::string plistDict::readValue(std::string_view key, const std::string& defaultValue) const
{
    const Entry* entry = valueEntry(key);
    return entry ? entry->value : defaultValue;
}

std::string plistDict::readString(std::string_view key, const std::string& defaultValue) const
{
    const Entry* entry = valueEntry(key);
    return entry ? plistText::decodeEntities(entry->value) : defaultValue;
}

double plistDict::readDouble(std::string_view key, double defaultValue) const
{
    const Entry* entry = valueEntry(key);
    // A date's text begins with the digits of its year, which would otherwise pass for a number.
    if (!entry || entry->type == Type::Date)
        return defaultValue;
    return plistText::leadingNumber(entry->value);
}

int32_t plistDict::readInteger(std::string_view key, int32_t defaultValue) const
{
    return plistText::toInt32(readDouble(key, static_cast<double>(defaultValue)));
}

bool plistDict::readBoolean(std::string_view key, bool defaultValue) const
{
    const int at = find(key);
    if (at < 0)
        return defaultValue;
    const Entry& entry = m_entries[static_cast<std::size_t>(at)];
    // Only the boolean type is accepted, so a string "true" gives the default. Within that type,
    // any text other than "true" in some letter case means false.
    if (entry.type != Type::Boolean)
        return defaultValue;
    return ieq(entry.value, "true");
}

plistDate plistDict::readDate(std::string_view key, const plistDate& defaultValue) const
{
    const Entry* entry = valueEntry(key);
    if (!entry)
        return defaultValue;
    // The stored text may be in the file's form, 2014-06-12T17:00:00Z.
    std::string cleaned;
    cleaned.reserve(entry->value.size());
    // Turns "2014-06-12T17:00:00Z" into "2014-06-12 17:00:00", the form fromSQLDateTime reads;
    // text already in that form passes through unchanged.
    for (char c : entry->value) {
        if (c == 'T' || c == 't')
            cleaned.push_back(' ');
        else if (c != 'Z' && c != 'z')
            cleaned.push_back(c);
    }
    plistDate result;
    if (!plistDate::fromSQLDateTime(cleaned, result))
        return defaultValue;
    result.gmtOffset = 0.0;
    return result;
}

// ---------------------------------------------------------------------------
// Typed values: getters

void plistDict::noteValueRead(const std::string& key)
{
    SetError(false, std::string());
    if (!valueEntry(key))
        SetError(true, "Key " + key + " does not exist");
}

std::string plistDict::GetValue(const std::string& key, const std::string& defaultValue)
{
    // The default must be stored before noteValueRead, which would otherwise report the key as
    // missing.
    if (!Exists(key))
        SetString(key, defaultValue);
    noteValueRead(key);
    return readValue(key);
}

std::string plistDict::GetString(const std::string& key, const std::string& defaultValue)
{
    return plistText::decodeEntities(GetValue(key, defaultValue));
}

std::string plistDict::GetData(const std::string& key, const std::string& defaultValue)
{
    return GetValue(key, defaultValue);
}

// Failures show in the result as well as in the error: a container gives 0 and a date gives -1.
// Strings and other plain values are read by their leading number.
double plistDict::storedNumber(const std::string& key)
{
    if (!TypeOK(key))
        return 0.0;
    if (ieq(GetType(key), "date")) {
        SetError(true, "Type Mismatch: " + key + " is a date");
        return -1.0;
    }
    noteValueRead(key);
    return readDouble(key);
}

int32_t plistDict::GetInteger(const std::string& key, int32_t defaultValue)
{
    if (!Exists(key))
        SetInteger(key, static_cast<double>(defaultValue));
    return plistText::toInt32(storedNumber(key));
}

double plistDict::GetDouble(const std::string& key, double defaultValue)
{
    if (!Exists(key))
        SetDouble(key, defaultValue);
    return storedNumber(key);
}

double plistDict::GetReal(const std::string& key, double defaultValue)
{
    return GetDouble(key, defaultValue);
}

bool plistDict::GetBoolean(const std::string& key, bool defaultValue)
{
    if (!Exists(key))
        SetBoolean(key, defaultValue);
    const int at = find(key);
    if (at < 0)
        return false;
    const Entry& entry = m_entries[static_cast<std::size_t>(at)];
    // A mismatch gives false, not the caller's default.
    if (entry.type != Type::Boolean) {
        SetError(true, "Type Mismatch: " + key + " is a " + std::string(entry.typeName()));
        return false;
    }
    return readBoolean(key);
}

plistDate plistDict::GetDate(const std::string& key, const plistDate& defaultValue)
{
    plistDate now = plistDate::now();
    if (!Exists(key))
        SetDate(key, defaultValue);
    // A container gives the current time, while a plain value that is no readable date gives
    // defaultValue.
    if (!TypeOK(key))
        return now;
    noteValueRead(key);
    return readDate(key, defaultValue);
}

plistDate plistDict::GetDate(const std::string& key)
{
    return GetDate(key, plistDate::now());
}

// ---------------------------------------------------------------------------
// Array building

bool plistDict::CheckArray()
{
    SetError(false, std::string());
    if (m_isArray)
        return true;
    SetError(true, m_name + " is not an array");
    return false;
}

bool plistDict::AddArray(const std::string& key)
{
    return addContainer(key, true);
}

int32_t plistDict::nextElementNumber() const
{
    // After a removal by key the numbering may have a gap; never reuse the
    // key of an element that is still there.
    int32_t n = count();
    // With keys 0 and 2 left after a removal, the count of 2 names a key in use, so the new
    // element becomes 3.
    while (find(plistText::decimal(n)) >= 0)
        ++n;
    return n;
}

// Adds an element at the end and returns it for filling, or null with the error set when this node
// is no array. The pointer must be used before the next element is added, as the vector may then
// move its entries.
plistDict::Entry* plistDict::appendElement(Type type, std::string_view typeName)
{
    if (!CheckArray())
        return nullptr;
    indexOf = nextElementNumber();
    const std::string key = plistText::decimal(indexOf);
    // No lookup is needed, because nextElementNumber has just found this key free.
    Entry& entry = insert(key, plistText::ihash(key));
    setEntryType(entry, type, typeName);
    if (entry.isContainer())
        entry.child = makeChild(key, type == Type::Array);
    return &entry;
}

void plistDict::appendScalar(Type type, std::string_view typeName, std::string_view text)
{
    if (Entry* entry = appendElement(type, typeName)) {
        entry->value.assign(text);
        entry->hasValue = true;
    }
}

void plistDict::AppendString(const std::string& value)
{
    appendScalar(Type::String, {}, value);
}

void plistDict::AppendData(const std::string& value)
{
    appendScalar(Type::Data, {}, value);
}

void plistDict::AppendInteger(int32_t value)
{
    appendScalar(Type::Integer, {}, plistText::decimal(value));
}

void plistDict::AppendDouble(double value)
{
    appendScalar(Type::Real, {}, plistText::formatGeneral(value));
}

void plistDict::AppendBoolean(bool value)
{
    appendScalar(Type::Boolean, {}, value ? "true" : "false");
}

// Writes the file's form, such as "2014-06-12T17:00:00Z", where SetDate keeps the SQL form;
// readDate takes both.
void plistDict::AppendDate(const plistDate& value)
{
    std::string text = plistText::decimal(value.year);
    text += '-';
    text += MakeTwo(value.month);
    text += '-';
    text += MakeTwo(value.day);
    text += 'T';
    text += MakeTwo(value.hour);
    text += ':';
    text += MakeTwo(value.minute);
    text += ':';
    text += MakeTwo(value.second);
    text += 'Z';
    appendScalar(Type::Date, {}, text);
}

// The new element already has its empty child, which index(indexOf) returns for filling.
void plistDict::AppendDict()
{
    appendElement(Type::Dict, {});
}

void plistDict::AppendArray()
{
    appendElement(Type::Array, {});
}

// ---------------------------------------------------------------------------
// Search markers

bool plistDict::HasSearchEntry(const std::string& key) const
{
    const int at = find(key);
    // A negative marker counts as no search entry, just like a missing key; the setters put it at
    // 0 whenever they store a value.
    return at >= 0 && m_entries[static_cast<std::size_t>(at)].searched >= 0;
}
