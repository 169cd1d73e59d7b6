// Storing and restoring colours, windows, lists and standard controls,
// through fakes of the control interfaces.

#include "PlistTestSupport.h"

#include "plist/plistControls.h"

#include <gtest/gtest.h>

using plisttest::describe;
using plisttest::readBody;

namespace {

// Keeps the window's state in plain fields, so a test can fill in what SetWindow reads and check
// what GetWindow wrote. A fresh one has an empty title and zero geometry.
struct FakeWindow : plistWindow {
    std::string t;
    int32_t l = 0, tp = 0, w = 0, h = 0;
    std::string title() const override { return t; }
    void setTitle(const std::string& v) override { t = v; }
    int32_t left() const override { return l; }
    void setLeft(int32_t v) override { l = v; }
    int32_t top() const override { return tp; }
    void setTop(int32_t v) override { tp = v; }
    int32_t width() const override { return w; }
    void setWidth(int32_t v) override { w = v; }
    int32_t height() const override { return h; }
    void setHeight(int32_t v) override { h = v; }
};

// Its name and index together give the key "resultsList.2", so two boxes left at these defaults
// share one stored entry. Rows and cells are reached with at(), so a wrong index throws instead of
// reading past the end.
struct FakeListBox : plistListBox {
    std::string n = "resultsList";
    int32_t idx = 2;
    int32_t columns = 1;
    std::vector<std::vector<std::string>> rows;
    int32_t selected = -1;
    std::string name() const override { return n; }
    int32_t controlIndex() const override { return idx; }
    int32_t rowCount() const override { return static_cast<int32_t>(rows.size()); }
    int32_t columnCount() const override { return columns; }
    std::string cell(int32_t r, int32_t c) const override { return rows.at(r).at(c); }
    std::string text() const override { return selected >= 0 ? rows.at(selected).at(0) : std::string(); }
    void addRow(const std::string& t) override
    {
        // The row gets its full width at once, because setCell can only fill cells that exist. At
        // least one cell is made, which keeps the write to cell 0 valid even when columns is 0.
        rows.emplace_back(std::max(columns, 1));
        rows.back()[0] = t;
    }
    void setCell(int32_t r, int32_t c, const std::string& t) override { rows.at(r).at(c) = t; }
    void setSelectedRow(int32_t r) override { selected = r; }
};

// The fixed name and index give every menu the key "langMenu.0".
struct FakePopup : plistPopupMenu {
    std::vector<std::string> items;
    int32_t selected = -1;
    std::string name() const override { return "langMenu"; }
    int32_t controlIndex() const override { return 0; }
    int32_t itemCount() const override { return static_cast<int32_t>(items.size()); }
    std::string itemText(int32_t i) const override { return items.at(i); }
    std::string text() const override { return selected >= 0 ? items.at(selected) : std::string(); }
    void addItem(const std::string& t) override { items.push_back(t); }
    void setSelectedItem(int32_t i) override { selected = i; }
};

// One fake stands in for edit fields, text fields and static texts, so a value stored through one
// kind can be read through another.
struct FakeText : plistTextControl {
    std::string n, t;
    std::string name() const override { return n; }
    std::string text() const override { return t; }
    void setText(const std::string& v) override { t = v; }
};

struct FakeToggle : plistToggleControl {
    std::string n;
    bool v = false;
    std::string name() const override { return n; }
    bool value() const override { return v; }
    void setValue(bool on) override { v = on; }
};

// Gives each test an empty root: the body closes the dict at once. `errors` must stay declared
// before `root`, since members are initialised in that order and `root` is built with it. Tests
// read the latest message through this shared object.
struct plistControlState : ::testing::Test {
    std::shared_ptr<plistErrorState> errors = std::make_shared<plistErrorState>();
    std::shared_ptr<plistDict> root = readBody("</dict>\n", errors);
};

TEST_F(plistControlState, Colours)
{
    // Colours are stored as six upper-case hex digits, red first: 18, 52, 86 are 0x12, 0x34, 0x56,
    // hence "123456".
    root->SetColor("c", plistColor{18, 52, 86});
    EXPECT_EQ(root->GetValue("c"), "123456");
    EXPECT_EQ(root->GetColor("c"), (plistColor{18, 52, 86}));
    // Reading a missing key returns the given default and also stores it; without a default that
    // is black, "000000".
    EXPECT_EQ(root->GetColor("d", plistColor{1, 2, 3}), (plistColor{1, 2, 3}));
    EXPECT_EQ(root->GetValue("d"), "010203");
    EXPECT_EQ(root->GetColor("e"), plistColor{});
    EXPECT_EQ(root->GetValue("e"), "000000");
    root->SetColor("red", plistColor{255, 0, 0});
    EXPECT_EQ(root->GetValue("red"), "FF0000");

    root->SetInteger("i", 5);
    // A key of another type yields the default colour and an error.
    EXPECT_EQ(root->GetColor("i"), plistColor{});
    EXPECT_EQ(errors->errorMessage, "Type Mismatch: i is a integer");

    root->AddArray("list");
    root->child("list")->AppendColor(plistColor{0, 128, 255});
    EXPECT_EQ(root->child("list")->GetValue("0"), "0080FF");
    // The append calls need an array; on the root dict this one reports the name that readBody
    // gave the node.
    root->AppendColor(plistColor{});
    EXPECT_EQ(errors->errorMessage, "root is not an array");
}

TEST_F(plistControlState, Windows)
{
    FakeWindow a;
    a.t = "Main";
    a.l = 10;
    a.tp = 20;
    a.w = 800;
    a.h = 600;
    root->SetWindow("win", a);
    EXPECT_EQ(describe(*root),
        "win:dict{windowName:string=Main WindowPos:dict{left:integer=10 top:integer=20 width:integer=800 "
        "height:integer=600}}");
    FakeWindow b;
    root->GetWindow("win", b);
    EXPECT_EQ(b.t, "Main");
    EXPECT_EQ(b.l, 10);
    EXPECT_EQ(b.tp, 20);
    EXPECT_EQ(b.w, 800);
    EXPECT_EQ(b.h, 600);

    FakeWindow c;
    c.t = "Own";
    c.w = 5;
    // With no such key, GetWindow stores the window's own state and leaves the window unchanged.
    root->GetWindow("fresh", c);
    EXPECT_EQ(c.t, "Own");
    EXPECT_EQ(c.w, 5);
    EXPECT_EQ(root->child("fresh")->child("WindowPos")->GetInteger("width"), 5);

    // Here the key exists but its dict is empty, so the window is overwritten with an empty title
    // and zeros. Starting from a copy of `a` shows that the old values really go.
    root->child("bare");
    FakeWindow d = a;
    root->GetWindow("bare", d);
    EXPECT_EQ(d.t, "");
    EXPECT_EQ(d.l, 0);
    EXPECT_EQ(d.h, 0);

    // A key holding a plain value leaves the window as it was.
    root->SetString("plain", "x");
    FakeWindow e = a;
    root->GetWindow("plain", e);
    EXPECT_EQ(errors->errorMessage, "Type Mismatch: plain is a string");
    EXPECT_EQ(e.t, "Main");
    EXPECT_EQ(e.w, 800);

    root->AddArray("all");
    root->child("all")->AppendWindow(a);
    EXPECT_EQ(root->child("all")->index(0)->child("WindowPos")->GetInteger("height"), 600);
}

TEST_F(plistControlState, ListBoxOneColumn)
{
    FakeListBox box;
    box.rows = {{"a"}, {"b"}, {"c"}};
    box.selected = 1;
    root->SetListbox(box);
    EXPECT_EQ(describe(*root),
        "resultsList.2:dict{default:string=b elements:array{0:string=a 1:string=b 2:string=c}}");

    FakeListBox restored;
    // The box finds the entry by its matching name and index. True also restores the selection,
    // row 1 with the stored default "b"; false leaves it at -1.
    root->GetListbox(restored, true);
    EXPECT_EQ(restored.rows, (std::vector<std::vector<std::string>>{{"a"}, {"b"}, {"c"}}));
    EXPECT_EQ(restored.selected, 1);
    FakeListBox unselected;
    root->GetListbox(unselected, false);
    EXPECT_EQ(unselected.selected, -1);

    // A second store replaces the first whole.
    box.rows = {{"z"}};
    box.selected = 0;
    root->SetListbox(box);
    EXPECT_EQ(describe(*root), "resultsList.2:dict{default:string=z elements:array{0:string=z}}");
}

TEST_F(plistControlState, ListBoxMissingKeyStoresCurrentRowsThenAddsThem)
{
    FakeListBox box;
    box.rows = {{"a"}, {"b"}};
    // The two rows are stored first and then added from the store. GetListbox doesn't clear the
    // box, so they appear twice; a caller wanting only the stored rows must start with an empty
    // box.
    root->GetListbox(box, false);
    EXPECT_EQ(box.rows, (std::vector<std::vector<std::string>>{{"a"}, {"b"}, {"a"}, {"b"}}));
}

TEST_F(plistControlState, ListBoxColumns)
{
    FakeListBox box;
    box.columns = 3;
    box.rows = {{"a1", "a2", "a3"}, {"b1", "b2", "b3"}};
    // With several columns each row becomes an array of its own instead of a plain string.
    root->SetListbox(box);
    EXPECT_EQ(describe(*root->child("resultsList.2")->child("elements")),
        "0:array{0:string=a1 1:string=a2 2:string=a3} 1:array{0:string=b1 1:string=b2 2:string=b3}");
    FakeListBox narrow;
    narrow.columns = 2;
    // A box with two columns takes the first two cells of each row and drops the third.
    root->GetListbox(narrow, true);
    EXPECT_EQ(narrow.rows, (std::vector<std::vector<std::string>>{{"a1", "a2"}, {"b1", "b2"}}));

    FakeListBox single;
    // A one-column box expects strings but finds arrays: it still gets one row per element, with
    // empty text. The message left at the end is the one for the second row, key 1.
    root->GetListbox(single, false);
    EXPECT_EQ(single.rows, (std::vector<std::vector<std::string>>{{""}, {""}}));
    EXPECT_EQ(errors->errorMessage, "Key 1 does not exist");
}

TEST_F(plistControlState, PopupMenus)
{
    FakePopup menu;
    menu.items = {"en", "de", "fr"};
    menu.selected = 2;
    root->SetPopup(menu);
    FakePopup restored;
    root->GetPopup(restored, true);
    EXPECT_EQ(restored.items, menu.items);
    EXPECT_EQ(restored.selected, 2);

    root->AddArray("menus");
    root->child("menus")->AppendPopup(menu);
    // The appended menu is found in the array under its control key, not just by position.
    EXPECT_TRUE(root->child("menus")->Exists("langMenu.0"));
}

TEST_F(plistControlState, ListsOfTexts)
{
    const std::vector<std::string> items = {"a", "b", "c", "d"};
    std::vector<std::string> out;
    // Both bounds are inclusive: 1 to 2 stores "b" and "c".
    root->SetList("l", items, 1, 2);
    root->GetList("l", out, 0);
    EXPECT_EQ(out, (std::vector<std::string>{"b", "c"}));
    // The last argument is the index where the first item lands, so 1 leaves an empty slot at 0.
    // Each call replaces what `out` held.
    root->GetList("l", out, 1);
    EXPECT_EQ(out, (std::vector<std::string>{"", "b", "c"}));
    // Bounds beyond the four items store the whole list, whereas a last index below the first, as
    // in 2 to 1, stores an empty one.
    root->SetList("l", items, 5, 9);
    root->GetList("l", out, 0);
    EXPECT_EQ(out, items);
    root->SetList("l", items, 2, 1);
    root->GetList("l", out, 0);
    EXPECT_TRUE(out.empty());

    // Reading a missing list gives no items and leaves a dict under that key.
    root->GetList("missing", out, 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(root->GetType("missing"), "dict");

    // A dict with named keys isn't a list: the result is empty, and its one entry survives the
    // read.
    root->child("named")->SetString("x", "1");
    root->GetList("named", out, 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(root->child("named")->count(), 1);

    root->AddArray("lists");
    root->child("lists")->AppendList(items, 0, 1);
    EXPECT_EQ(describe(*root->child("lists")), "0:array{0:string=a 1:string=b}");
}

TEST_F(plistControlState, SimpleControls)
{
    FakeText field;
    field.n = "nameField";
    field.t = "typed";
    // The key is missing, so the field keeps its text and that text is stored.
    root->GetEditField(field);
    EXPECT_EQ(field.t, "typed");
    EXPECT_EQ(root->GetValue("nameField"), "typed");
    field.t = "changed";
    root->SetTextField(field);
    field.t = "";
    // The key is the control's name alone, so the static text reads what the text field stored;
    // clearing the text first proves it.
    root->GetStaticText(field);
    EXPECT_EQ(field.t, "changed");

    FakeToggle box;
    box.n = "nameField";
    box.v = true;
    // The key now holds the string "changed". Unlike a window, which keeps its state on a type
    // mismatch, the checkbox is switched off.
    root->GetCheckbox(box);
    EXPECT_FALSE(box.v);
    EXPECT_EQ(errors->errorMessage, "Type Mismatch: nameField is a string");

    FakeToggle radio;
    radio.n = "radio";
    radio.v = true;
    root->SetRadio(radio);
    // Reset first, so that the true checked below can only come from the store.
    radio.v = false;
    root->GetRadio(radio);
    EXPECT_TRUE(radio.v);
}

} // namespace
