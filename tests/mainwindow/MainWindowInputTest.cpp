// The main window under real input: presses, releases, wheel turns and
// activation go through the window as the windowing system delivers them,
// and menus are the real pop-up menus, chosen from as a user clicks them.
#include "MainWindowFixture.h"
#include "PaintedWidgets.h"
#include "WindowInput.h"

#include "localization/LanguageDataTable.h"
#include "mainwindow/WindowWebURL.h"
#include "platform/web/WebView.h"
#include "platform/windows/CaretBlink.h"
#include "platform/windows/PagePanel.h"
#include "platform/windows/PopupMenu.h"
#include "platform/windows/StandardControls.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

using namespace mainwindowtest;
using namespace testsupport;

namespace {

class MainWindowInput : public MainWindowFixture {
protected:
    // The window shown on the page, with everything it asked for drawn.
    Window7& shownOn(const QString& page)
    {
        startShown();
        window().switchPanel(page);
        waitUntilIdle();
        return window();
    }

    // What the window shows on the screen now (its backing store), not a
    // fresh rendering.
    QImage onScreen()
    {
        waitUntilIdle();
        QWidget* peer = window().peer();
        return peer->screen()->grabWindow(peer->winId()).toImage();
    }

    // The same window after every widget of it was repainted.
    QImage afterFullRepaint()
    {
        QWidget* peer = window().peer();
        peer->update();
        for (QWidget* widget : peer->findChildren<QWidget*>())
            widget->update();
        return onScreen();
    }

    QAction* editAction(platform::Window& w, const char* name)
    {
        return w.peer()->findChild<QAction*>(QString::fromLatin1(name));
    }

    // An item as its menu shows it: its text and, after a tab, its keys,
    // which Qt names from the item's shortcut where the text gives none.
    static QString shownText(const QAction* action)
    {
        if (action->text().contains(QLatin1Char('\t')) || action->shortcut().isEmpty())
            return action->text();
        return action->text() + QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
    }
};

} // namespace

TEST_F(MainWindowInput, APlainClickOnAMenuButtonOpensItsMenuAndTheChoiceActs)
{
    Window7& w = shownOn(QStringLiteral("options"));
    {
        MenuChoice choice(QStringLiteral("Italiano"));
        clickOn(w.Option_LanguageMenu());
        ASSERT_TRUE(choice.shown);
        EXPECT_EQ(choice.items.size(), app->LanguageDataDict->count());
        EXPECT_EQ(choice.chosen, QStringLiteral("Italiano (Italian)"));
    }
    EXPECT_EQ(app->pref_CurrentLanguageID, QStringLiteral("it"));
    EXPECT_EQ(w.Option_LanguageMenu().caption(), QStringLiteral("Italiano (Italian)"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The press is over: the next click opens the menu again.
    {
        MenuChoice dismissed {QString()};
        clickOn(w.Option_LanguageMenu());
        EXPECT_TRUE(dismissed.shown);
    }
    EXPECT_EQ(app->pref_CurrentLanguageID, QStringLiteral("it"));

    w.showDetailOfMatch(0);
    waitUntilIdle();
    {
        MenuChoice choice(QStringLiteral("5: "));
        clickOn(w.Button_MatchesNumberMenu());
        ASSERT_TRUE(choice.shown);
        EXPECT_EQ(choice.items.size(), 64);
        EXPECT_FALSE(choice.chosen.isEmpty());
    }
    EXPECT_EQ(app->pref_CurrentDetailMatchIndex, 4);
    EXPECT_EQ(w.Button_MatchesNumberMenu().caption(), QStringLiteral("5"));
    EXPECT_EQ(w.MainPagePanel().value(), 0);
}

TEST_F(MainWindowInput, TheLanguageMenuIsMadeOnceAndShowsTheCheckMarkWhereTheLanguageIs)
{
    startShown();
    Window7& w = window();
    w.switchPanel(QStringLiteral("options"));
    runEventsFor(50);
    QPointer<QMenu> first;
    QList<QAction*> entries;
    {
        MenuChoice choice(QStringLiteral("Italiano"));
        clickOn(w.Option_LanguageMenu());
        ASSERT_TRUE(choice.shown);
        first = choice.menu();
        ASSERT_TRUE(first);
        entries = first->actions();
        EXPECT_EQ(choice.checked, QStringList {QStringLiteral("English (English)")});
    }
    EXPECT_EQ(app->pref_CurrentLanguageID, QStringLiteral("it"));
    // The menu outlives its showing: a language change does not wait for a
    // new menu of every language to be made and measured.
    ASSERT_TRUE(first);
    {
        MenuChoice choice(QStringLiteral("English"));
        clickOn(w.Option_LanguageMenu());
        ASSERT_TRUE(choice.shown);
        EXPECT_EQ(choice.menu(), first.data());
        EXPECT_EQ(first->actions(), entries);
        EXPECT_EQ(choice.checked, QStringList {QStringLiteral("Italiano (Italian)")});
        EXPECT_EQ(choice.chosen, QStringLiteral("English (English)"));
    }
    EXPECT_EQ(app->pref_CurrentLanguageID, QStringLiteral("en"));
    EXPECT_EQ(w.Option_LanguageMenu().caption(), QStringLiteral("English (English)"));
}

TEST_F(MainWindowInput, AfterEachActivationChangeTheScreenShowsWhatAFullRepaintShows)
{
    startShown();
    Window7& w = window();
    platform::Window other;
    other.setBounds(500, 400, 200, 100);
    other.show();

    // An opaque pixel of the search field's left cap that differs between
    // the picture's active row 0 and inactive row 1.
    const QImage strip = SearchField_bg()->image().convertToFormat(QImage::Format_ARGB32);
    const int rowHeight = w.TeamFilterField().height();
    QPoint searchFieldMark(-1, -1);
    QColor searchFieldRows[2];
    for (int y = 0; y < rowHeight && searchFieldMark.x() < 0; ++y) {
        for (int x = 0; x < TAK_UI_SearchField::kLeftCapWidth && searchFieldMark.x() < 0; ++x) {
            const QColor row0 = strip.pixelColor(x, y), row1 = strip.pixelColor(x, y + rowHeight);
            if (row0.alpha() == 255 && row1.alpha() == 255 && row0 != row1) {
                searchFieldMark = QPoint(x, y);
                searchFieldRows[0] = row0;
                searchFieldRows[1] = row1;
            }
        }
    }
    ASSERT_GE(searchFieldMark.x(), 0);

    for (const char* page : {"calendar", "options"}) {
        w.switchPanel(QString::fromLatin1(page));
        activateWindow(w);
        const QImage active = onScreen();
        EXPECT_EQ(active, afterFullRepaint()) << page;

        activateWindow(other);
        ASSERT_FALSE(w.isActive());
        const QImage inactive = onScreen();
        EXPECT_NE(inactive, active) << page << ": the inactive look differs";
        EXPECT_EQ(inactive, afterFullRepaint()) << page;
        // Also what a control draws from what it was told: the row of the
        // search field's background (a pixel of its left cap that differs
        // between the rows).
        if (w.TeamFilterField().peer()->isVisible()) {
            const QPoint cap = windowPoint(w.TeamFilterField(), QPoint(0, 0));
            EXPECT_EQ(active.pixelColor(cap + searchFieldMark), searchFieldRows[0]) << page;
            EXPECT_EQ(inactive.pixelColor(cap + searchFieldMark), searchFieldRows[1]) << page;
        }

        activateWindow(w);
        EXPECT_EQ(onScreen(), afterFullRepaint()) << page;
        EXPECT_EQ(onScreen(), active) << page;
    }
}

TEST_F(MainWindowInput, TheFirstClickIntoAnInactiveWindowActivatesItAndActs)
{
    startShown();
    Window7& w = window();
    platform::Window other;
    other.setBounds(500, 400, 200, 100);
    other.show();
    activateWindow(other);
    ASSERT_FALSE(w.isActive());

    clickOn(w.ToolbarButton_Groups());
    EXPECT_TRUE(w.isActive());
    EXPECT_EQ(w.MainPagePanel().value(), 2);
    EXPECT_TRUE(w.ToolbarButton_Groups().value());
    // The windowing system confirms it.
    EXPECT_TRUE(waitUntil([&] { return w.peer()->isActiveWindow(); }));
    runEventsFor(1100);
    EXPECT_TRUE(w.isActive());
}

TEST_F(MainWindowInput, OneWheelNotchScrollsTheDesktopsLinesAndTouchpadDeltasAddUp)
{
    Window7& w = shownOn(QStringLiteral("calendar"));
    TAK_UI_RSScrollbar& bar = w.ScrollBar1();
    const int step = bar.lineStep();
    ASSERT_EQ(step, 10);
    ASSERT_EQ(QApplication::wheelScrollLines(), 3);
    ASSERT_EQ(bar.value(), 0);

    // The calendar follows its bar (and shows another row at its top).
    const QImage before = w.TableMatches().peer()->grab().toImage();
    wheelOn(w.TableMatches(), QPoint(0, -120));
    EXPECT_EQ(bar.value(), 3 * step);
    EXPECT_NE(w.TableMatches().peer()->grab().toImage(), before);

    // A touchpad's small deltas: nothing at the first, a notch's worth after eight.
    wheelOn(w.TableMatches(), QPoint(0, -15));
    EXPECT_EQ(bar.value(), 3 * step);
    for (int i = 1; i < 8; ++i)
        wheelOn(w.TableMatches(), QPoint(0, -15));
    EXPECT_EQ(bar.value(), 6 * step);

    // Back up.
    wheelOn(w.TableMatches(), QPoint(0, 240));
    EXPECT_EQ(bar.value(), 0);
}

TEST_F(MainWindowInput, TheMagnifierWithoutMenuItemsOpensNoMenuAndTheNextClickWorks)
{
    Window7& w = shownOn(QStringLiteral("calendar"));
    ASSERT_EQ(w.matchesGroupingOrder, 0);

    // A menu opened by the click would be seen (and closed) from inside it.
    bool popupDuringClick = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popupDuringClick = true;
            popup->close();
        }
    });
    clickOn(w.TeamFilterField(), QPoint(8, w.TeamFilterField().height() / 2));
    waitUntilIdle();
    EXPECT_FALSE(popupDuringClick);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    clickOn(w.ButtonByStage());
    EXPECT_EQ(w.matchesGroupingOrder, 1);
    EXPECT_TRUE(w.ButtonByStage().value());
}

namespace {

// A press on the button that opens its menu, which Escape closes while the
// button is still down (its release is left to the caller); whether the
// menu showed. The key comes as a person's comes: once the menu is on the
// screen with the keyboard (the window system's word that it is active may
// come late on a busy machine), and no sooner than 400 ms after the press.
bool pressOpensAMenuThatEscapeCloses(const platform::Control& button, QPoint press)
{
    auto shown = std::make_shared<bool>(false);
    QElapsedTimer sincePress;
    sincePress.start();
    auto* escape = new QTimer(qApp);
    QObject::connect(escape, &QTimer::timeout, escape, [escape, shown, sincePress] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup || sincePress.elapsed() < 400 || QGuiApplication::focusWindow() != popup->windowHandle())
            return;
        escape->stop();
        escape->deleteLater();
        *shown = true;
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    escape->start(10);
    const QPointer<QTimer> waiting = escape;
    const bool played = playInTime({{0, [&] { QTest::mousePress(handleOf(button), Qt::LeftButton, {}, press); }}}) &&
                        waitUntil([&] { return *shown; }, 20000);
    delete waiting.data();
    return played && *shown;
}

// Keys typed into the window, as the windowing system delivers them: to
// whatever has the focus.
void typeKeys(QWindow* handle, const char* text)
{
    for (const char* key = text; *key; ++key)
        QTest::keyClick(handle, *key);
    waitUntilIdle();
}

} // namespace

TEST_F(MainWindowInput, AClickOnTheSearchFieldsMarksOrOnAButtonLeavesTheFocusInTheField)
{
    Window7& w = shownOn(QStringLiteral("calendar"));
    TAK_UI_SearchField& search = w.TeamFilterField();
    QWindow* handle = handleOf(search);

    clickOn(search, QPoint(search.width() / 2, search.height() / 2));
    QWidget* field = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(field), nullptr);
    typeKeys(handle, "bra");
    ASSERT_EQ(search.Text(), QStringLiteral("bra"));

    // The clear mark empties the field, and the next team is typed at once.
    clickOn(search, QPoint(search.width() - 8, search.height() / 2));
    EXPECT_EQ(search.Text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), field);
    typeKeys(handle, "ger");
    EXPECT_EQ(search.Text(), QStringLiteral("ger"));

    // So after the magnifier, and after the buttons of the bar and of the
    // top toolbar: none of them takes the keys.
    clickOn(search, QPoint(8, search.height() / 2));
    typeKeys(handle, "m");
    clickOn(w.ButtonByStage());
    ASSERT_EQ(w.matchesGroupingOrder, 1);
    typeKeys(handle, "a");
    clickOn(w.ToolbarButton_Matches());
    EXPECT_EQ(QApplication::focusWidget(), w.TableMatches().peer());
    clickOn(search, QPoint(search.width() / 2, search.height() / 2));
    QTest::keyClick(handle, Qt::Key_End);
    typeKeys(handle, "n");
    EXPECT_EQ(search.Text(), QStringLiteral("german"));
    EXPECT_EQ(QApplication::focusWidget(), field);
    // The list follows what was typed.
    EXPECT_GT(w.TableMatches().getSubViewCount(), 0);
}

// Qt's own texts, here the search field's context menu, speak the language
// chosen on the options page: from Qt's translation of its locale or else of
// its language (Argentina's Spanish is Qt's Spanish, Portuguese Zodada's,
// Chinese traditional Taiwan's), in English where Qt has none (Swedish) and
// back in English. Qt's translation of a right-to-left language turns the
// direction of no widget. The File and Edit menus stay English, the names of
// their keys included.
TEST_F(MainWindowInput, ATextFieldsContextMenuSpeaksTheLanguageChosenOnTheOptionsPage)
{
    Window7& w = shownOn(QStringLiteral("options"));
    struct Case {
        const char* code;
        const char* language;
        QStringList menu; // the items without their shortcuts, separators left out
    };
    const QStringList english {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};
    const std::vector<Case> cases {
        {"esa", "Español - Argentina",
         {"&Deshacer", "&Rehacer", "Cor&tar", "&Copiar", "&Pegar", "Borrar", "Seleccionar todo"}},
        {"it", "Italiano", {"Ann&ulla", "&Rifai", "&Taglia", "&Copia", "&Incolla", "Elimina", "Seleziona tutto"}},
        // Qt's older catalogue of all its texts.
        {"sv", "Svenska", {"&Ångra", "&Gör om", "Klipp &ut", "&Kopiera", "Klistra &in", "Ta bort", "Markera alla"}},
        // A language Qt has no catalogue for.
        {"ro", "Română", english},
        {"pt", "Português", {"&Desfazer", "&Refazer", "Recor&tar", "&Copiar", "C&olar", "Excluir", "Selecionar tudo"}},
        {"zht", "中文(繁體)", {"復原(&U)", "重做(&R)", "剪下(&T)", "複製(&C)", "貼上(&P)", "刪除", "全部選擇"}},
        {"ar", "العربية", {"&تراجع", "أ&عد", "&قصّ", "ا&نسخ", "أل&صق", "احذف", "حدّد الكلّ"}},
        {"en", "English", english},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        {
            MenuChoice choice(QString::fromUtf8(c.language));
            clickOn(w.Option_LanguageMenu());
        }
        ASSERT_EQ(app->pref_CurrentLanguageID, QString::fromLatin1(c.code));
        clickOn(w.ToolbarButton_Matches());
        MenuChoice contextMenu {QString()};
        clickOn(w.TeamFilterField(), QPoint(-1, -1), Qt::RightButton);
        ASSERT_TRUE(contextMenu.shown);
        ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }));
        QStringList items;
        for (const QString& item : contextMenu.items)
            items << item.section(QLatin1Char('\t'), 0, 0);
        EXPECT_EQ(items, c.menu);
        EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(w.TeamFilterField().peer()->layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(shownText(editAction(w, "EditUndo")), QStringLiteral("Undo\tCtrl+Z"));
        EXPECT_EQ(shownText(editAction(w, "EditClear")), QStringLiteral("Clear"));
        EXPECT_EQ(shownText(editAction(w, "FileQuit")), QStringLiteral("Quit\tCtrl+Q"));
        clickOn(w.ToolbarButton_Options());
    }
}

TEST_F(MainWindowInput, EditClearRemovesTheSelectedTextAndNothingElse)
{
    Window7& w = shownOn(QStringLiteral("calendar"));
    TAK_UI_SearchField& search = w.TeamFilterField();
    QWindow* handle = handleOf(search);
    const int32_t everyMatch = w.TableMatches().getSubViewCount();
    clickOn(search);
    typeKeys(handle, "germany");

    // With the caret alone nothing is chosen, and nothing goes.
    QTest::keyClick(handle, Qt::Key_Home);
    chooseFromMenuBar(w, QStringLiteral("EditMenu"), QStringLiteral("EditClear"));
    EXPECT_EQ(search.Text(), QStringLiteral("germany"));

    // The selection goes, and the list follows.
    QTest::keyClick(handle, Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(handle, Qt::Key_Left, Qt::ShiftModifier);
    chooseFromMenuBar(w, QStringLiteral("EditMenu"), QStringLiteral("EditClear"));
    EXPECT_EQ(search.Text(), QStringLiteral("germ"));
    QTest::keyClick(handle, Qt::Key_A, Qt::ControlModifier);
    chooseFromMenuBar(w, QStringLiteral("EditMenu"), QStringLiteral("EditClear"));
    EXPECT_EQ(search.Text(), QString());
    EXPECT_EQ(w.TableMatches().getSubViewCount(), everyMatch);
}

TEST_F(MainWindowInput, TheEditMenuReachedFromTheKeyboardActsOnTheFieldBeingTypedIn)
{
    Window7& w = shownOn(QStringLiteral("calendar"));
    TAK_UI_SearchField& search = w.TeamFilterField();
    QWindow* handle = handleOf(search);
    clickOn(search);
    QWidget* field = QApplication::focusWidget();
    typeKeys(handle, "germany");

    // Alt takes the keyboard into the menu bar; Right and Down open Edit.
    QTest::keyPress(handle, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(handle, Qt::Key_Alt, Qt::AltModifier);
    ASSERT_NE(qobject_cast<QMenuBar*>(QApplication::focusWidget()), nullptr);
    auto* editMenu = w.peer()->findChild<QMenu*>(QStringLiteral("EditMenu"));
    QTest::keyClick(handle, Qt::Key_Right);
    QTest::keyClick(handle, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return editMenu->isVisible(); }));
    for (const char* item : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
        EXPECT_TRUE(editAction(w, item)->isEnabled()) << item;

    // Up from the first item is the last, Select all.
    QTest::keyClick(editMenu, Qt::Key_Up);
    ASSERT_EQ(editMenu->activeAction(), editAction(w, "EditSelectAll"));
    QTest::keyClick(editMenu, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !editMenu->isVisible(); }));
    EXPECT_EQ(QApplication::focusWidget(), field);
    typeKeys(handle, "fra");
    EXPECT_EQ(search.Text(), QStringLiteral("fra"));
}

// Keys typed after a menu of the menu bar closed go where they went before
// it opened: into the field being typed in, whether the menu was left with
// Escape, closed by a click beside it or an item that takes no focus was
// chosen. Reached from the keyboard (Alt), Escape goes back a step: to the
// menu bar, then to the field.
TEST_F(MainWindowInput, KeysTypedAfterAMenuOfTheMenuBarClosedGoWhereTheyWentBefore)
{
    Window7& w = shownOn(QStringLiteral("calendar"));
    QWindow* handle = w.peer()->windowHandle();
    auto* bar = w.peer()->findChild<QMenuBar*>();
    auto* fileMenu = w.peer()->findChild<QMenu*>(QStringLiteral("FileMenu"));
    ASSERT_TRUE(bar && fileMenu);
    const QPoint fileTitle = bar->mapToGlobal(bar->actionGeometry(fileMenu->menuAction()).center());
    HumanPointer pointer;
    // File opened with a click on its title, as a person clicks.
    const auto openFileMenu = [&] {
        ASSERT_TRUE(playInTime({{0, [&] { pointer.press(fileTitle); }},
                                {kHumanClickMs, [&] { pointer.release(fileTitle); }}}));
        ASSERT_TRUE(waitUntil([&] { return fileMenu->isVisible(); }));
    };

    struct Field {
        const char* name;
        const char* page;
        std::function<platform::Control&()> control;
        std::function<QString()> text;
    };
    const Field fields[] = {
        {"the search field", "calendar", [&]() -> platform::Control& { return w.TeamFilterField(); },
         [&] { return w.TeamFilterField().Text(); }},
        {"the proxy address", "options", [&]() -> platform::Control& { return w.Option_ProxyAddress(); },
         [&] { return w.Option_ProxyAddress().text(); }},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        w.switchPanel(QString::fromLatin1(field.page));
        waitUntilIdle();
        if (!w.Option_ProxyAddress().enabled() && QByteArray(field.page) == "options")
            clickOn(w.Option_UseProxy());
        clickOn(field.control());
        QWidget* typedIn = QApplication::focusWidget();
        ASSERT_NE(qobject_cast<QLineEdit*>(typedIn), nullptr);
        typeKeys(handle, "an");

        // Left with Escape.
        openFileMenu();
        QTest::keyClick(handle, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !fileMenu->isVisible(); }));
        typeKeys(handle, "x");
        EXPECT_EQ(QApplication::focusWidget(), typedIn);
        EXPECT_EQ(field.text(), QStringLiteral("anx"));

        // Closed by a click beside it, on the menu bar where it has no title.
        openFileMenu();
        const QPoint beside = bar->mapToGlobal(QPoint(bar->width() - 10, bar->height() / 2));
        ASSERT_TRUE(playInTime({{0, [&] { pointer.press(beside); }},
                                {kHumanClickMs, [&] { pointer.release(beside); }}}));
        ASSERT_TRUE(waitUntil([&] { return !fileMenu->isVisible(); }));
        typeKeys(handle, "y");
        EXPECT_EQ(QApplication::focusWidget(), typedIn);
        EXPECT_EQ(field.text(), QStringLiteral("anxy"));

        // An item that takes no focus chosen.
        chooseFromMenuBar(w, QStringLiteral("EditMenu"), QStringLiteral("EditSelectAll"));
        typeKeys(handle, "z");
        EXPECT_EQ(QApplication::focusWidget(), typedIn);
        EXPECT_EQ(field.text(), QStringLiteral("z"));

        // Reached with Alt: Escape closes the menu back to the bar, a second
        // Escape leaves the bar.
        QTest::keyPress(handle, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(handle, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(handle, Qt::Key_Down);
        ASSERT_TRUE(waitUntil([&] { return fileMenu->isVisible(); }));
        QTest::keyClick(handle, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !fileMenu->isVisible(); }));
        EXPECT_EQ(QApplication::focusWidget(), bar);
        QTest::keyClick(handle, Qt::Key_Escape);
        typeKeys(handle, "w");
        EXPECT_EQ(QApplication::focusWidget(), typedIn);
        EXPECT_EQ(field.text(), QStringLiteral("zw"));
    }
}

TEST_F(MainWindowInput, KeysTypedAfterAPageSwitchNeverReachAFieldOfAHiddenPage)
{
    Window7& w = shownOn(QStringLiteral("options"));
    clickOn(w.Option_UseProxy());
    ASSERT_TRUE(w.Option_ProxyPassword().enabled());
    QWindow* handle = w.peer()->windowHandle();
    const auto focusOnHiddenControl = [] {
        QWidget* focus = QApplication::focusWidget();
        return focus && !focus->isVisible();
    };

    // From the proxy password to each other page, and back.
    struct Page {
        const char* id;
        TAK_UI_ToolbarButton& button;
    };
    const Page pages[] = {{"calendar", w.ToolbarButton_Matches()},
                          {"groups", w.ToolbarButton_Groups()},
                          {"stage2", w.ToolbarButton_Stage2()},
                          {"matchdetail", w.ToolbarButton_MatchDetail()}};
    for (const Page& page : pages) {
        typeInto(w.Option_ProxyPassword(), QStringLiteral("pw"));
        clickOn(page.button);
        typeKeys(handle, "xy");
        EXPECT_FALSE(focusOnHiddenControl()) << page.id;
        EXPECT_EQ(w.Option_ProxyPassword().text(), QStringLiteral("pw")) << page.id;
        clickOn(w.ToolbarButton_Options());
        typeKeys(handle, "z");
        EXPECT_FALSE(focusOnHiddenControl()) << page.id;
        EXPECT_EQ(w.TeamFilterField().Text(), QString()) << page.id;
    }

    // From the search field to the options page.
    clickOn(w.ToolbarButton_Matches());
    clickOn(w.TeamFilterField());
    typeKeys(handle, "ger");
    ASSERT_EQ(w.TeamFilterField().Text(), QStringLiteral("ger"));
    clickOn(w.ToolbarButton_Options());
    ASSERT_EQ(w.MainPagePanel().value(), 4);
    typeKeys(handle, "xy");
    EXPECT_FALSE(focusOnHiddenControl());
    EXPECT_EQ(w.TeamFilterField().Text(), QStringLiteral("ger"));
}

TEST_F(MainWindowInput, TheCaretStopsBlinkingWhenNothingIsTypedAndBlinksAgainAtTheNextKey)
{
    const int usual = platform::caretBlinkTimeout();
    platform::setCaretBlinkTimeout(1500);
    startShown();
    Window7& w = window();
    w.switchPanel(QStringLiteral("calendar"));
    runEventsFor(50);
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    ASSERT_GT(flashTime, 0);
    const auto blinks = [](const QStringList& fired) { return fired.contains(QStringLiteral("QWidgetLineControl")); };

    // While the user works in the field its caret blinks; once nothing was
    // typed for the while, it stays shown and wakes nothing.
    clickOn(w.TeamFilterField());
    QWidget* field = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(field), nullptr);
    EXPECT_TRUE(blinks(timersFiredWithin(1000)));
    timersFiredWithin(1300);
    QStringList fired = timersFiredWithin(1300);
    EXPECT_TRUE(fired.isEmpty()) << fired.join(QStringLiteral(", ")).toStdString();

    // A key makes it blink again, for a while.
    QTest::keyClick(field, Qt::Key_Right);
    EXPECT_TRUE(blinks(timersFiredWithin(1000)));

    // Away from the field nothing is left running, and the caret's blinking
    // is the desktop's again.
    clickOn(w.TableMatches());
    EXPECT_NE(QApplication::focusWidget(), field);
    timersFiredWithin(1300);
    fired = timersFiredWithin(1300);
    EXPECT_TRUE(fired.isEmpty()) << fired.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
    platform::setCaretBlinkTimeout(usual);
}

TEST_F(MainWindowInput, AMenuButtonPressLeavesNothingRunningWhenEscapeClosesItsMenu)
{
    startShown();
    Window7& w = window();
    w.showDetailOfMatch(0);
    waitUntilIdle();
    TAK_UI_Button& button = w.Button_MatchesNumberMenu();

    // The press opens the menu; Escape closes it while the button is still
    // down, and the user lets go outside the program: no release comes.
    const QPoint press = windowPoint(button);
    const bool shown = pressOpensAMenuThatEscapeCloses(button, press);
    ASSERT_TRUE(shown);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    timersFiredWithin(1300);
    const QStringList fired = timersFiredWithin(1300);
    EXPECT_TRUE(fired.isEmpty()) << fired.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(app->pref_CurrentDetailMatchIndex, 0);
    QTest::mouseRelease(handleOf(button), Qt::LeftButton, {}, press);
}

// A page switch from a list with the keyboard focus leaves the focus on the
// new page itself (it has no control that takes it): a menu opened and
// closed over it redraws its button, not the whole page.
TEST_F(MainWindowInput, AMenuOverAPageThatHoldsTheFocusRedrawsOnlyItsButton)
{
    Window7& w = shownOn(QStringLiteral("calendar"));
    clickOn(w.TableMatches());
    ASSERT_EQ(QApplication::focusWidget(), w.TableMatches().peer());
    clickOn(w.ToolbarButton_Options());
    waitUntilIdle();

    testsupport::PaintedWidgets watch;
    TAK_UI_Button& button = w.Option_LanguageMenu();
    const QPoint press = windowPoint(button);
    const bool shown = pressOpensAMenuThatEscapeCloses(button, press);
    QTest::mouseRelease(handleOf(button), Qt::LeftButton, {}, press);
    waitUntilIdle();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(watch.painted.contains(w.Option_ResetAllDataButton().peer()));
    EXPECT_FALSE(watch.painted.contains(w.Option_UseProxy().peer()));
}

TEST_F(MainWindowInput, TheEditMenuIsEnabledOnlyWhileATextFieldHasTheFocus)
{
    Window7& w = shownOn(QStringLiteral("calendar"));
    const char* items[] = {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"};

    clickOn(w.TableMatches());
    for (const char* item : items)
        EXPECT_FALSE(editAction(w, item)->isEnabled()) << item;

    clickOn(w.TeamFilterField());
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    for (const char* item : items)
        EXPECT_TRUE(editAction(w, item)->isEnabled()) << item;
    // The menu as the user opens it from the bar says the same.
    auto* bar = qobject_cast<QMenuBar*>(w.peer()->findChild<QMenuBar*>());
    auto* editMenu = w.peer()->findChild<QMenu*>(QStringLiteral("EditMenu"));
    ASSERT_TRUE(bar && editMenu);
    QTest::mouseClick(bar->window()->windowHandle(), Qt::LeftButton, {},
                      bar->mapTo(bar->window(), bar->actionGeometry(editMenu->menuAction()).center()));
    ASSERT_TRUE(waitUntil([&] { return editMenu->isVisible(); }));
    EXPECT_TRUE(editAction(w, "EditCopy")->isEnabled());
    QTest::keyClick(editMenu, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !editMenu->isVisible(); }));

    // A click on a button leaves the focus in the field; one on the list
    // takes it.
    clickOn(w.ButtonByStage());
    for (const char* item : items)
        EXPECT_TRUE(editAction(w, item)->isEnabled()) << item;
    clickOn(w.TableMatches());
    for (const char* item : items)
        EXPECT_FALSE(editAction(w, item)->isEnabled()) << item;
    QTest::mouseClick(bar->window()->windowHandle(), Qt::LeftButton, {},
                      bar->mapTo(bar->window(), bar->actionGeometry(editMenu->menuAction()).center()));
    ASSERT_TRUE(waitUntil([&] { return editMenu->isVisible(); }));
    EXPECT_FALSE(editAction(w, "EditCopy")->isEnabled());
    QTest::keyClick(editMenu, Qt::Key_Escape);

    // The web page window: its view takes the editing commands (but Undo)
    // while it has the focus, which it takes with the window.
    auto* web = new WindowWebURL();
    web->show();
    activateWindow(*web);
    web->HTMLViewer1().setFocus();
    ASSERT_TRUE(waitUntil([&] { return editAction(*web, "EditCopy")->isEnabled(); }));
    for (const char* item : {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
        EXPECT_TRUE(editAction(*web, item)->isEnabled()) << item;
    EXPECT_FALSE(editAction(*web, "EditUndo")->isEnabled());
    QApplication::focusWidget()->clearFocus();
    for (const char* item : items)
        EXPECT_FALSE(editAction(*web, item)->isEnabled()) << item;
}

namespace {

QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

bool drawnPressed(TAK_UI_Button& button)
{
    const int state = button.getApperanceState();
    return state == 4 || state == 8;
}

} // namespace

TEST_F(MainWindowInput, AMenuButtonOpensAtItsCurrentEntryAndASecondClickOrADoubleClickChoosesNoOther)
{
    startShown();
    Window7& w = window();
    w.showDetailOfMatch(10);
    struct MenuButton {
        const char* page;
        TAK_UI_Button& button;
        QString currentEntry; // the start of its text
    };
    const MenuButton buttons[] = {
        {"options", w.Option_LanguageMenu(), QStringLiteral("English (English)")},
        {"matchdetail", w.Button_MatchesNumberMenu(), QStringLiteral("11: ")},
    };
    const auto value = [&] { return app->pref_CurrentLanguageID + QLatin1Char('/') + QString::number(app->pref_CurrentDetailMatchIndex); };
    const QString before = value();
    ASSERT_EQ(before, QStringLiteral("en/10"));
    HumanPointer pointer;

    for (const MenuButton& menuButton : buttons) {
        SCOPED_TRACE(menuButton.page);
        w.switchPanel(QString::fromLatin1(menuButton.page));
        waitUntilIdle();
        const QRect button = menuButton.button.screenBounds();
        const QPoint at = button.center();

        // A click opens the menu with the current entry over the button, or,
        // where the screen has no room for that, the menu off the button.
        QString underPointer = QStringLiteral("(no menu)");
        QRect menu;
        QRect current;
        const auto look = [&] {
            if (QMenu* open = openMenu()) {
                QAction* action = open->actionAt(open->mapFromGlobal(at));
                underPointer = action ? action->text() : QString();
                menu = open->geometry();
                for (QAction* entry : open->actions()) {
                    if (entry->text().startsWith(menuButton.currentEntry))
                        current = open->actionGeometry(entry);
                }
            }
        };
        ASSERT_TRUE(playInTime({{0, [&] { pointer.press(at); }},
                                {kHumanClickMs, [&] { pointer.release(at); }},
                                {400, look},
                                // A second click on the button.
                                {600, [&] { pointer.press(at); }},
                                {600 + kHumanClickMs, [&] { pointer.release(at); }}}));
        waitUntilIdle();
        ASSERT_TRUE(menu.isValid()) << "the click opened no menu";
        ASSERT_TRUE(current.isValid());
        const QPoint placed = platform::menuButtonMenuPosition(menu.size(), current, button,
                                                               w.peer()->screen()->availableGeometry(), false);
        EXPECT_EQ(menu.topLeft(), placed);
        if (placed.y() == button.center().y() - current.center().y()) {
            EXPECT_TRUE(underPointer.startsWith(menuButton.currentEntry)) << underPointer.toStdString();
        }
        EXPECT_EQ(openMenu(), nullptr);
        EXPECT_EQ(value(), before);
        EXPECT_FALSE(drawnPressed(menuButton.button));

        // A double-click: the first click opens the menu, the second closes it.
        ASSERT_TRUE(playInTime({{0, [&] { pointer.press(at); }},
                                {kHumanClickMs, [&] { pointer.release(at); }},
                                {kHumanClickMs + 60, [&] { pointer.press(at); }},
                                {2 * kHumanClickMs + 60, [&] { pointer.release(at); }}}));
        waitUntilIdle();
        EXPECT_EQ(openMenu(), nullptr);
        EXPECT_EQ(value(), before);
        EXPECT_FALSE(drawnPressed(menuButton.button));
    }
}

// As on the desktop's pop-up buttons, the menu opens with its current entry
// highlighted, and the arrow keys go on from there: Down and Enter choose
// the entry after it, Up and Enter the one before.
TEST_F(MainWindowInput, AMenuButtonOpensWithItsCurrentEntryHighlightedAndTheArrowKeysGoOnFromIt)
{
    startShown();
    Window7& w = window();
    w.showDetailOfMatch(10);
    struct MenuButton {
        const char* page;
        TAK_UI_Button& button;
        QString highlighted; // the start of the text highlighted when it opens
        Qt::Key arrow;
        QString after; // the language and the match index after Enter
    };
    const MenuButton steps[] = {
        {"options", w.Option_LanguageMenu(), QStringLiteral("English (English)"), Qt::Key_Down, QString()},
        {"options", w.Option_LanguageMenu(), QString(), Qt::Key_Up, QStringLiteral("en/10")},
        {"matchdetail", w.Button_MatchesNumberMenu(), QStringLiteral("11: "), Qt::Key_Down, QStringLiteral("en/11")},
        {"matchdetail", w.Button_MatchesNumberMenu(), QStringLiteral("12: "), Qt::Key_Up, QStringLiteral("en/10")},
    };
    const auto value = [&] { return app->pref_CurrentLanguageID + QLatin1Char('/') + QString::number(app->pref_CurrentDetailMatchIndex); };
    ASSERT_EQ(value(), QStringLiteral("en/10"));
    HumanPointer pointer;

    QString nextLanguage;
    for (const MenuButton& step : steps) {
        SCOPED_TRACE(std::string(step.page) + (step.arrow == Qt::Key_Down ? " down" : " up"));
        w.switchPanel(QString::fromLatin1(step.page));
        waitUntilIdle();
        const QPoint at = step.button.screenBounds().center();
        QString highlighted = QStringLiteral("(no menu)");
        QString entryAfter;
        const auto look = [&] {
            QMenu* open = openMenu();
            if (!open)
                return;
            highlighted = open->activeAction() ? open->activeAction()->text() : QString();
            const QList<QAction*> actions = open->actions();
            const qsizetype at = actions.indexOf(open->activeAction());
            for (qsizetype i = at + 1; at >= 0 && i < actions.size() && entryAfter.isEmpty(); ++i) {
                if (!actions[i]->isSeparator())
                    entryAfter = actions[i]->text();
            }
        };
        const auto key = [&](Qt::Key pressed) {
            return [&, pressed] {
                if (QMenu* open = openMenu())
                    QTest::keyClick(open, pressed);
            };
        };
        ASSERT_TRUE(playInTime({{0, [&] { pointer.press(at); }},
                                {kHumanClickMs, [&] { pointer.release(at); }},
                                {400, look},
                                {450, key(step.arrow)},
                                {550, key(Qt::Key_Return)}}));
        waitUntilIdle();
        EXPECT_EQ(openMenu(), nullptr);
        const QString expected = step.highlighted.isEmpty() ? nextLanguage : step.highlighted;
        EXPECT_TRUE(!expected.isEmpty() && highlighted.startsWith(expected)) << highlighted.toStdString();
        if (step.arrow == Qt::Key_Down && step.after.isEmpty()) {
            // The language after English in the menu, whichever it is.
            ASSERT_FALSE(entryAfter.isEmpty());
            EXPECT_EQ(step.button.caption(), entryAfter);
            EXPECT_NE(app->pref_CurrentLanguageID, QStringLiteral("en"));
            nextLanguage = entryAfter;
        } else {
            EXPECT_EQ(value(), step.after);
        }
    }
    EXPECT_FALSE(nextLanguage.isEmpty());
    EXPECT_EQ(w.Option_LanguageMenu().caption(), QStringLiteral("English (English)"));
}

TEST_F(MainWindowInput, AMenuClosedByAClickOutsideOrByEscapeLeavesItsButtonUnpressed)
{
    Window7& w = shownOn(QStringLiteral("options"));
    TAK_UI_Button& button = w.Option_LanguageMenu();
    const QPoint at = button.screenBounds().center();
    HumanPointer pointer;

    for (const char* closing : {"a click outside", "Escape"}) {
        SCOPED_TRACE(closing);
        bool menuSeen = false;
        // Once the closing press, key or none was delivered whole.
        bool closed = false;
        const auto close = [&] {
            QMenu* menu = openMenu();
            if (!menu) {
                closed = true;
                return;
            }
            menuSeen = true;
            if (QByteArray(closing) == "Escape") {
                QTest::keyClick(menu, Qt::Key_Escape);
                closed = true;
                return;
            }
            // A point of the window away from the menu and the button.
            const QRect window = w.contentWidget()->geometry().translated(w.contentWidget()->mapToGlobal(QPoint(0, 0)) -
                                                                          w.contentWidget()->geometry().topLeft());
            for (const QPoint& corner : {window.topLeft() + QPoint(60, 80), window.bottomLeft() + QPoint(60, -20),
                                         window.bottomRight() + QPoint(-60, -20)}) {
                if (!menu->geometry().contains(corner) && !button.screenBounds().contains(corner)) {
                    pointer.press(corner);
                    QTimer::singleShot(kHumanClickMs, [&pointer, &closed, corner] {
                        pointer.release(corner);
                        closed = true;
                    });
                    return;
                }
            }
        };
        ASSERT_TRUE(playInTime({{0, [&] { pointer.press(at); }},
                                {kHumanClickMs, [&] { pointer.release(at); }},
                                {400, close}}));
        ASSERT_TRUE(waitUntil([&] { return closed && openMenu() == nullptr; }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_TRUE(menuSeen);
        EXPECT_EQ(openMenu(), nullptr);
        EXPECT_FALSE(drawnPressed(button));
        // Back over the button, it shows the pointer over it, not a press.
        pointer.moveTo(w.Option_LanguageLabel().screenBounds().center());
        pointer.moveTo(at + QPoint(2, 0));
        waitUntilIdle();
        EXPECT_TRUE(button.mouseInside());
        EXPECT_FALSE(drawnPressed(button));
        EXPECT_EQ(onScreen(), afterFullRepaint());
        EXPECT_EQ(app->pref_CurrentLanguageID, QStringLiteral("en"));
        pointer.moveTo(w.Option_LanguageLabel().screenBounds().center());
    }
}

TEST_F(MainWindowInput, TabFollowsTheDeclaredTabIndexesInBothWindows)
{
    Window7& w = shownOn(QStringLiteral("options"));
    clickOn(w.Option_UseProxy());
    ASSERT_TRUE(w.Option_ProxyAddress().enabled());

    // The proxy fields were made password, user name, address; their tab
    // indexes say address, user name, password.
    clickOn(w.Option_ProxyAddress());
    ASSERT_EQ(QApplication::focusWidget(), w.Option_ProxyAddress().peer());
    QWindow* handle = w.peer()->windowHandle();
    QTest::keyClick(handle, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.Option_ProxyUsername().peer());
    QTest::keyClick(handle, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.Option_ProxyPassword().peer());
    QTest::keyClick(handle, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.Option_ProxyUsername().peer());
    QTest::keyClick(handle, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.Option_ProxyAddress().peer());

    // In both windows the focus chain holds every control in the declared
    // order: each level by tab index, creation order among equals.
    auto* web = new WindowWebURL();
    web->show();
    for (platform::Window* checked : {static_cast<platform::Window*>(&w), static_cast<platform::Window*>(web)}) {
        std::vector<QWidget*> declared;
        const std::function<void(std::vector<platform::Control*>)> visit = [&](std::vector<platform::Control*> level) {
            std::stable_sort(level.begin(), level.end(),
                             [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
            for (platform::Control* control : level) {
                if (control->peer() && control->peer()->focusPolicy() != Qt::NoFocus)
                    declared.push_back(control->peer());
                visit(control->children());
            }
        };
        std::vector<platform::Control*> top;
        for (platform::Control* control : checked->controls()) {
            if (!control->parent())
                top.push_back(control);
        }
        visit(top);
        std::vector<QWidget*> chain;
        for (QWidget* widget = checked->peer()->nextInFocusChain(); widget != checked->peer();
             widget = widget->nextInFocusChain()) {
            if (std::find(declared.begin(), declared.end(), widget) != declared.end())
                chain.push_back(widget);
        }
        EXPECT_EQ(chain, declared) << checked->title().toStdString();
    }
    EXPECT_EQ(web->HTMLViewer1().tabIndex, 2);
    EXPECT_EQ(w.Option_ProxyPassword().tabIndex, 8);
}
