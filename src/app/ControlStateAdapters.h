#pragma once

// The program's real windows and controls as the property-list store's
// control-state operations see them (plistDict::SetWindow, GetTextField,
// SetCheckbox, GetPopup and the others), so that their state can be kept in
// a property-list file and put back. Each adapter refers to its control and
// must not outlive it.

#include "plist/plistControls.h"

#include <QString>

#include <memory>

namespace platform {
class MenuItem;
class Window;
} // namespace platform

// A window: its title and its content area's place and size.
class WindowState : public plistWindow {
public:
    explicit WindowState(platform::Window& window)
        : m_window(window)
    {
    }
    std::string title() const override;
    void setTitle(const std::string& title) override;
    int32_t left() const override;
    void setLeft(int32_t value) override;
    int32_t top() const override;
    void setTop(int32_t value) override;
    int32_t width() const override;
    void setWidth(int32_t value) override;
    int32_t height() const override;
    void setHeight(int32_t value) override;

private:
    platform::Window& m_window;
};

// A single-line text field, a multi-line text area or a label, under its
// control name.
template <class TextControl>
class TextControlState : public plistTextControl {
public:
    explicit TextControlState(TextControl& control)
        : m_control(control)
    {
    }
    std::string name() const override { return m_control.name().toStdString(); }
    std::string text() const override { return m_control.text().toStdString(); }
    void setText(const std::string& text) override { m_control.setText(QString::fromStdString(text)); }

private:
    TextControl& m_control;
};

// A check box of the platform or a switch of the toolkit, under its control
// name. Putting a value back sets it as code does: a check box reports the
// change through its action, a switch redraws without one.
template <class ToggleControl>
class ToggleState : public plistToggleControl {
public:
    explicit ToggleState(ToggleControl& control)
        : m_control(control)
    {
    }
    std::string name() const override { return m_control.name().toStdString(); }
    bool value() const override { return m_control.value(); }
    void setValue(bool on) override { m_control.setValue(on); }

private:
    ToggleControl& m_control;
};

// A pop-up menu: the items of its menu (separators included, as "-"), the
// checked item being the selected one. The menu belongs to a control (a menu
// button) whose name and number in its group make the key; an empty menu is
// made when items are put back into none.
class PopupMenuState : public plistPopupMenu {
public:
    PopupMenuState(const QString& controlName, std::shared_ptr<platform::MenuItem>& menu, int32_t controlIndex = 0)
        : m_name(controlName)
        , m_menu(menu)
        , m_index(controlIndex)
    {
    }
    std::string name() const override { return m_name.toStdString(); }
    int32_t controlIndex() const override { return m_index; }
    int32_t itemCount() const override;
    std::string itemText(int32_t item) const override;
    std::string text() const override;
    void addItem(const std::string& text) override;
    void setSelectedItem(int32_t item) override;

private:
    QString m_name;
    std::shared_ptr<platform::MenuItem>& m_menu;
    int32_t m_index;
};
