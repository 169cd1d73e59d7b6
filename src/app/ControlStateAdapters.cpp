/*
 * Presents a window and a popup menu through std::string and int32_t, converting to and from Qt's
 * strings at this boundary. The window's accessors pass straight through and keep no copy, while
 * the menu side works on a menu that may not exist until its first item is added.
 */
#include "app/ControlStateAdapters.h"

#include "platform/windows/Menu.h"
#include "platform/windows/Window.h"

std::string WindowState::title() const { return m_window.title().toStdString(); }
void WindowState::setTitle(const std::string& title) { m_window.setTitle(QString::fromStdString(title)); }
int32_t WindowState::left() const { return m_window.left(); }
void WindowState::setLeft(int32_t value) { m_window.setLeft(value); }
int32_t WindowState::top() const { return m_window.top(); }
void WindowState::setTop(int32_t value) { m_window.setTop(value); }
int32_t WindowState::width() const { return m_window.width(); }
void WindowState::setWidth(int32_t value) { m_window.setWidth(value); }
int32_t WindowState::height() const { return m_window.height(); }
void WindowState::setHeight(int32_t value) { m_window.setHeight(value); }

int32_t PopupMenuState::itemCount() const
{
    return m_menu ? static_cast<int32_t>(m_menu->children().size()) : 0;
}

std::string PopupMenuState::itemText(int32_t item) const
{
    // Also covers a missing menu, whose count is 0, so the dereference below is reached only with
    // a menu and a valid index.
    if (item < 0 || item >= itemCount())
        return {};
    return m_menu->children()[static_cast<std::size_t>(item)]->text.toStdString();
}

std::string PopupMenuState::text() const
{
    if (!m_menu)
        return {};
    for (const auto& item : m_menu->children()) {
        // The first checked item wins; with none checked the text is empty.
        if (item->checked)
            return item->text.toStdString();
    }
    return {};
}

void PopupMenuState::addItem(const std::string& text)
{
    if (!m_menu)
        m_menu = std::make_shared<platform::MenuItem>();
    m_menu->append(std::make_shared<platform::MenuItem>(QString(), QString::fromStdString(text)));
}

void PopupMenuState::setSelectedItem(int32_t item)
{
    if (!m_menu)
        return;
    const auto& items = m_menu->children();
    // Separators take up an index but are never checked. With three ordinary items, 1 checks the
    // second and clears the others; -1 or 3 clears all three.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->checked = static_cast<int32_t>(i) == item && !items[i]->isSeparator();
}
