// Tree editing: removing, moving, copying and renaming entries, and the
// path of a node.

#include "plist/plistDict.h"

#include "plist/plistText.h"

#include <algorithm>
#include <vector>

using plistText::ieq;

// ---------------------------------------------------------------------------
// Remove

void plistDict::Remove(int32_t element)
{
    if (!CheckArray())
        return;
    // Elements are stored under their number as a decimal key. The reader numbers them by line, so
    // a line without a value leaves a gap, and a number within the count may still have no entry.
    const int at = element < 0 ? -1 : find(plistText::decimal(element));
    if (element < 0 || element > count() - 1 || at < 0) {
        SetError(true, "Subscript out of range");
        return;
    }
    m_entries.erase(m_entries.begin() + at);
    // Every later element moves down by one number; its node keeps its key as
    // its name.
    for (Entry& entry : m_entries) {
        // Keys that are no number stay as they are. Removing 1 from 0, 1, 2, 3 skips 0 and turns 2
        // into 1 and 3 into 2.
        int32_t n = 0;
        if (!plistText::parseElementNumber(entry.key, n) || n <= element)
            continue;
        entry.key = plistText::decimal(n - 1);
        entry.hash = plistText::ihash(entry.key);
        // Containers that share one element number hang in a chain, and each of them takes the new
        // name.
        for (plistDict* c = entry.child.get(); c; c = c->m_nextSameKey.get())
            c->m_name = entry.key;
    }
    // The erase moved positions and the loop changed keys, so the index is rebuilt once both are
    // done.
    rebuildIndex();
}

void plistDict::Remove(const std::string& key)
{
    const int at = find(key);
    if (at >= 0)
        removeAt(static_cast<std::size_t>(at));
}

// ---------------------------------------------------------------------------
// Paths

std::string plistDict::AbsolutePath()
{
    // Names are gathered from the node upwards and written in reverse. Node c in b under root
    // gives :root:b:c; without an ancestor of that name the topmost node's own name comes first.
    std::vector<const std::string*> names;
    names.push_back(&m_name);
    bool reachedRoot = false;
    for (auto node = m_parent.lock(); node; node = node->m_parent.lock()) {
        if (ieq(node->m_name, "root")) {
            reachedRoot = true;
            break;
        }
        names.push_back(&node->m_name);
    }
    std::string path = reachedRoot ? ":root" : "";
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        path += ':';
        path += **it;
    }
    return path;
}

// ---------------------------------------------------------------------------
// Move, Copy, Rename

bool plistDict::isWithin(const plistDict* ancestor) const
{
    if (!ancestor)
        return false;
    // A node counts as within itself, so Move also refuses a container as its own destination.
    if (this == ancestor)
        return true;
    for (auto node = m_parent.lock(); node; node = node->m_parent.lock()) {
        if (node.get() == ancestor)
            return true;
    }
    return false;
}

bool plistDict::copyScalar(const Entry& entry, plistDict& destination, const std::string& targetKey)
{
    std::string text = entry.hasValue ? entry.value : std::string();
    Type type = entry.type;
    const std::string typeName(entry.typeName());
    switch (type) {
    case Type::String:
    case Type::Data:
        // Texts travel as the text getter reads them: entities decoded.
        text = plistText::decodeEntities(text);
        break;
    case Type::Boolean:
        text = ieq(text, "true") ? "true" : "false";
        break;
    default:
        // Numbers and dates keep their text, so no precision is lost.
        break;
    }
    if (destination.m_isArray) {
        destination.appendScalar(type, typeName, text);
        return true;
    }
    if (type == Type::Data) {
        // Data replaces a plain value of any type, but never a child node.
        destination.SetError(false, std::string());
        const int at = destination.find(targetKey);
        if (at >= 0 && destination.m_entries[static_cast<std::size_t>(at)].isContainer()) {
            destination.SetError(true, "Type Mismatch: " + targetKey + " is a "
                    + std::string(destination.m_entries[static_cast<std::size_t>(at)].typeName()));
            return false;
        }
    } else if (destination.CheckType(targetKey, typeName) == 0) {
        return false;
    }
    destination.storeScalar(targetKey, type, typeName, text);
    return true;
}

// Gives the node that the entries of the copied container go into, or null with ok cleared when
// the destination refuses. It never sets ok to true, so an earlier failure lasts through later
// calls.
std::shared_ptr<plistDict> plistDict::copyContainer(const Entry& entry, plistDict& destination,
    const std::string& targetKey, const plistDict* sourceTop, bool& ok)
{
    const bool array = entry.type == Type::Array;
    if (destination.m_isArray) {
        Entry* added = destination.appendElement(entry.type, {});
        if (!added) {
            ok = false;
            return nullptr;
        }
        return added->child;
    }
    const int at = destination.find(targetKey);
    if (at < 0) {
        if (array)
            destination.AddArray(targetKey);
        else
            destination.AddChild(targetKey);
        // The new child is taken from the end of the list, so AddArray and AddChild must append
        // their entry.
        return destination.m_entries.back().child;
    }
    // The error is set even when the copy then merges into the existing container, so Move can
    // succeed and still leave this message.
    destination.SetError(true, (array ? "Array exists: " : "Child exists: ") + targetKey + " already exists");
    const Entry& existing = destination.m_entries[static_cast<std::size_t>(at)];
    if (!existing.isContainer() || !existing.child) {
        // A plain value is not replaced by a container.
        ok = false;
        return nullptr;
    }
    // A merge can come upon the source itself: copying a, held by p, over p meets a again when a
    // has a container under its own key a. The list being read could then change under the loop in
    // copyEntry.
    if (existing.child->isWithin(sourceTop)) {
        // The source is never merged into itself.
        destination.SetError(true, "Destination is inside " + targetKey);
        ok = false;
        return nullptr;
    }
    // The copy goes into the existing container, key by key.
    return existing.child;
}

// Walks the source with a stack of its own instead of recursion. A refused entry clears ok and the
// rest is still copied, so false can mean a partial copy.
bool plistDict::copyEntry(const Entry& entry, const std::shared_ptr<plistDict>& destination,
    const std::string& targetKey, const plistDict* sourceTop)
{
    if (!entry.isContainer())
        return copyScalar(entry, *destination, targetKey);

    bool ok = true;
    std::shared_ptr<plistDict> top = copyContainer(entry, *destination, targetKey, sourceTop, ok);
    if (!top || !entry.child)
        return ok && top;

    struct Frame {
        const plistDict* source;
        std::shared_ptr<plistDict> target;
        std::size_t next;
    };
    std::vector<Frame> stack;
    stack.push_back({entry.child.get(), top, 0});
    while (!stack.empty()) {
        // The frame is reached by index, and its target copied, because push_back may move the
        // frames.
        const std::size_t i = stack.size() - 1;
        if (stack[i].next >= stack[i].source->m_entries.size()) {
            stack.pop_back();
            continue;
        }
        const Entry& e = stack[i].source->m_entries[stack[i].next++];
        std::shared_ptr<plistDict> target = stack[i].target;
        if (e.isContainer()) {
            std::shared_ptr<plistDict> made = copyContainer(e, *target, e.key, sourceTop, ok);
            if (made && e.child && !e.child->m_entries.empty())
                stack.push_back({e.child.get(), std::move(made), 0});
        } else if (!copyScalar(e, *target, e.key)) {
            ok = false;
        }
    }
    return ok;
}

void plistDict::Move(const std::string& key, const std::shared_ptr<plistDict>& destination, bool removeSource,
    const std::string& newName)
{
    SetError(false, std::string());
    if (!destination) {
        SetError(true, "Destination is nil");
        return;
    }
    const int at = find(key);
    if (at < 0) {
        SetError(true, "Source does not exist.");
        return;
    }
    const std::string target = newName.empty() ? key : newName;
    // In an array the move goes on: moving element 0 into its own array appends a copy and then
    // removes the first one.
    if (destination.get() == this && !m_isArray && ieq(target, key))
        return; // onto its own key: nothing to do

    // A snapshot of the entry: copying into this node may move its entries.
    Entry source;
    {
        const Entry& e = m_entries[static_cast<std::size_t>(at)];
        source.key = e.key;
        source.value = e.value;
        source.hasValue = e.hasValue;
        source.type = e.type;
        source.child = e.child;
        if (e.otherType)
            source.otherType = std::make_unique<std::string>(*e.otherType);
    }
    if (source.child && destination->isWithin(source.child.get())) {
        SetError(true, "Destination is inside " + key);
        return;
    }

    const bool copied = copyEntry(source, destination, target, source.child.get());
    // The source goes only after a full copy; what a failed copy already stored stays in the
    // destination.
    if (!copied || !removeSource)
        return;
    int32_t element = 0;
    // Elements go through the numbered Remove, which renumbers those behind them. The key is used,
    // not the position found before, as the copy may have moved entries.
    if (m_isArray && plistText::parseElementNumber(source.key, element)) {
        const std::shared_ptr<plistErrorState> errors = m_errors;
        const bool hadError = errors && errors->error;
        const std::string message = errors ? errors->errorMessage : std::string();
        Remove(element);
        // The removal's own check must not hide an error of the copy.
        if (errors && hadError && !errors->error) {
            errors->error = true;
            errors->errorMessage = message;
        }
    } else {
        Remove(source.key);
    }
}

void plistDict::Move(const std::string& key, const std::shared_ptr<plistDict>& destination)
{
    Move(key, destination, true, std::string());
}

void plistDict::Copy(const std::string& key, const std::shared_ptr<plistDict>& destination)
{
    Move(key, destination, false, std::string());
}

// Renaming copies to the new key and removes the old one, so a container becomes a new node and
// pointers to the former node do not follow.
void plistDict::Rename(const std::string& key, const std::string& newKey)
{
    SetError(false, std::string());
    // Move would replace a plain value or merge into a container under newKey, so an existing key
    // is refused first.
    if (Exists(newKey)) {
        SetError(true, "Key " + newKey + " already exists.");
        return;
    }
    // A node not owned by a shared_ptr yields null here, which Move reports as a missing
    // destination.
    Move(key, weak_from_this().lock(), true, newKey);
}
