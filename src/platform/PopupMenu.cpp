#include "platform/PopupMenu.h"

#include "platform/Environment.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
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
QAction* actionOf(const std::map<QAction*, std::shared_ptr<MenuItem>>& chosen, const std::shared_ptr<MenuItem>& item)
{
    if (!item)
        return nullptr;
    for (const auto& [action, entry] : chosen) {
        if (entry == item)
            return action;
    }
    return nullptr;
}

// Places a button's menu when it shows (its size and its entries' places are
// final then), and keeps the button's clicks from choosing another entry.
class MenuButtonGuard : public QObject {
public:
    MenuButtonGuard(QMenu& menu, const QRect& button, QAction* current)
        : m_menu(menu)
        , m_button(button)
        , m_current(current)
    {
        menu.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_menu)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            place();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // A click on the button itself: as on the desktop's pop-up
            // buttons, the menu closes, unless the click lands on the
            // current entry, which the menu then chooses.
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            if (!m_button.contains(global))
                break;
            QAction* under = m_menu.actionAt(m_menu.mapFromGlobal(global));
            if (under && under == m_current)
                break;
            m_menu.close();
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    void place()
    {
        QScreen* screen = QGuiApplication::screenAt(m_button.center());
        if (!screen)
            screen = m_menu.screen();
        if (!screen)
            return;
        const QRect current = m_current ? m_menu.actionGeometry(m_current) : QRect();
        m_menu.move(menuButtonMenuPosition(m_menu.size(), current, m_button, screen->availableGeometry(),
                                           m_menu.isRightToLeft()));
    }

    QMenu& m_menu;
    QRect m_button;
    QAction* m_current;
};

void prepare(QMenu& menu)
{
    // Without a user nobody will choose: the menu is shown (a test may
    // choose from it) and closes by itself after a while.
    if (isNonInteractive())
        QTimer::singleShot(kUnattendedMenuMs, &menu, &QMenu::close);
}
} // namespace

QPoint menuButtonMenuPosition(const QSize& menu, const QRect& current, const QRect& button, const QRect& screen,
                              bool rightToLeft)
{
    const int w = menu.width();
    const int h = menu.height();
    const auto clampX = [&](int x) { return std::max(screen.left(), std::min(x, screen.right() + 1 - w)); };
    const auto clampY = [&](int y) { return std::max(screen.top(), std::min(y, screen.bottom() + 1 - h)); };
    const auto fitsY = [&](int y) { return y >= screen.top() && y + h <= screen.bottom() + 1; };
    const int x = clampX(rightToLeft ? button.right() + 1 - w : button.left());

    // The current entry over the button, the centre of one on the other's.
    if (current.isValid()) {
        const int y = button.center().y() - current.center().y();
        if (fitsY(y) && current.translated(x, y).contains(button.center()))
            return {x, y};
    }
    // Below the button, then above it.
    if (fitsY(button.bottom() + 1))
        return {x, button.bottom() + 1};
    if (fitsY(button.top() - h))
        return {x, button.top() - h};
    // Beside it: first on the side the text flows to, then on the other.
    const int y = clampY(button.center().y() - h / 2);
    const int right = button.right() + 1;
    const int left = button.left() - w;
    const bool fitsRight = right + w <= screen.right() + 1;
    const bool fitsLeft = left >= screen.left();
    if (!rightToLeft && fitsRight)
        return {right, y};
    if (fitsLeft)
        return {left, y};
    if (fitsRight)
        return {right, y};
    // No room anywhere: over the button, within the screen (a click on the
    // button still only closes the menu).
    return {x, clampY(button.bottom() + 1)};
}

void setPopupMenuResponder(PopupMenuResponder answer)
{
    responder() = std::move(answer);
}

namespace {

// Shows the menu of `root` through `show`, which runs it modally and answers
// the action chosen; answers the item of that action.
template <typename Show>
std::shared_ptr<MenuItem> showMenu(const std::shared_ptr<MenuItem>& root, Show show)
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
    prepare(menu);
    QAction* answer = show(menu, chosen);
    const auto found = chosen.find(answer);
    return found == chosen.end() ? nullptr : found->second;
}

} // namespace

std::shared_ptr<MenuItem> popUpMenu(const std::shared_ptr<MenuItem>& root)
{
    return showMenu(root, [](QMenu& menu, const auto&) { return menu.exec(QCursor::pos()); });
}

std::shared_ptr<MenuItem> popUpMenu(const std::shared_ptr<MenuItem>& root, const MenuButtonPlace& place)
{
    return showMenu(root, [&](QMenu& menu, const auto& chosen) {
        const MenuButtonGuard guard(menu, place.button, actionOf(chosen, place.current));
        return menu.exec(place.button.bottomLeft() + QPoint(0, 1));
    });
}

} // namespace platform
