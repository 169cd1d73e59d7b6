#pragma once

// What the control and window state operations of plistDict need of a
// colour, a window and the standard controls. The application implements
// these over its own controls; the store never sees a toolkit type.

#include <cstdint>
#include <string>

// An opaque RGB colour, 0 to 255 per component.
struct plistColor {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    bool operator==(const plistColor&) const = default;
};

class plistWindow {
public:
    virtual ~plistWindow() = default;
    virtual std::string title() const = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual int32_t left() const = 0;
    virtual void setLeft(int32_t value) = 0;
    virtual int32_t top() const = 0;
    virtual void setTop(int32_t value) = 0;
    virtual int32_t width() const = 0;
    virtual void setWidth(int32_t value) = 0;
    virtual int32_t height() const = 0;
    virtual void setHeight(int32_t value) = 0;
};

// A list box; rows and columns count from 0.
class plistListBox {
public:
    virtual ~plistListBox() = default;
    virtual std::string name() const = 0;
    // The number of the control within a group of controls of one name.
    virtual int32_t controlIndex() const = 0;
    virtual int32_t rowCount() const = 0;
    virtual int32_t columnCount() const = 0;
    virtual std::string cell(int32_t row, int32_t column) const = 0;
    // The text of the selected row.
    virtual std::string text() const = 0;
    virtual void addRow(const std::string& text) = 0;
    virtual void setCell(int32_t row, int32_t column, const std::string& text) = 0;
    virtual void setSelectedRow(int32_t row) = 0;
};

class plistPopupMenu {
public:
    virtual ~plistPopupMenu() = default;
    virtual std::string name() const = 0;
    virtual int32_t controlIndex() const = 0;
    virtual int32_t itemCount() const = 0;
    virtual std::string itemText(int32_t item) const = 0;
    // The text of the selected item.
    virtual std::string text() const = 0;
    virtual void addItem(const std::string& text) = 0;
    virtual void setSelectedItem(int32_t item) = 0;
};

// An edit field, a single-line text field or a static label.
class plistTextControl {
public:
    virtual ~plistTextControl() = default;
    virtual std::string name() const = 0;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

// A check box or a radio button.
class plistToggleControl {
public:
    virtual ~plistToggleControl() = default;
    virtual std::string name() const = 0;
    virtual bool value() const = 0;
    virtual void setValue(bool on) = 0;
};
