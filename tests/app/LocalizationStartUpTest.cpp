// The language at start-up, on the real application object.
#include "HeadlessAppFixture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class LocalizationStartUp : public testsupport::HeadlessAppFixture {};

} // namespace

// The start-up loads the stored language; a language change afterwards works
// the same way. Neither leaves the transient file behind.
TEST_F(LocalizationStartUp, StartUpLoadsTheStoredLanguageAndLeavesNoTransientFile)
{
    start(testsupport::preferencesWith("\t<key>CurrentLanguageID</key>\n\t<string>fr</string>\n"));
    EXPECT_EQ(app->pref_CurrentLanguageID, QStringLiteral("fr"));
    EXPECT_EQ(app->currentLanguageLabel, QStringLiteral("Langue"));
    EXPECT_FALSE(fs::exists(folder() / "language.xml"));

    app->pref_CurrentLanguageID = QStringLiteral("ka");
    app->loadLocalizationData(app->pref_CurrentLanguageID);
    EXPECT_EQ(app->pref_CurrentLanguageID, QStringLiteral("ka"));
    EXPECT_FALSE(fs::exists(folder() / "language.xml"));
    // Nor does closing show a message.
    Window7::destroyInstance();
    TAK_Debug::destroyInstance();
    app.reset();
    EXPECT_TRUE(messageBoxes.isEmpty()) << messageBoxes.join('|').toStdString();
}
