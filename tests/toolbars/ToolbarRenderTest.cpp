// A toolbar with buttons, separators, flexible spacers and a search field,
// drawn on a real window at two widths and saved for a look.
#include "TestSupport.h"

#include "resources/artwork/Artwork.h"
#include "toolkit/sizing/TAK_UI_RSWindow.h"
#include "toolkit/toolbars/TAK_UI_BaseToolbar.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "toolkit/toolbars/TAK_UI_ToolbarSeparator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

namespace {

// Draws a toolbar row in a real window, narrows the window and checks that the row gives up
// exactly the lost width. The test places the items edge to edge from a table, gives each one to
// the window as a child of the toolbar, and only then shows, opens and activates the window. The
// snapshot helper lets pending events run, grabs the content widget and saves the picture under
// the build folder, and the returned image also serves the pixel checks. The numeric checks rest
// on the running x left by the building loop.
QImage snapshot(platform::Window& window, const QString& name)
{
    QApplication::processEvents();
    const QImage image = window.contentWidget()->grab().toImage();
    const QString folder = QString::fromStdString((testsupport::buildDir() / "test-output").string());
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name);
    return image;
}

} // namespace

TEST(ToolbarRender, ButtonsSeparatorsSpacersAndSearchFieldAtTwoWidths)
{
    TAK_UI_RSWindow window;
    window.setBackgroundColor(QColor(246, 246, 246));
    // The window is 640 wide, the same as the toolbar, so the later change to 520 takes 120 from
    // both.
    window.setBounds(0, 0, 640, 110);

    TAK_UI_BaseToolbar toolbar(QStringLiteral("TopToolbar"));
    toolbar.setBounds(0, 0, 640, 56);
    toolbar.edgeLockRight = true;
    toolbar.setSourceImage(bg_window_topbar_snowleopard());
    toolbar.resizeMode = 3;
    window.addControl(&toolbar);

    struct Entry {
        const char* name;
        int width;
        bool flexible;
        int kind; // 0 button, 1 drawn separator, 2 spacer
        platform::PicturePtr (*icon)();
        const char* caption;
    };
    // The widths add up to 600, so with the start at 4 the row ends at 604. Six entries are
    // flexible: the two spacers and the four buttons 96 wide.
    const Entry entries[] = {
        {"UpdateButton", 67, false, 0, button_update, "Update"},
        {"Sep1", 11, false, 1, nullptr, nullptr},
        {"Space1", 30, true, 2, nullptr, nullptr},
        {"CalendarButton", 96, true, 0, button_calendar_on, "Calendar"},
        {"GroupsButton", 96, true, 0, button_groupsstage, "Groups"},
        {"StageButton", 96, true, 0, button_secondstage, "Knockout"},
        {"DetailButton", 96, true, 0, button_matchdetail, "Match"},
        {"Space2", 30, true, 2, nullptr, nullptr},
        {"Sep2", 11, false, 1, nullptr, nullptr},
        {"OptionsButton", 67, false, 0, button_options, "Options"},
    };
    std::vector<std::unique_ptr<TAK_UI_SizeManagedCanvas>> items;
    int x = 4;
    for (const Entry& e : entries) {
        std::unique_ptr<TAK_UI_SizeManagedCanvas> item;
        if (e.kind == 0) {
            auto button = std::make_unique<TAK_UI_ToolbarButton>(QString::fromLatin1(e.name));
            button->setCaption(QString::fromLatin1(e.caption));
            const auto icon = e.icon;
            // The callback needs a plain pointer because the unique_ptr is moved away below. The
            // move leaves the button itself where it is, so the pointer stays good while items
            // owns it.
            TAK_UI_ToolbarButton* raw = button.get();
            button->open = [raw, icon] { raw->setIcon(icon()); };
            button->autoDeactivate = false;
            if (QLatin1String(e.name) == QLatin1String("CalendarButton"))
                button->setValue(true); // the page shown
            item = std::move(button);
        } else {
            auto separator = std::make_unique<TAK_UI_ToolbarSeparator>(QString::fromLatin1(e.name));
            // Kind 1 becomes style 0 and kind 2 becomes style 1, so a spacer is a separator
            // control with another style.
            separator->style = e.kind == 1 ? 0 : 1;
            separator->autoDeactivate = false;
            item = std::move(separator);
        }
        item->setBounds(x, 3, e.width, e.kind == 0 ? 50 : 48);
        item->setFlexibleResizeInToolbar(e.flexible);
        window.addControl(item.get(), &toolbar);
        x += e.width;
        items.push_back(std::move(item));
    }

    // The search field sits below the toolbar, tied to the right edge.
    TAK_UI_SearchField search(QStringLiteral("TeamFilterField"));
    search.setBounds(640 - 180, 72, 170, 22);
    // With only the right edge locked, the field moves and keeps its width: its left goes from 460
    // to 340.
    search.edgeLockLeft = false;
    search.edgeLockRight = true;
    window.addControl(&search);

    window.show();
    window.open();
    window.activate();
    QApplication::processEvents();
    search.setText(QStringLiteral("Zodada"));
    const QImage wide = snapshot(window, QStringLiteral("toolbar-640.png"));

    window.setWidth(520);
    QApplication::processEvents();
    const QImage narrow = snapshot(window, QStringLiteral("toolbar-520.png"));

    // The row stays closed and ends where it ended at open, 120 pixels left.
    const auto& last = items.back();
    EXPECT_EQ(last->left() + last->width(), x - 120);
    // Six flexible items share the 120 lost pixels, 20 each, so CalendarButton at index 3 shrinks
    // from 96 to 76.
    EXPECT_EQ(items[3]->width(), 96 - 120 / 6);
    EXPECT_EQ(search.left(), 520 - 180);
    // The grabbed image counts device pixels, so dividing by the ratio gives the logical width on
    // scaled screens too.
    EXPECT_EQ(narrow.width() / narrow.devicePixelRatio(), 520);
    // The toolbar's background is drawn (not the window's colour).
    EXPECT_NE(QColor(wide.pixel(300, 2)), QColor(246, 246, 246));
}
