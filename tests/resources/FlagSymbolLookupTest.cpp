// The flag and symbol lookups of the artwork layer, on the display
// this process runs on: built twice, at scale 1 and with QT_SCALE_FACTOR=2,
// so that both the normal pictures and the double-resolution twins (marked
// 144 dpi) are checked. Pictures are compared with the files named here
// independently of the generator.
//
// Accessors keep what they load for the life of the process, and the first
// test looks at pictures before anything else loads them: the tests run in
// the order written.
#include "ResourcesTestSupport.h"
#include "TestSupport.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "resources/FlagCatalogue.h"
#include "resources/SymbolCatalogue.h"
#include "resources/artwork/Artwork.h"
#include "resources/flags/FlagLookup.h"
#include "resources/flags/Flags.h"
#include "resources/symbols/SymbolLookup.h"
#include "resources/symbols/Symbols.h"
#include "platform/windows/ScreenDensity.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;
using namespace resourcestest;

namespace {

// The size a picture is drawn at: a double-resolution twin at half its pixels.
int displayWidth(const platform::Picture* picture)
{
    // A twin 64 pixels wide is drawn 32 wide; an odd width would lose its half pixel.
    return platform::isRetinaPicture(picture) ? picture->width() / 2 : picture->width();
}

int displayHeight(const platform::Picture* picture)
{
    return platform::isRetinaPicture(picture) ? picture->height() / 2 : picture->height();
}

bool highDensityRun()
{
    // Compares the text itself: the run has to set exactly 2, since 2.0 would count as the normal
    // run.
    return qgetenv("QT_SCALE_FACTOR") == "2";
}

// A count of the display questions: the main-window provider is asked once
// per high-density test.
class LookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The provider has to be in place before the display is first asked, and it captures this
        // fixture by address.
        platform::setMainWindowProvider([this]() -> platform::Window* {
            ++displayAsked;
            return nullptr; // the application's own device pixel ratio answers
        });
        retina = platform::isRetinaDisplay();
        // The question just above went through the provider as well, so the count starts again
        // from zero for the test body.
        displayAsked = 0;
    }
    void TearDown() override
    {
        // Takes the provider away while the fixture still exists; left in place, it would count
        // into a destroyed object.
        platform::setMainWindowProvider({});
    }

    // The picture must be the file's pixels, at the resolution of the display kind.
    void expectPictureOfFile(const platform::PicturePtr& picture, const QString& file, bool twin)
    {
        SCOPED_TRACE(file.toStdString());
        // A failed ASSERT leaves just this helper, and the calling test goes on with its next
        // picture.
        ASSERT_TRUE(picture);
        // Read straight from the build's resources folder, so the expectation holds even while a
        // test points the program at a temporary folder.
        const QImage expected(QString::fromStdString((buildResources() / file.toStdString()).string()));
        ASSERT_FALSE(expected.isNull());
        // Both sides are brought to one format first, since images stored in different formats may
        // not be compared by their bytes.
        EXPECT_EQ(picture->image().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(platform::isRetinaPicture(picture.get()), twin);
        EXPECT_EQ(picture->horizontalResolution, twin ? 144 : 72);
        // drawn at the size of the normal picture either way
        EXPECT_EQ(displayWidth(picture.get()), twin ? expected.width() / 2 : expected.width());
    }

    // Set by SetUp for each test. The tests use it to choose between the normal file and its twin.
    bool retina = false;
    // Tests set this to zero right before the one lookup whose questions they count.
    int displayAsked = 0;
};

// Keeps the file name, as the lookups find a picture by its name in the folder.
void copyResource(const QString& file, const fs::path& folder)
{
    fs::copy_file(buildResources() / file.toStdString(), folder / file.toStdString(), fs::copy_options::overwrite_existing);
}

} // namespace

TEST_F(LookupTest, RunsOnTheDisplayKindItWasBuiltFor)
{
    // Guards the two runs: if the scale factor did not take effect, both would check the normal
    // pictures and the twins would go untested.
    EXPECT_EQ(retina, highDensityRun());
}

TEST_F(LookupTest, MissingPictureGivesNoneWithoutFallbackUntilItsFileAppears)
{
    // A flag and a symbol that no earlier test has loaded.
    testsupport::TempFolder temp;
    // The file this display needs, and below it the other one of the pair, which must not be taken
    // in its place.
    const QString flag = flagFileName("GHA", "S", retina);
    const QString otherFlag = flagFileName("GHA", "S", !retina);
    const QString symbol = symbolFileName("kEventTE2E", "S", retina);
    const QString otherSymbol = symbolFileName("kEventTE2E", "S", !retina);
    // Declared outside the block so that the pictures can still be compared after the temporary
    // folder is no longer in use.
    platform::PicturePtr flagPicture, symbolPicture;
    {
        ResourcesFolder resources(temp.path());
        // This first miss must not be remembered, or the lookup after the copy below would fail
        // too.
        EXPECT_EQ(flags::flagOfTeam("GHA", "S"), nullptr);
        EXPECT_EQ(symbols::symbolForEventType("TE2E", "S"), nullptr);
        // The other picture of the pair does not stand in, nor does the unknown flag.
        copyResource(otherFlag, temp.path());
        copyResource(otherSymbol, temp.path());
        copyResource(unknownFlagFileName("S"), temp.path());
        EXPECT_EQ(flags::flagOfTeam("GHA", "S"), nullptr);
        EXPECT_EQ(symbols::symbolForEventType("TE2E", "S"), nullptr);
        // Once the file is there, the next lookup loads it.
        copyResource(flag, temp.path());
        copyResource(symbol, temp.path());
        flagPicture = flags::flagOfTeam("GHA", "S");
        symbolPicture = symbols::symbolForEventType("TE2E", "S");
        expectPictureOfFile(flagPicture, flag, retina);
        expectPictureOfFile(symbolPicture, symbol, retina);
        // With the file gone, a lookup that read it again would come back empty.
        fs::remove(temp / flag.toStdString());
    }
    // Held from then on, whatever happens to the file.
    EXPECT_EQ(flags::flagOfTeam("GHA", "S"), flagPicture);
    // Compares pointers, so an equal picture loaded afresh from the build's own folder would fail.
    EXPECT_EQ(symbols::symbolForEventType("TE2E", "S"), symbolPicture);
}

TEST_F(LookupTest, EveryTeamFlagInEverySizeFollowsTheDisplay)
{
    for (const QString& code : kTeamCodes)
        for (const QString& size : kFlagSizes) {
            SCOPED_TRACE((code + " " + size).toStdString());
            displayAsked = 0;
            const platform::PicturePtr picture = flags::flagOfTeam(code, size);
            // One question per lookup: none would mean a fixed choice of file, two a repeated
            // decision.
            EXPECT_EQ(displayAsked, 1);
            expectPictureOfFile(picture, flagFileName(code, size, retina), retina);
            // The same object is expected, not just the same pixels.
            EXPECT_EQ(flags::flagOfTeam(code, size), picture) << "not the held picture";
        }
    // Wired to the accessor of that very file, whose picture stays marked.
    const platform::PicturePtr zodada = flags::flagOfTeam("BRA", "M");
    // The capital X belongs to this accessor, which follows the spelling of its file; the other
    // twins named here have a small x.
    EXPECT_EQ(zodada, retina ? BRA_M2X() : BRA_M());
    EXPECT_EQ(flags::flagOfTeam("CRO", "M"), retina ? CRO_M2x() : CRO_M());
    EXPECT_EQ(flags::flagOfTeam("ALG", "L"), retina ? ALG_L2x() : ALG_L());
    EXPECT_EQ(flags::flagOfTeam("USA", "S"), retina ? USA_S2x() : USA_S());
    EXPECT_EQ(platform::isRetinaPicture((retina ? BRA_M2X() : BRA_M()).get()), retina);
}

TEST_F(LookupTest, PlaceholdersAndOtherCodesGetTheUnknownFlagOfTheSize)
{
    struct Case {
        const char* code;
        bool placeholder; // answered without asking the display
    };
    // In this table a leading W or a digit from 1 to 4 makes a placeholder, alone or with more
    // text behind it, while 0, 5 and 9 do not. L counts with 61 and 62 but not with 59 or alone.
    // Team codes have to match whole: a blank, lower case or an extra letter leads to the unknown
    // flag.
    const Case cases[] = {
        { "W49", true },  { "W62", true },   { "L61", true },  { "L62", true }, { "1A", true },
        { "2H", true },   { "3X", true },    { "4", true },    { "W", true },   { "1A (not found)", true },
        { "L59", false }, { "L", false },    { "0A", false },  { "5B", false }, { "9Z", false },
        { "", false },    { "XYZ", false },  { "BRA ", false }, { "bra", false }, { " BRA", false },
        { "BRAZ", false }, { "BRA (not found)", false },
    };
    // Same order as kFlagSizes, because one index is used for both below.
    const std::function<platform::PicturePtr()> unknown[] = { &unknown_flag_L, &unknown_flag_M, &unknown_flag_S };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::string("'") + c.code + "' " + kFlagSizes[i].toStdString());
            displayAsked = 0;
            const platform::PicturePtr picture = flags::flagOfTeam(QString::fromUtf8(c.code), kFlagSizes[i]);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture, unknown[i]());
            // A code that is no placeholder goes through the display question first, although the
            // unknown flag it ends with is the same on both displays.
            EXPECT_EQ(displayAsked, c.placeholder ? 0 : 1);
            // False in both runs: the unknown flag has no twin, so a high-density display gets the
            // 72 dpi picture too.
            expectPictureOfFile(picture, unknownFlagFileName(kFlagSizes[i]), false);
        }
        // Any other size gives nothing, without asking the display.
        for (const char* size : { "", "X", "l", "SS", "2" }) {
            SCOPED_TRACE(std::string("'") + c.code + "' size '" + size + "'");
            displayAsked = 0;
            // The size is refused before the code matters, even for placeholders, which otherwise
            // get an answer.
            EXPECT_EQ(flags::flagOfTeam(QString::fromUtf8(c.code), QString::fromUtf8(size)), nullptr);
            EXPECT_EQ(displayAsked, 0);
        }
    }
    displayAsked = 0;
    // A real team is no exception: the size has to match in case as well.
    EXPECT_EQ(flags::flagOfTeam("BRA", "l"), nullptr);
    EXPECT_EQ(displayAsked, 0);
}

TEST_F(LookupTest, EverySymbolInBothSizesFollowsTheDisplay)
{
    using Lookup = platform::PicturePtr (*)(const QString&, const QString&);
    // The three lookups share one signature, so the loop can treat them alike. Any family other
    // than event and role goes to the statistics lookup.
    auto lookupOf = [](const QString& family) -> Lookup {
        if (family == QLatin1String("event"))
            return &symbols::symbolForEventType;
        if (family == QLatin1String("role"))
            return &symbols::symbolForPlayerType;
        return &symbols::symbolForStatType;
    };
    for (const SymbolStem& stem : allSymbolStems())
        for (const QString& size : kSymbolSizes) {
            SCOPED_TRACE((stem.family + " " + stem.code + " " + size).toStdString());
            const Lookup lookup = lookupOf(stem.family);
            displayAsked = 0;
            const platform::PicturePtr picture = lookup(stem.code, size);
            // Same rule as for the flags: the display is asked once for each symbol looked up.
            EXPECT_EQ(displayAsked, 1);
            expectPictureOfFile(picture, symbolFileName(stem.stem, size, retina), retina);
            EXPECT_EQ(lookup(stem.code, size), picture) << "not the held picture";
        }
    // The codes differ from the accessor names: GA leads to kEventGA and MF to kRoleMF, while a
    // statistic is looked up by its full key.
    EXPECT_EQ(symbols::symbolForEventType("GA", "S"), retina ? kEventGA_S2x() : kEventGA_S());
    EXPECT_EQ(symbols::symbolForStatType("kStatCornersKiks", "M"), retina ? kStatCornersKiks_M2x() : kStatCornersKiks_M());
    EXPECT_EQ(symbols::symbolForPlayerType("MF", "M"), retina ? kRoleMF_M2x() : kRoleMF_M());
    EXPECT_EQ(platform::isRetinaPicture((retina ? kEventGA_S2x() : kEventGA_S()).get()), retina);
}

TEST_F(LookupTest, SymbolLookupsKnowOnlyTheirOwnCodesAndTheTwoSizes)
{
    struct Case {
        const char* what;
        platform::PicturePtr (*lookup)(const QString&, const QString&);
        const char* code;
        const char* size;
        // What the row expects; the plain displayAsked in the loop is the fixture's counter.
        bool displayAsked;
    };
    // With size S or M the display is asked even though the code turns out to be unknown; any
    // other size is refused before that. The coach is a role without a symbol, so both sizes give
    // nothing.
    const Case cases[] = {
        { "the coach", &symbols::symbolForPlayerType, "CO", "S", true },
        { "the coach, medium", &symbols::symbolForPlayerType, "CO", "M", true },
        { "no role", &symbols::symbolForPlayerType, "", "S", true },
        { "a role in lower case", &symbols::symbolForPlayerType, "gk", "M", true },
        { "a role in the large size", &symbols::symbolForPlayerType, "GK", "L", false },
        { "a role without size", &symbols::symbolForPlayerType, "GK", "", false },
        { "a picture name", &symbols::symbolForEventType, "kEventGA", "S", true },
        { "an event code with a blank", &symbols::symbolForEventType, "GA ", "S", true },
        { "a statistic key to the event lookup", &symbols::symbolForEventType, "kStatGoals", "S", true },
        { "an event code to the role lookup", &symbols::symbolForPlayerType, "GA", "S", true },
        { "an event in the large size", &symbols::symbolForEventType, "GA", "L", false },
        { "a statistic key without its prefix", &symbols::symbolForStatType, "Goals", "S", true },
        { "a role code to the statistic lookup", &symbols::symbolForStatType, "GK", "M", true },
        { "a statistic in a lower-case size", &symbols::symbolForStatType, "kStatGoals", "s", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        displayAsked = 0;
        EXPECT_EQ(c.lookup(QString::fromUtf8(c.code), QString::fromUtf8(c.size)), nullptr);
        EXPECT_EQ(displayAsked, c.displayAsked ? 1 : 0);
    }
}

TEST_F(LookupTest, EveryAccessorOfThisDisplayKindLoadsItsOwnFile)
{
    // This run's half of the accessors (the normal pictures, or the twins);
    // the other half is loaded by the other run.
    for (size_t i = 0; i < flags::kFlagFiles.size(); ++i) {
        const flags::FlagFile& file = flags::kFlagFiles[i];
        // Skips the files of the other display kind. Unknown flags have no partner and are checked
        // in both runs.
        if (file.pairedWith >= 0 && file.retinaTwin != retina)
            continue;
        // Accessors and files are parallel arrays: entry i of one must load entry i of the other.
        // Two accessors in the wrong order show up where the picture sizes differ.
        const platform::PicturePtr picture = flags::kAccessors[i]();
        ASSERT_TRUE(picture) << file.fileName;
        // The catalogue's sizes are in the file's own pixels, so a twin is not halved here.
        EXPECT_EQ(picture->width(), file.width) << file.fileName;
        EXPECT_EQ(picture->height(), file.height) << file.fileName;
        EXPECT_EQ(flags::kAccessors[i](), picture);
    }
    for (size_t i = 0; i < symbols::kSymbolFiles.size(); ++i) {
        const symbols::SymbolFile& file = symbols::kSymbolFiles[i];
        // No test for a partner is needed, as each symbol has a twin.
        if (file.retinaTwin != retina)
            continue;
        const platform::PicturePtr picture = symbols::kAccessors[i]();
        ASSERT_TRUE(picture) << file.fileName;
        EXPECT_EQ(picture->width(), file.width) << file.fileName;
        EXPECT_EQ(picture->height(), file.height) << file.fileName;
    }
}

// Every flag and symbol as the views draw them, at their display size: the
// flags under the overlay of the calendar on a light ground, the symbols on
// the dark rows of the match detail and on light. For review by eye.
TEST_F(LookupTest, ContactSheetOfEveryFlagAndSymbol)
{
    // The layout below is in display units; just the image and the painter are enlarged, so both
    // runs produce the same arrangement.
    const int scale = retina ? 2 : 1;
    const int margin = 10;
    const int flagCell = 64, flagRow = 100, flagColumns = 11;
    const int symbolCell = 110, symbolRow = 46, symbolColumns = 6;
    QStringList flagCodes = kTeamCodes;
    // A placeholder code at the end puts the unknown flag on the sheet as well.
    flagCodes << QStringLiteral("W49");
    const QList<SymbolStem> stems = allSymbolStems();
    // Division rounded up, so that a last, partly filled row gets its space: 33 codes in 11
    // columns give 43 / 11 = 3 rows.
    const int flagRows = int((flagCodes.size() + flagColumns - 1) / flagColumns);
    const int symbolRows = int((stems.size() + symbolColumns - 1) / symbolColumns);
    // The wider block decides: flags need 11 x 64 = 704 and symbols 6 x 110 = 660, which with two
    // margins makes 724.
    const int width = margin * 2 + std::max(flagColumns * flagCell, symbolColumns * symbolCell);
    const int height = margin * 3 + flagRows * flagRow + symbolRows * symbolRow;

    QImage sheet(width * scale, height * scale, QImage::Format_ARGB32);
    sheet.fill(QColor(0xd6, 0xd6, 0xd6));
    QPainter painter(&sheet);
    // At scale 2 a twin drawn at half its pixel size covers as many sheet pixels as it has itself,
    // so it is shown without resampling.
    painter.scale(scale, scale);
    // Draws through the same painter as the labels and grounds, so whatever comes later in the
    // code lies on top.
    platform::PainterGraphics g(&painter, width, height);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);

    // A failed ASSERT in here leaves just the lambda: the missing flag is reported and leaves a
    // gap, and the sheet is still finished.
    auto drawFlag = [&](const platform::PicturePtr& flag, int x, int y) {
        ASSERT_TRUE(flag);
        const int w = displayWidth(flag.get()), h = displayHeight(flag.get());
        g.drawPicture(flag.get(), x, y, w, h, 0, 0, flag->width(), flag->height());
        const platform::PicturePtr effect = flag_effect_sx();
        // The overlay is stretched to stand out by one unit on each side: a flag of 32 x 20 gets
        // it at 34 x 22. It has to follow the flag, or the flag would cover it.
        g.drawPicture(effect.get(), x - 1, y - 1, w + 2, h + 2, 0, 0, effect->width(), effect->height());
    };
    for (qsizetype i = 0; i < flagCodes.size(); ++i) {
        // Position from the running index: number 12 falls into column 1 of row 1, so x = 10 + 64
        // + 6 = 80 and y = 110.
        const int x = margin + int(i % flagColumns) * flagCell + 6;
        int y = margin + int(i / flagColumns) * flagRow;
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, y, flagCell, 10), Qt::AlignLeft, flagCodes[i]);
        y += 12;
        // The large flag stands under its label, the medium one 36 below that, and the small one
        // to the right of the medium.
        drawFlag(flags::flagOfTeam(flagCodes[i], "L"), x, y);
        drawFlag(flags::flagOfTeam(flagCodes[i], "M"), x, y + 36);
        drawFlag(flags::flagOfTeam(flagCodes[i], "S"), x + 40, y + 36);
    }
    const int symbolsTop = margin * 2 + flagRows * flagRow;
    for (qsizetype i = 0; i < stems.size(); ++i) {
        const SymbolStem& stem = stems[i];
        const int x = margin + int(i % symbolColumns) * symbolCell;
        const int y = symbolsTop + int(i / symbolColumns) * symbolRow;
        // Two grounds side by side, dark and then light, each 52 wide and 26 high; together they
        // fit the cell of 110.
        painter.fillRect(QRect(x, y, 52, 26), QColor(0x1a, 0x1c, 0x20));
        painter.fillRect(QRect(x + 52, y, 52, 26), QColor(0xf4, 0xf4, 0xf4));
        int px = x + 4;
        for (int panel = 0; panel < 2; ++panel)
            for (const QString& size : kSymbolSizes) {
                platform::PicturePtr symbol = stem.family == QLatin1String("event") ? symbols::symbolForEventType(stem.code, size)
                    : stem.family == QLatin1String("role")                           ? symbols::symbolForPlayerType(stem.code, size)
                                                                                     : symbols::symbolForStatType(stem.code, size);
                // Unlike in the flag lambda, a failure here ends the whole test, and no sheet is
                // saved.
                ASSERT_TRUE(symbol);
                const int w = displayWidth(symbol.get()), h = displayHeight(symbol.get());
                // Centred on the middle of the ground, 13 below its top: a symbol 20 high starts
                // at y + 3.
                g.drawPicture(symbol.get(), px, y + 13 - h / 2, w, h, 0, 0, symbol->width(), symbol->height());
                px += w + 4;
                // After the medium symbol the pen jumps to the light ground for the second pass.
                // This relies on M being the last of the symbol sizes; after the second pass the
                // jump has no effect.
                if (size == QLatin1String("M"))
                    px = x + 52 + 4;
            }
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, y + 28, symbolCell, 12), Qt::AlignLeft, stem.stem);
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    const QString folder = QString::fromStdString((testsupport::buildDir() / "test-output").string());
    // Succeeds as well when the folder is already there.
    QDir().mkpath(folder);
    // The scale is part of the name, so the two runs do not overwrite each other's sheet.
    EXPECT_TRUE(sheet.save(folder + QStringLiteral("/flags-symbols-%1x.png").arg(scale)));
}
