// The property-list store on the desktop: its dump fills the real clipboard,
// its debug errors show in the real message box, and the state of real
// windows and controls (offscreen) is kept in a file and put back.
#include "HeadlessAppFixture.h"
#include "TestSupport.h"

#include "app/App.h"
#include "app/ControlStateAdapters.h"
#include "platform/windows/Clipboard.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Menu.h"
#include "platform/windows/StandardControls.h"
#include "platform/windows/Window.h"
#include "plist/plist.h"
#include "toolkit/buttons/TAK_UI_Button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>

namespace fs = std::filesystem;
using testsupport::writeFile;

namespace {

// Ends inside an open dict: each user appends its entries, if it has some, and then the closing
// dict and plist tags, or the document is not well formed.
const std::string kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n";

// The application object, which connects the store to the desktop.
class PlistDesktop : public testsupport::HeadlessAppFixture {};

} // namespace

// The clipboard is compared with DumpText() of the same store, read once through Qt and once
// through the program's own clipboard function, so that both are shown to reach the same
// clipboard.
TEST_F(PlistDesktop, TheDumpFillsTheDesktopClipboard)
{
    writeFile(home / "a.xml", kHeader + "\t<key>Team</key>\n\t<string>A &lt;1&gt;</string>\n"
                                          "\t<key>On</key>\n\t<true/>\n</dict>\n</plist>\n");
    plist file(home / "a.xml");
    // A known text goes in first, so that what an earlier step left on the clipboard cannot pass
    // for the dump.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    file.Dump();
    const QString expected = QString::fromStdString(file.DumpText());
    // Checked on its own, because the comparisons below would also hold for a wrong dump: the
    // value stays escaped as in the file, and the line ends in a carriage return.
    EXPECT_TRUE(expected.contains(QStringLiteral("\t<string>A &lt;1&gt;</string>\r"))) << expected.toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_EQ(platform::clipboardText(), expected);
}

// The same wrong call, an integer set on a string node, is made with debug off, with debug on and
// without the application object. The error is recorded each time, and only the second call adds a
// box.
TEST_F(PlistDesktop, NodeErrorsShowInTheMessageBoxOnlyWhileDebugIsOn)
{
    writeFile(home / "a.xml", kHeader + "\t<key>Name</key>\n\t<string>x</string>\n</dict>\n</plist>\n");
    plist file(home / "a.xml");
    file.root->SetInteger("Name", 3);
    EXPECT_TRUE(file.error());
    EXPECT_TRUE(messageBoxes.isEmpty());

    file.setDebug(true);
    file.root->SetInteger("Name", 3);
    EXPECT_EQ(messageBoxes, QStringList {QStringLiteral("Type Mismatch: Name is a string")});
    // A value of the node's own type is no error, so the count stays at the one box from before.
    file.root->SetString("Name", "y");
    EXPECT_EQ(messageBoxes.size(), 1);

    // Without the application object the store shows nothing.
    app.reset();
    // A new store on the same file, which starts without an error, so the one found below comes
    // from its own call. The list of boxes belongs to the fixture and outlives the application
    // object: it still holds the earlier box, hence 1 and not 0.
    plist later(home / "a.xml");
    later.setDebug(true);
    later.root->SetInteger("Name", 3);
    EXPECT_TRUE(later.error());
    EXPECT_EQ(messageBoxes.size(), 1);
}

// A shown window holding one control of each kind the state helpers keep,
// named as the program names them.
struct ShownForm {
    ShownForm(int left, int top, int width, int height)
    {
        window.setBounds(left, top, width, height);
        address.setBounds(10, 10, 200, 22);
        label.setBounds(10, 40, 200, 22);
        box.setBounds(10, 70, 200, 22);
        restoreSwitch.setBounds(10, 100, 40, 21);
        // The list's type is spelled out because the four pointers have different types, from
        // which a plain braced list could not deduce one.
        for (platform::Control* control : std::initializer_list<platform::Control*> {&address, &label, &box, &restoreSwitch})
            window.addControl(control);
        window.show();
    }

    // Declared first and so destroyed last: the controls go while the window they were added to
    // still exists.
    platform::Window window;
    platform::TextField address { QStringLiteral("ProxyAddress") };
    platform::Label label { QStringLiteral("LanguageLabel") };
    platform::CheckBox box { QStringLiteral("UseProxy") };
    TAK_UI_Button restoreSwitch { QStringLiteral("RestoreLastScreen") };
};

// The first form's state is written through the adapters and saved, then a second store reads the
// file into another form with other bounds and no values. The checks read the controls and their
// Qt widgets, not the adapters.
TEST_F(PlistDesktop, RealWindowsAndControlsAreKeptInAFileAndPutBack)
{
    ShownForm first(40, 60, 420, 300);
    first.window.setTitle(QStringLiteral("Results"));
    platform::TextField& address = first.address;
    platform::Label& label = first.label;
    platform::CheckBox& box = first.box;
    TAK_UI_Button& restoreSwitch = first.restoreSwitch;
    address.setText(QStringLiteral("proxy.example:8080"));
    label.setText(QStringLiteral("Deutsch"));
    box.setValue(true);
    restoreSwitch.setValue(true);
    std::shared_ptr<platform::MenuItem> menu = std::make_shared<platform::MenuItem>();
    for (const char* text : {"English", "-", "Deutsch", "Italiano"})
        menu->append(std::make_shared<platform::MenuItem>(QString(), QString::fromLatin1(text)));
    // The separator counts as an entry, so index 2 is "Deutsch".
    menu->children()[2]->checked = true;

    writeFile(home / "state.xml", kHeader + "</dict>\n</plist>\n");
    {
        // The block ends this store before the file is read again, so what the second form gets
        // can only come from the file.
        plist file(home / "state.xml");
        file.root->SetWindow("Main", WindowState(first.window));
        file.root->SetTextField(TextControlState(address));
        file.root->SetStaticText(TextControlState(label));
        file.root->SetCheckbox(ToggleState(box));
        file.root->SetCheckbox(ToggleState(restoreSwitch));
        file.root->SetPopup(PopupMenuState(QStringLiteral("LanguageMenu"), menu));
        file.Save();
        ASSERT_FALSE(file.error()) << file.errorMessage();
    }
    EXPECT_EQ(testsupport::xmlProblem(home / "state.xml"), QString());

    // A second window with controls of the same names, in their first state.
    ShownForm form2(300, 300, 200, 150);
    platform::Window& second = form2.window;
    platform::TextField& address2 = form2.address;
    platform::Label& label2 = form2.label;
    platform::CheckBox& box2 = form2.box;
    TAK_UI_Button& restoreSwitch2 = form2.restoreSwitch;
    // Counts how often putting the state back runs the box's action: going from off to on must run
    // it once.
    int boxActions = 0;
    box2.action = [&] { ++boxActions; };
    // Left null on purpose: GetPopup has to build the menu and hand it back through this variable.
    std::shared_ptr<platform::MenuItem> menu2;

    plist file(home / "state.xml");
    WindowState windowState(second);
    file.root->GetWindow("Main", windowState);
    TextControlState addressState(address2);
    file.root->GetTextField(addressState);
    TextControlState labelState(label2);
    file.root->GetStaticText(labelState);
    ToggleState boxState(box2);
    file.root->GetCheckbox(boxState);
    ToggleState switchState(restoreSwitch2);
    file.root->GetCheckbox(switchState);
    PopupMenuState menuState(QStringLiteral("LanguageMenu"), menu2);
    file.root->GetPopup(menuState, true);
    EXPECT_FALSE(file.error()) << file.errorMessage();
    // Lets Qt deliver the events still pending from the new title and bounds before the widgets
    // are read.
    QApplication::processEvents();

    EXPECT_EQ(second.title(), QStringLiteral("Results"));
    EXPECT_EQ(second.peer()->windowTitle(), QStringLiteral("Results"));
    EXPECT_EQ(second.left(), 40);
    EXPECT_EQ(second.top(), 60);
    EXPECT_EQ(second.width(), 420);
    EXPECT_EQ(second.height(), 300);
    EXPECT_EQ(second.contentWidget()->size(), QSize(420, 300));

    auto* line = qobject_cast<QLineEdit*>(address2.peer());
    // The cast gives null when the peer is another kind of widget, so the test stops here before
    // using it.
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("proxy.example:8080"));
    auto* text = qobject_cast<QLabel*>(label2.peer());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Deutsch"));
    auto* check = qobject_cast<QCheckBox*>(box2.peer());
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(boxActions, 1);
    EXPECT_TRUE(restoreSwitch2.value());

    ASSERT_TRUE(menu2);
    ASSERT_EQ(menu2->children().size(), 4u);
    EXPECT_TRUE(menu2->children()[1]->isSeparator());
    EXPECT_EQ(menu2->children()[3]->text, QStringLiteral("Italiano"));
    // Holds for "Deutsch" alone: the check mark is back on its entry, and neither the separator
    // nor another language has gained one.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(menu2->children()[i]->checked, i == 2) << i;
}
