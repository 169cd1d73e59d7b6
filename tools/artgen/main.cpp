// artgen: draws the interface artwork from its description list.
//
//   artgen --list artwork.txt --out <resources folder>
//   artgen --list artwork.txt --inventory <header> [--catalogue <header>]
//   artgen --list artwork.txt --split <folder>     each block as a list of its own, <name>.txt
//   artgen --list artwork.txt --contact-sheet <png> --resources <folder> [--only <group or name>] [--magnify <n>]
//   artgen --list artwork.txt --mockup <png> --resources <folder>
//   artgen --app-icon <name> --icons <folder>
//
// Pictures are painted with shapes only (no text), so every machine makes
// the same files; they need no windowing platform. The contact sheet and the
// mock-up have texts and therefore run a GUI application (offscreen is enough).

#include "AppIcon.h"
#include "ContactSheet.h"
#include "Description.h"
#include "Inventory.h"
#include "Mockup.h"
#include "Renderer.h"
#include "SplitList.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Returns the exit code as well as printing, so main can end with "return fail(...)" at each
// error. The bytes behind qPrintable live until the end of the fprintf statement, which is long
// enough here.
int fail(const QString& message)
{
    std::fprintf(stderr, "artgen: %s\n", qPrintable(message));
    return 1;
}

// Looks through the raw arguments because the choice has to be made before any application object
// exists, while the parser runs only after one has been created.
bool wantsContactSheet(int argc, char** argv)
{
    // Starts at 1 because argv[0] holds the program's own name.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--contact-sheet") == 0 || std::strcmp(argv[i], "--mockup") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Held through the base class so that either kind fits. QObject's virtual destructor makes
    // deletion through this pointer correct, and the object lives until main returns.
    std::unique_ptr<QCoreApplication> app;
    if (wantsContactSheet(argc, argv)) {
        // Must happen before QGuiApplication is constructed, since the constructor picks the
        // platform plugin. An unset or empty variable becomes "offscreen"; a value chosen by the
        // caller, such as "xcb", is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the interface artwork from its description list."));
    parser.addHelpOption();
    const QCommandLineOption listOption(QStringLiteral("list"), QStringLiteral("Description list."), QStringLiteral("file"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder to write the pictures into."), QStringLiteral("folder"));
    const QCommandLineOption splitOption(QStringLiteral("split"), QStringLiteral("Folder to write each block into as a list of its own (<name>.txt), leaving unchanged ones untouched."), QStringLiteral("folder"));
    const QCommandLineOption inventoryOption(QStringLiteral("inventory"), QStringLiteral("C++ header to write the inventory into."), QStringLiteral("file"));
    const QCommandLineOption catalogueOption(QStringLiteral("catalogue"), QStringLiteral("C++ header to write the catalogue (sizes, pairing, roles) into."), QStringLiteral("file"));
    const QCommandLineOption sheetOption(QStringLiteral("contact-sheet"), QStringLiteral("PNG contact sheet to write."), QStringLiteral("file"));
    const QCommandLineOption resourcesOption(QStringLiteral("resources"), QStringLiteral("Folder the contact sheet reads the pictures from."), QStringLiteral("folder"));
    const QCommandLineOption groupOption(QStringLiteral("only"), QStringLiteral("Only this group, or the pictures whose names begin so, on the contact sheet."), QStringLiteral("name"));
    const QCommandLineOption magnifyOption(QStringLiteral("magnify"), QStringLiteral("Enlarge the contact sheet's pictures, or each page of a mock-up written page by page."), QStringLiteral("factor"), QStringLiteral("1"));
    const QCommandLineOption mockupOption(QStringLiteral("mockup"), QStringLiteral("PNG still of the main window's pages to write."), QStringLiteral("file"));
    const QCommandLineOption appIconOption(QStringLiteral("app-icon"), QStringLiteral("Draw the program's icon under this name."), QStringLiteral("name"));
    const QCommandLineOption iconsOption(QStringLiteral("icons"), QStringLiteral("Icon theme folder to write the program's icon into."), QStringLiteral("folder"));
    parser.addOptions({ listOption, outOption, splitOption, inventoryOption, catalogueOption, sheetOption, resourcesOption, groupOption, magnifyOption, mockupOption, appIconOption, iconsOption });
    // Ends the process itself on --help or on an unknown option, so the code below sees only
    // arguments that parsed.
    parser.process(*app);

    // Needs no description list, so it is handled before --list is demanded. It returns at once,
    // and any other job on the same command line is not run.
    if (parser.isSet(appIconOption)) {
        if (!parser.isSet(iconsOption))
            return fail(QStringLiteral("--app-icon needs --icons"));
        QString error;
        if (!artgen::writeAppIcons(parser.value(iconsOption), parser.value(appIconOption), error))
            return fail(error);
        return 0;
    }

    if (!parser.isSet(listOption))
        return fail(QStringLiteral("--list is required"));
    // Passes on the path of the list instead of a loaded list, and returns before the shared
    // loading below. Combined with --out, for example, only the split is done.
    if (parser.isSet(splitOption)) {
        QString error;
        if (!artgen::writeSplitDescriptions(parser.value(listOption), parser.value(splitOption), error))
            return fail(error);
        return 0;
    }
    artgen::DescriptionList list;
    QString error;
    if (!artgen::loadDescriptionList(parser.value(listOption), list, error))
        return fail(error);

    // From here on the jobs add up: one run can write headers, pictures, sheet and mock-up from
    // the same loaded list. The first failure ends the run, and what earlier jobs wrote is not
    // undone.
    if (parser.isSet(inventoryOption) && !artgen::writeInventoryHeader(list, parser.value(inventoryOption), error))
        return fail(error);
    if (parser.isSet(catalogueOption) && !artgen::writeCatalogueHeader(list, parser.value(catalogueOption), error))
        return fail(error);

    // Comes before the sheet and the mock-up, so that a run which also asks for those can read the
    // pictures it has just drawn.
    if (parser.isSet(outOption)) {
        const QString folder = parser.value(outOption);
        // mkpath also creates missing parent folders and succeeds when the folder already exists.
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("cannot create %1").arg(folder));
        for (const artgen::PictureDescription& picture : list.pictures)
            if (!artgen::generatePicture(picture, folder, error))
                return fail(error);
    }

    // Without --resources the pictures are read from the --out folder: "--out res --contact-sheet
    // s.png" reads from "res". With neither option given, this is an empty string.
    const QString resources = parser.isSet(resourcesOption) ? parser.value(resourcesOption) : parser.value(outOption);
    if (parser.isSet(sheetOption)) {
        // Without --only the group is an empty string. The factor is 1 by default, and toInt turns
        // text that is not a whole number, such as "2.5", into 0.
        if (!artgen::writeContactSheet(list, resources, parser.value(sheetOption), parser.value(groupOption),
                                       parser.value(magnifyOption).toInt(), error))
            return fail(error);
    }
    if (parser.isSet(mockupOption) && !artgen::writeMockup(resources, parser.value(mockupOption), parser.value(magnifyOption).toInt(), error))
        return fail(error);
    return 0;
}
