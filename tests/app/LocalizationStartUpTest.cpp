// The language at start-up, on the real application object.
#include "TestSupport.h"

#include "app/App.h"
#include "app/TAK_Debug.h"
#include "mainwindow/Window7.h"
#include "platform/Dialogs.h"
#include "platform/SecretStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;
using testsupport::TempFolder;
using testsupport::writeFile;

// The start-up loads the stored language; a language change afterwards works
// the same way. Neither leaves the transient file behind.
TEST(LocalizationStartUp, StartUpLoadsTheStoredLanguageAndLeavesNoTransientFile)
{
    TempFolder home;
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    platform::setSecretStore(std::make_unique<platform::MemorySecretStore>());
    const fs::path folder = home / "ZarvoVerevu2014";
    writeFile(folder / "prefs.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n<dict>\n\t<key>CurrentLanguageID</key>\n\t<string>fr</string>\n"
              "</dict>\n</plist>\n");
    QStringList messages;
    platform::setMessageBoxObserver([&](const QString& text) { messages << text; });
    {
        int argc = 1;
        char name[16] = "verevu-test";
        char* argv[2] = {name, nullptr};
        App app(argc, argv);
        app.Event_Open();
        EXPECT_EQ(app.pref_CurrentLanguageID, QStringLiteral("fr"));
        EXPECT_EQ(app.currentLanguageLabel, QStringLiteral("Langue"));
        EXPECT_FALSE(fs::exists(folder / "language.xml"));

        app.pref_CurrentLanguageID = QStringLiteral("ka");
        app.loadLocalizationData(app.pref_CurrentLanguageID);
        EXPECT_EQ(app.pref_CurrentLanguageID, QStringLiteral("ka"));
        EXPECT_FALSE(fs::exists(folder / "language.xml"));
        Window7::destroyInstance();
        TAK_Debug::destroyInstance();
    }
    platform::setMessageBoxObserver(nullptr);
    platform::setSecretStore(nullptr);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}
