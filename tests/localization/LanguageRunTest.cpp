// The real executable keeps the stored interface language, or falls back to
// English when the stored code names no built-in language.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using testsupport::AppRun;
using testsupport::readFile;
using testsupport::runApplication;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// A preferences file holding just the language code. The code goes in unescaped, so it must not
// contain XML markup characters.
std::string prefsWithLanguage(const std::string& code)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CurrentLanguageID</key>\n\t<string>" +
           code + "</string>\n</dict>\n</plist>\n";
}

} // namespace

TEST(LanguageRun, TheStoredLanguageIsKeptOrReplacedByEnglish)
{
    // Each pair is the stored code and the code expected in the file after the run. An unknown
    // code and an empty one both end as en.
    const std::pair<const char*, const char*> cases[] = {{"de", "de"}, {"zht", "zht"}, {"xx", "en"}, {"", "en"}};
    for (const auto& [stored, saved] : cases) {
        SCOPED_TRACE(std::string("stored \"") + stored + '"');
        // A new home for each case keeps the preferences of one run out of the next.
        TempFolder home;
        const fs::path folder = home / "ZarvoVerevu2014";
        writeFile(folder / "prefs.xml", prefsWithLanguage(stored));

        AppRun run;
        run.dataHome = home.path();
        run.environment << QStringLiteral("VEREVU_STARTUP_REPORT=1");
        // The run is ended once this text appears on standard error, and it must still exit with
        // code 0. The preferences are read after that, so they show what the finished run left
        // behind.
        run.terminateWhenStderrHas = "first-paint";
        const auto result = runApplication(run);
        ASSERT_FALSE(result.crashed) << result.standardError.constData();
        ASSERT_EQ(result.exitCode, 0) << result.standardError.constData();
        EXPECT_EQ(result.standardError.indexOf("message: "), -1) << result.standardError.constData();

        const std::string prefs = readFile(folder / "prefs.xml");
        EXPECT_NE(prefs.find("<key>CurrentLanguageID</key>\n\t<string>" + std::string(saved) + "</string>\n"),
                  std::string::npos)
            << prefs;
        // The transient language file must not outlive the run.
        EXPECT_FALSE(fs::exists(folder / "language.xml"));
    }
}
