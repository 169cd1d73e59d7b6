#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform {

// One item of a menu model: a menu of the bar, a command, or a separator
// ("-" as text). Shortcuts use the notation "Cmd+Q"; Ctrl stands in for the
// command key on this platform.
class MenuItem {
public:
    enum class Kind { Plain, Quit };

    MenuItem() = default;
    MenuItem(QString name, QString text, QString shortcut = {}, Kind kind = Kind::Plain);
    virtual ~MenuItem() = default;

    QString name;
    QString text;
    QString shortcut;
    Kind kind { Kind::Plain };
    bool visible { true };
    bool autoEnable { true };
    bool enabled { true };
    // The owner's key of the item (pop-up menus answer the chosen item, and
    // the owner tells items apart by it), and whether it shows a check mark.
    QVariant tag;
    bool checked { false };

    bool isSeparator() const { return text == QLatin1String("-"); }

    const std::vector<std::shared_ptr<MenuItem>>& children() const { return m_children; }
    void append(std::shared_ptr<MenuItem> item);
    // The child (at any depth) of that name, or null.
    std::shared_ptr<MenuItem> find(const QString& itemName) const;

private:
    std::vector<std::shared_ptr<MenuItem>> m_children;
};

// The root of a menu bar: its children are the menus.
class MenuBar : public MenuItem {
};

} // namespace platform
