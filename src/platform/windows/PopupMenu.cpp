#include "platform/windows/PopupMenu.h"

#include "platform/system/Environment.h"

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
#include <vector>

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
// final then) with its current entry highlighted, and keeps the button's
// clicks from choosing another entry.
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
            // Highlighted as on the desktop's pop-up buttons: the arrow
            // keys go on from the current entry.
            if (m_current)
                m_menu.setActiveAction(m_current);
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

// The Qt menu of a menu model, made at its first showing and kept while the
// model lives: a menu of many entries costs far more to make (its window,
// its actions, the measuring of every text in its script) than to show
// again. It is filled again only when the model's entries change (their
// number, order, texts, flags or submenus); check marks are brought in
// line at each showing.
struct KeptMenu {
    // One entry of the model as the menu was filled from it.
    struct Entry {
        std::shared_ptr<MenuItem> item;
        QString text;
        bool visible;
        bool enabled;
        std::size_t children;
        bool operator==(const Entry&) const = default;
    };

    std::weak_ptr<MenuItem> root;
    std::unique_ptr<QMenu> menu;
    std::vector<Entry> entries;
    std::map<QAction*, std::shared_ptr<MenuItem>> chosen;
};

// The entries of a model, depth first.
void collectEntries(const MenuItem& parent, std::vector<KeptMenu::Entry>& entries)
{
    for (const std::shared_ptr<MenuItem>& item : parent.children()) {
        if (!item)
            continue;
        entries.push_back({item, item->text, item->visible, item->enabled, item->children().size()});
        collectEntries(*item, entries);
    }
}

std::vector<std::unique_ptr<KeptMenu>>& keptMenus()
{
    static std::vector<std::unique_ptr<KeptMenu>> menus;
    return menus;
}

// The menus are widgets: they go before the application does.
void releaseKeptMenus()
{
    keptMenus().clear();
}

// The kept menu of the model, made or filled again when need be, with its
// check marks as the model has them.
KeptMenu& keptMenuFor(const std::shared_ptr<MenuItem>& root)
{
    std::vector<std::unique_ptr<KeptMenu>>& menus = keptMenus();
    static const bool releasedWithTheApplication = [] {
        qAddPostRoutine(&releaseKeptMenus);
        return true;
    }();
    (void)releasedWithTheApplication;
    // The menus of models that are gone (a menu built anew for each showing,
    // or one rebuilt since) go with them.
    std::erase_if(menus, [](const std::unique_ptr<KeptMenu>& kept) { return kept->root.expired(); });

    std::vector<KeptMenu::Entry> entries;
    collectEntries(*root, entries);
    auto found = std::find_if(menus.begin(), menus.end(), [&](const std::unique_ptr<KeptMenu>& kept) {
        return kept->root.lock() == root;
    });
    if (found == menus.end()) {
        menus.push_back(std::make_unique<KeptMenu>());
        menus.back()->root = root;
        found = menus.end() - 1;
    }
    KeptMenu& kept = **found;
    if (!kept.menu || kept.entries != entries) {
        kept.chosen.clear();
        kept.menu = std::make_unique<QMenu>();
        fill(*kept.menu, *root, kept.chosen);
        kept.entries = std::move(entries);
        return kept;
    }
    // Only what changed is touched: a changed action makes the menu measure
    // all its entries again at its next showing.
    for (const auto& [action, item] : kept.chosen) {
        if (action->isCheckable() != item->checked)
            action->setCheckable(item->checked);
        if (action->isChecked() != item->checked)
            action->setChecked(item->checked);
    }
    return kept;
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
    // The model lives while its menu shows, and its kept menu with it.
    const std::shared_ptr<MenuItem> model = root;
    const KeptMenu& kept = keptMenuFor(model);
    QMenu* menu = kept.menu.get();
    const std::map<QAction*, std::shared_ptr<MenuItem>>& chosen = kept.chosen;
    // Without a user nobody will choose: the menu is shown (a test may
    // choose from it) and closes by itself after a while.
    QTimer unattended;
    if (isNonInteractive()) {
        unattended.setSingleShot(true);
        QObject::connect(&unattended, &QTimer::timeout, menu, &QMenu::close);
        unattended.start(kUnattendedMenuMs);
    }
    QAction* answer = show(*menu, chosen);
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
