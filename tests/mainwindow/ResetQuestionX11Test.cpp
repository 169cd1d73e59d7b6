// The reset question in the real dialog on a real X server with a window
// manager (the tests run under tests/support/x11-session): its buttons speak
// the interface language, the second one through Qt's translation, and look
// alike (Cancel in Qt's words, without the icon Qt's own button would get).
#include "HeadlessAppFixture.h"
#include "WindowInput.h"

#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

using namespace testsupport;

namespace {

// The captions of the buttons of the next message box shown ("[icon]" after
// the caption of a button that shows one), which Escape then closes.
void readButtonsThenEscape(QStringList& buttons)
{
    testsupport::whenAMessageBoxShows([&buttons](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons())
            buttons << button->text().remove(QLatin1Char('&')) +
                           (button->icon().isNull() ? QString() : QStringLiteral(" [icon]"));
        QTest::keyClick(&box, Qt::Key_Escape);
    });
}

class ResetQuestion : public HeadlessAppFixture {
protected:
    ResetQuestion()
        : HeadlessAppFixture(AppFixtureOptions {.mainWindow = true})
    {
    }

    // The question's buttons, asked with a click on the options page's
    // reset button and answered with Escape.
    QStringList buttonsOfTheQuestion()
    {
        Window7& w = Window7::instance();
        QStringList buttons;
        readButtonsThenEscape(buttons);
        clickOn(w.Option_ResetAllDataButton());
        EXPECT_TRUE(waitUntil([] { return !QApplication::activeModalWidget(); }));
        return buttons;
    }
};

} // namespace

TEST_F(ResetQuestion, ItsButtonsSpeakTheInterfaceLanguage)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    start(preferencesWith("<key>CurrentLanguageID</key>\n<string>de</string>\n"
                          "<key>CurrentPanelId</key>\n<string>options</string>\n"
                          "<key>RestoreLastScreen</key>\n<true/>\n"));
    Window7& w = Window7::instance();
    activateWindow(w);
    waitUntilIdle();
    ASSERT_TRUE(w.Option_ResetAllDataButton().peer()->isVisible());

    // German from the start: Qt's German Cancel.
    EXPECT_EQ(buttonsOfTheQuestion(), QStringList({QStringLiteral("OK"), QStringLiteral("Abbrechen")}));

    // Languages chosen on the options page: Persian, which Qt speaks;
    // Swedish, from Qt's older catalogue of all its texts; Slovak, whose
    // catalogue keeps Cancel where Qt no longer asks for it; Romanian, which
    // Qt does not speak.
    struct Case {
        const char* language;
        QStringList buttons;
    };
    const std::vector<Case> cases {
        {"پارسی", {"تأیید", "انصراف"}},
        {"Svenska", {"OK", "Avbryt"}},
        {"Slovenčina", {"OK", "Zrušiť"}},
        {"Română", {"OK", "Cancel"}},
        {"English", {"OK", "Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        {
            MenuChoice choice(QString::fromUtf8(c.language));
            clickOn(w.Option_LanguageMenu());
            ASSERT_EQ(choice.chosen.section(QStringLiteral(" ("), 0, 0), QString::fromUtf8(c.language));
        }
        EXPECT_EQ(buttonsOfTheQuestion(), c.buttons);
    }
}
