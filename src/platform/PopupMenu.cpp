#include "platform/PopupMenu.h"

#include "platform/Environment.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTimer>

#include <map>

namespace platform {

namespace {
PopupMenuResponder& responder()
{
    static PopupMenuResponder instance;
    return instance;
}

// How long a menu shown without a user stays open.
constexpr int kUnattendedMenuMs = 5000;

bool hasEntries(const MenuItem& parent)
{
    for (const std::shared_ptr<MenuItem>& item : parent.children()) {
        if (item && item->visible && !item->isSeparator())
            return true;
    }
    return false;
}

void fill(QMenu& menu, const MenuItem& parent, std::map<QAction*, std::shared_ptr<MenuItem>>& chosen)
{
    for (const std::shared_ptr<MenuItem>& item : parent.children()) {
        if (!item || !item->visible)
            continue;
        if (item->isSeparator()) {
            menu.addSeparator();
            continue;
        }
        if (!item->children().empty()) {
            QMenu* sub = menu.addMenu(item->text);
            sub->setEnabled(item->enabled);
            fill(*sub, *item, chosen);
            continue;
        }
        QAction* action = menu.addAction(item->text);
        action->setEnabled(item->enabled);
        if (item->checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        chosen[action] = item;
    }
}
} // namespace

void setPopupMenuResponder(PopupMenuResponder answer)
{
    responder() = std::move(answer);
}

std::shared_ptr<MenuItem> popUpMenu(const std::shared_ptr<MenuItem>& root)
{
    if (!root)
        return nullptr;
    if (responder())
        return responder()(*root);
    // A menu with nothing to choose is not shown: it would only swallow the
    // next click.
    if (!qApp || !hasEntries(*root))
        return nullptr;
    QMenu menu;
    std::map<QAction*, std::shared_ptr<MenuItem>> chosen;
    fill(menu, *root, chosen);
    // Without a user nobody will choose: the menu is shown (a test may
    // choose from it) and closes by itself after a while.
    if (isNonInteractive())
        QTimer::singleShot(kUnattendedMenuMs, &menu, &QMenu::close);
    QAction* answer = menu.exec(QCursor::pos());
    const auto found = chosen.find(answer);
    return found == chosen.end() ? nullptr : found->second;
}

bool primaryMouseButtonDown()
{
    return qApp && (QGuiApplication::mouseButtons() & Qt::LeftButton);
}

} // namespace platform
