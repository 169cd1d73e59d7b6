// Keeping the state of a colour, a window, lists of texts and standard
// controls in a node, and putting it back.

#include "plist/plistControls.h"
#include "plist/plistDict.h"
#include "plist/plistText.h"

#include <algorithm>

using plistText::ieq;

namespace {

// Each component is clamped to 0 to 255 and written as two upper-case digits, high digit first, so
// the text has six characters: red 300, green 128, blue 0 gives "FF8000".
std::string colorText(const plistColor& color)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int32_t component : {color.red, color.green, color.blue}) {
        const int32_t v = std::clamp(component, 0, 255);
        text.push_back(digits[v / 16]);
        text.push_back(digits[v % 16]);
    }
    return text;
}

// The hexadecimal number at the start of a text of up to two characters.
int32_t hexPair(std::string_view pair)
{
    int32_t value = 0;
    // Reading stops at the first character that is no hexadecimal digit and keeps what came
    // before: "4G" gives 4, and an empty text gives 0.
    for (char c : pair) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

// Takes red from the first two characters, green from the next two and blue from the last two, so
// "FF8000" gives 255, 128, 0. Text of another length is still read: "F" gives red 15, green 0 and
// blue 15.
plistColor parseColor(std::string_view text)
{
    plistColor color;
    color.red = hexPair(text.substr(0, 2));
    color.green = hexPair(text.substr(std::min<std::size_t>(2, text.size()), 2));
    color.blue = hexPair(text.size() >= 2 ? text.substr(text.size() - 2) : text);
    return color;
}

std::string controlKey(const std::string& name, int32_t index)
{
    return name + "." + plistText::decimal(index);
}

} // namespace

// The child node under the key, made when the key is missing. A key holding
// a plain value gives null and the type mismatch.
std::shared_ptr<plistDict> plistDict::containerChild(const std::string& key)
{
    const int at = find(key);
    // Checked before child() is called, since that would answer a plain value with a node outside
    // the tree, and whatever a caller stored there would be lost.
    if (at >= 0 && !m_entries[static_cast<std::size_t>(at)].isContainer()) {
        SetError(true, "Type Mismatch: " + key + " is a " + std::string(m_entries[static_cast<std::size_t>(at)].typeName()));
        return nullptr;
    }
    return child(key);
}

// ---------------------------------------------------------------------------
// Colours

void plistDict::SetColor(const std::string& key, const plistColor& color)
{
    // CheckType gives 0 only when the key holds another type; a missing key and an existing string
    // both pass. A refused colour leaves the old value in place, with the error set.
    if (CheckType(key, "string") != 0)
        storeScalar(key, Type::String, {}, colorText(color));
}

plistColor plistDict::GetColor(const std::string& key)
{
    return GetColor(key, plistColor{});
}

plistColor plistDict::GetColor(const std::string& key, const plistColor& defaultValue)
{
    // The default is stored and then read back from its text, so it comes back clamped: a default
    // red of 300 returns as 255.
    if (!Exists(key))
        SetColor(key, defaultValue);
    const std::string type = GetType(key);
    // Any string passes, as colours have no type of their own. With another type the result is
    // black, not the default.
    if (!ieq(type, "string")) {
        SetError(true, "Type Mismatch: " + key + " is a " + type);
        return plistColor{};
    }
    return parseColor(GetValue(key));
}

void plistDict::AppendColor(const plistColor& color)
{
    appendScalar(Type::String, {}, colorText(color));
}

// ---------------------------------------------------------------------------
// Windows

void plistDict::storeWindowValues(plistDict& node, const plistWindow& window)
{
    node.SetString("windowName", window.title());
    if (!node.Exists("WindowPos"))
        node.AddChild("WindowPos");
    std::shared_ptr<plistDict> pos = node.containerChild("WindowPos");
    if (!pos)
        return;
    pos->SetInteger("left", window.left());
    pos->SetInteger("top", window.top());
    pos->SetInteger("width", window.width());
    pos->SetInteger("height", window.height());
}

void plistDict::SetWindow(const std::string& key, const plistWindow& window)
{
    if (!Exists(key))
        AddChild(key);
    std::shared_ptr<plistDict> node = containerChild(key);
    if (!node)
        return;
    // The key exists by now, as containerChild returned a node, so find cannot give -1 here. A
    // marker of 0 makes HasSearchEntry true for the key.
    m_entries[static_cast<std::size_t>(find(key))].searched = 0;
    storeWindowValues(*node, window);
}

void plistDict::GetWindow(const std::string& key, plistWindow& window)
{
    if (!Exists(key))
        SetWindow(key, window);
    std::shared_ptr<plistDict> node = containerChild(key);
    if (!node)
        return;
    // Both nodes are fetched before the window is touched, so a mismatch in either leaves it
    // unchanged.
    std::shared_ptr<plistDict> pos = node->containerChild("WindowPos");
    if (!pos)
        return;
    window.setTitle(node->GetString("windowName"));
    window.setLeft(pos->GetInteger("left"));
    window.setTop(pos->GetInteger("top"));
    window.setWidth(pos->GetInteger("width"));
    window.setHeight(pos->GetInteger("height"));
}

void plistDict::AppendWindow(const plistWindow& window)
{
    if (Entry* entry = appendElement(Type::Dict, {}))
        storeWindowValues(*entry->child, window);
}

// ---------------------------------------------------------------------------
// List boxes and pop-up menus

// A list control is kept as a dict under its key: its text as "default" and
// its rows or items in the array "elements".
std::shared_ptr<plistDict> plistDict::newListControl(const std::string& key, const std::string& defaultText)
{
    // The old entry goes first, since AddChild refuses a key that exists and the rows of an
    // earlier list would otherwise stay in front of the new ones.
    if (Exists(key))
        Remove(key);
    AddChild(key);
    std::shared_ptr<plistDict> node = child(key);
    node->SetString("default", defaultText);
    if (!node->AddArray("elements"))
        return nullptr;
    return node->child("elements");
}

// Gives the array of rows and, through defaultText, the stored selection text. Null means that the
// key or its "elements" holds a plain value; missing nodes are made on the way, which reads as an
// empty list.
std::shared_ptr<plistDict> plistDict::storedListControl(const std::string& key, std::string& defaultText)
{
    std::shared_ptr<plistDict> node = containerChild(key);
    if (!node)
        return nullptr;
    defaultText = node->GetString("default");
    return node->containerChild("elements");
}

void plistDict::storeListbox(const plistListBox& listBox)
{
    const std::string key = controlKey(listBox.name(), listBox.controlIndex());
    std::shared_ptr<plistDict> elements = newListControl(key, listBox.text());
    if (!elements)
        return;
    const int32_t rows = listBox.rowCount();
    const int32_t columns = listBox.columnCount();
    for (int32_t r = 0; r < rows; ++r) {
        // With fewer than two columns each row is one string, otherwise an array of strings: two
        // rows of two cells become [[a, b], [c, d]], three rows of one cell [a, b, c].
        if (columns < 2) {
            elements->AppendString(listBox.cell(r, 0));
            continue;
        }
        Entry* row = elements->appendElement(Type::Array, {});
        if (!row)
            continue;
        // The cells go into the row's own child, not into elements, so the pointer to the row's
        // entry stays valid through this loop.
        for (int32_t c = 0; c < columns; ++c)
            row->child->AppendString(listBox.cell(r, c));
    }
}

void plistDict::storePopup(const plistPopupMenu& menu)
{
    const std::string key = controlKey(menu.name(), menu.controlIndex());
    std::shared_ptr<plistDict> elements = newListControl(key, menu.text());
    if (!elements)
        return;
    const int32_t items = menu.itemCount();
    for (int32_t i = 0; i < items; ++i)
        elements->AppendString(menu.itemText(i));
}

void plistDict::SetListbox(const plistListBox& listBox)
{
    storeListbox(listBox);
}

void plistDict::GetListbox(plistListBox& listBox, bool select)
{
    const std::string key = controlKey(listBox.name(), listBox.controlIndex());
    if (!Exists(key))
        SetListbox(listBox);
    std::string defaultText;
    std::shared_ptr<plistDict> elements = storedListControl(key, defaultText);
    if (!elements)
        return;
    const int32_t columns = listBox.columnCount();
    const int32_t rows = elements->count();
    for (int32_t r = 0; r < rows; ++r) {
        const std::string rowKey = plistText::decimal(r);
        if (columns < 2) {
            const std::string text = elements->GetString(rowKey);
            listBox.addRow(text);
            // Compared without regard to letter case. When several rows match, each is selected in
            // turn and the last one is the final choice.
            if (select && ieq(text, defaultText))
                listBox.setSelectedRow(r);
            continue;
        }
        listBox.addRow(std::string());
        std::shared_ptr<plistDict> row = elements->index(r);
        if (!row) {
            // A row stored as one text fills the first column.
            if (elements->Exists(rowKey))
                listBox.setCell(r, 0, elements->GetString(rowKey));
            continue;
        }
        const int32_t cells = row->count();
        // Cells beyond the control's columns are dropped, and a short row sets only the cells it
        // has: 3 stored cells in 2 columns fill cells 0 and 1.
        for (int32_t c = 0; c < cells && c < columns; ++c)
            listBox.setCell(r, c, row->GetString(plistText::decimal(c)));
    }
}

void plistDict::AppendListbox(const plistListBox& listBox)
{
    if (CheckArray())
        storeListbox(listBox);
}

void plistDict::SetPopup(const plistPopupMenu& menu)
{
    storePopup(menu);
}

void plistDict::GetPopup(plistPopupMenu& menu, bool select)
{
    const std::string key = controlKey(menu.name(), menu.controlIndex());
    if (!Exists(key))
        SetPopup(menu);
    std::string defaultText;
    std::shared_ptr<plistDict> elements = storedListControl(key, defaultText);
    if (!elements)
        return;
    const int32_t items = elements->count();
    for (int32_t i = 0; i < items; ++i) {
        const std::string text = elements->GetString(plistText::decimal(i));
        menu.addItem(text);
        if (select && ieq(text, defaultText))
            menu.setSelectedItem(i);
    }
}

void plistDict::AppendPopup(const plistPopupMenu& menu)
{
    if (CheckArray())
        storePopup(menu);
}

// ---------------------------------------------------------------------------
// Lists of texts

void plistDict::appendItems(plistDict& array, const std::vector<std::string>& items, int32_t first, int32_t last)
{
    // An empty list gives -1 here, and the loop below then does not run. Of 5 items, first 3 and
    // last 10 append items 3 and 4; a first of 9 or below 0 starts at 0, and a negative last
    // appends nothing.
    const int32_t lastIndex = static_cast<int32_t>(items.size()) - 1;
    if (first > lastIndex || first < 0)
        first = 0;
    if (last > lastIndex)
        last = lastIndex;
    for (int32_t i = first; i <= last; ++i)
        array.AppendString(items[static_cast<std::size_t>(i)]);
}

void plistDict::SetList(const std::string& key, const std::vector<std::string>& items, int32_t first, int32_t last)
{
    if (Exists(key))
        Remove(key);
    if (!AddArray(key))
        return;
    appendItems(*child(key), items, first, last);
}

void plistDict::GetList(const std::string& key, std::vector<std::string>& items, int32_t base)
{
    std::vector<std::string> list;
    // Any base other than 0 puts one empty text in front, so the first stored element lands at
    // position 1; the size of base does not matter.
    if (base != 0)
        list.emplace_back();
    // child() does not return null: a key with a plain value gives an empty node outside the tree,
    // and a missing key is added as an empty dict. Both read as a list without elements.
    std::shared_ptr<plistDict> node = child(key);
    const int32_t n = node->count();
    for (int32_t i = 0; i < n; ++i) {
        const std::string elementKey = plistText::decimal(i);
        // Reading ends at the first key that is no element number in order.
        if (!node->Exists(elementKey))
            break;
        list.push_back(node->GetString(elementKey));
    }
    items = std::move(list);
}

void plistDict::AppendList(const std::vector<std::string>& items, int32_t first, int32_t last)
{
    if (Entry* entry = appendElement(Type::Array, {}))
        appendItems(*entry->child, items, first, last);
}

// ---------------------------------------------------------------------------
// Simple controls

void plistDict::SetEditField(const plistTextControl& field)
{
    SetString(field.name(), field.text());
}

void plistDict::GetEditField(plistTextControl& field)
{
    field.setText(GetString(field.name(), field.text()));
}

void plistDict::SetTextField(const plistTextControl& field)
{
    SetString(field.name(), field.text());
}

void plistDict::GetTextField(plistTextControl& field)
{
    field.setText(GetString(field.name(), field.text()));
}

void plistDict::SetStaticText(const plistTextControl& label)
{
    SetString(label.name(), label.text());
}

void plistDict::GetStaticText(plistTextControl& label)
{
    label.setText(GetString(label.name(), label.text()));
}

void plistDict::SetCheckbox(const plistToggleControl& box)
{
    SetBoolean(box.name(), box.value());
}

void plistDict::GetCheckbox(plistToggleControl& box)
{
    // The box's own value is the default, so a missing key leaves it as it is. A stored value that
    // is no boolean turns the box off, as GetBoolean then returns false.
    box.setValue(GetBoolean(box.name(), box.value()));
}

void plistDict::SetRadio(const plistToggleControl& button)
{
    SetBoolean(button.name(), button.value());
}

void plistDict::GetRadio(plistToggleControl& button)
{
    button.setValue(GetBoolean(button.name(), button.value()));
}
