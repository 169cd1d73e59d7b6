/*
 * Prepares an application object with known data for the table tests and turns tables into text or
 * pictures that can be compared. SetUp loads the matches and default results, after which
 * setResults can swap in records built by the xml helpers. Those records travel as real
 * property-list files through readTree, so the program's own reader parses them. describeTable
 * reduces a filled table to one line per cell, and renderTable and savePicture draw one and store
 * it.
 */
#include "TablesTestSupport.h"

#include "plist/plist.h"
#include "plist/plistDict.h"
#include "tournament/TAK_ComparableItemsSorter.h"
#include "views/calendar/MatchRowCell.h"
#include "views/calendar/MatchesSectionHeaderCell.h"
#include "views/groups/GroupRowCell.h"
#include "views/groups/GroupsSectionHeaderCell.h"

#include <QDir>

#include <ctime>
#include <typeinfo>

namespace fs = std::filesystem;

namespace tablestest {

namespace xml {

std::string event(int side, int minute, const std::string& code)
{
    // The added minutes are fixed at 0 and the shirt number at 9; only side, minute and code vary.
    return dict(key("T") + integer(side) + key("M") + integer(minute) + key("ME") + integer(0) + key("P")
        + string("9") + key("K") + string(code));
}

std::string record(const std::string& events)
{
    // A T1S event for side 0 at minute 0 always comes first, so even record("") holds one event.
    return dict(key("E") + array(event(0, 0, "T1S") + events));
}

} // namespace xml

void TextRecordingGraphics::setTextSize(int pixels)
{
    // The base class is called first, so its own state and recording stay as they would be without
    // the extra note.
    RecordingGraphics::setTextSize(pixels);
    calls << QStringLiteral("size(%1)").arg(pixels);
}

void TextRecordingGraphics::setBold(bool bold)
{
    RecordingGraphics::setBold(bold);
    calls << QStringLiteral("bold(%1)").arg(bold ? 1 : 0);
}

std::unique_ptr<TextRecordingGraphics> anchorSurface(int width, int height)
{
    auto g = std::make_unique<TextRecordingGraphics>(width, height);
    g->charWidth = 0;
    g->lineHeight = 0;
    g->ascent = 0;
    return g;
}

QStringList only(const QStringList& calls, const QString& prefix)
{
    QStringList out;
    for (const QString& call : calls) {
        if (call.startsWith(prefix))
            out << call;
    }
    return out;
}

void TablesTest::SetUp()
{
    HeadlessAppFixture::SetUp();
    // Kick-offs in the tournament's time unless a test chooses local time.
    app->pref_ConvertMatchDateToLocalTimezone = false;
    loadBuiltInData();
    app->loadResultsData();
    app->buildIndexes();
    // A failure here is fatal in SetUp, so GoogleTest skips the test body instead of running it on
    // incomplete data.
    ASSERT_EQ(app->byDateIndex->getItemCount(), 64);
}

Node TablesTest::readTree(const std::string& body)
{
    // The serial gives each tree its own file name, so several calls in one test do not overwrite
    // each other.
    static int serial = 0;
    const fs::path file = folder() / ("tree" + std::to_string(++serial) + ".xml");
    testsupport::writeFile(file,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n"
            + body + "</dict>\n</plist>\n");
    plist data(file);
    return data.root;
}

void TablesTest::setResults(const std::map<int, std::string>& records, const std::string& standing)
{
    using namespace xml;
    std::string results;
    // Records are found by position, so the array needs an entry for each of the 64 matches. With
    // only match 48 given, 48 empty dictionaries go before it and 15 after.
    for (int match = 0; match < 64; ++match) {
        const auto found = records.find(match);
        results += found != records.end() ? found->second : dict("");
    }
    std::string body = key("MatchesResults") + array(results);
    if (!standing.empty())
        body += key("Standing") + dict(standing);
    const Node root = readTree(body);
    app->matchesResults = root->child("MatchesResults");
    // Without a standing text, the standing already loaded is left as it was.
    if (!standing.empty())
        app->standing = root->child("Standing");
}

QStringList describeTable(const TAK_UI_ScrollViewTable& table)
{
    QStringList lines;
    for (int32_t i = 0; i < table.getCellItemCount(); ++i) {
        const auto view = table.getCellItem(i);
        const auto* cell = dynamic_cast<const TAK_UI_TableCellView*>(view.get());
        // Reached for a null cell as well as for a view that is no table cell.
        if (!cell) {
            lines << QStringLiteral("none");
            continue;
        }
        if (auto* header = dynamic_cast<const MatchesSectionHeaderCell*>(cell)) {
            lines << QStringLiteral("header %1 %2,%3,%4%5")
                         .arg(header->tag.toString())
                         .arg(header->bgColor.red)
                         .arg(header->bgColor.green)
                         .arg(header->bgColor.blue)
                         .arg(cell->cellType == 1 ? QString() : QStringLiteral(" (not a section)"));
        } else if (dynamic_cast<const GroupsSectionHeaderCell*>(cell)) {
            lines << QStringLiteral("header %1%2")
                         .arg(cell->tag.toString(), cell->cellType == 1 ? QString() : QStringLiteral(" (not a section)"));
        } else if (auto* row = dynamic_cast<const MatchRowCell*>(cell)) {
            QString line = QStringLiteral("row %1").arg(cell->tag.toString());
            // Match numbers count from 1 and tags from 0, so the row with tag 0 must show number
            // 1. The number is added to the line only when the two disagree.
            if (row->matchNumber != cell->tag.toInt() + 1)
                line += QStringLiteral(" number %1").arg(row->matchNumber);
            lines << line + (cell->cellType == 0 ? QString() : QStringLiteral(" (not a row)"));
        } else if (dynamic_cast<const GroupRowCell*>(cell)) {
            lines << QStringLiteral("row %1%2")
                         .arg(cell->tag.toString(), cell->cellType == 0 ? QString() : QStringLiteral(" (not a row)"));
        } else if (typeid(*cell) == typeid(TAK_UI_TableCellView) && cell->height() == 4 && cell->cellType == -1
                   && !cell->tag.isValid()) {
            // The exact type is compared because the header and row cells derive from the same
            // base class, which a cast would accept for them too.
            lines << QStringLiteral("spacer");
        } else {
            lines << QStringLiteral("other");
        }
    }
    return lines;
}

QImage renderTable(TAK_UI_ScrollViewTable& table, int width, int height)
{
    table.setBounds(0, 0, width, height);
    const platform::PicturePtr picture = table.getAsPicture(width, height, 32);
    // A table that gives no picture yields a null image, which the caller can test for.
    return picture ? picture->composedImage() : QImage();
}

void savePicture(const QImage& image, const QString& fileName)
{
    const QString folder = QString::fromStdString((testsupport::buildDir() / "test-output").string());
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + fileName)) << fileName.toStdString();
}

} // namespace tablestest
