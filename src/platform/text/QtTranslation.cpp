#include "platform/text/QtTranslation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <vector>

namespace platform {

namespace {

// The catalogues installed now. They belong to the application object and
// end with it: the next application object starts in English.
std::vector<QPointer<QTranslator>>& installedCatalogues()
{
    static std::vector<QPointer<QTranslator>> catalogues;
    return catalogues;
}

// Where Qt's older catalogues keep a text that Qt now asks for elsewhere:
// under another context (the standard buttons' captions, and the items of
// a web page's context menu), or also in other words.
struct OlderContext {
    const char* context;
    const char* olderContext;
};
constexpr OlderContext kOlderContexts[] = {
    {"QPlatformTheme", "QDialogButtonBox"},
    {"RenderViewContextMenuQt", "QWebEnginePage"},
};

struct OlderWording {
    const char* context;
    const char* source;
    const char* olderSource;
};
constexpr OlderWording kOlderWordings[] = {
    {"RenderViewContextMenuQt", "Copy image", "Copy Image"},
    {"RenderViewContextMenuQt", "Copy image address", "Copy Image URL"},
    {"RenderViewContextMenuQt", "Copy link address", "Copy Link URL"},
    {"RenderViewContextMenuQt", "Copy media address", "Copy Media URL"},
    {"RenderViewContextMenuQt", "Exit full screen", "Exit Full Screen Mode"},
    {"RenderViewContextMenuQt", "Inspect", "Inspect Element"},
    {"RenderViewContextMenuQt", "Loop", "Toggle Looping"},
    {"RenderViewContextMenuQt", "Open link in new tab", "Open Link in New Tab"},
    {"RenderViewContextMenuQt", "Open link in new window", "Open Link in New Window"},
    {"RenderViewContextMenuQt", "Paste and match style", "Paste and Match Style"},
    {"RenderViewContextMenuQt", "Save image", "Save Image"},
    {"RenderViewContextMenuQt", "Save link", "Save Link"},
    {"RenderViewContextMenuQt", "Save media", "Save Media"},
    {"RenderViewContextMenuQt", "Select all", "Select All"},
    {"RenderViewContextMenuQt", "Show controls", "Toggle Media Controls"},
};

// One of Qt's catalogues. Qt's older catalogues (Qt's Slovak one, the
// Swedish and Slovenian ones of all its texts, the web engine's Spanish,
// Polish and Ukrainian ones) hold some of the texts the program shows where
// Qt no longer asks for them: a text missing where Qt asks is taken from
// where the catalogue keeps it.
class QtCatalogue : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (!text.isEmpty() || !context || !sourceText)
            return text;
        for (const OlderContext& older : kOlderContexts) {
            if (qstrcmp(context, older.context) != 0)
                continue;
            text = QTranslator::translate(older.olderContext, sourceText, disambiguation, n);
            for (const OlderWording& wording : kOlderWordings) {
                if (text.isEmpty() && qstrcmp(context, wording.context) == 0 &&
                    qstrcmp(sourceText, wording.source) == 0)
                    text = QTranslator::translate(older.olderContext, wording.olderSource, disambiguation, n);
            }
        }
        return text;
    }
};

// Keeps Qt's notice of a new translation from the windows open now: a
// widget that gets it repaints whole, and none of them shows a text Qt
// translates for as long as it is shown (Qt's menus and dialogs take their
// texts as they open, a text field's context menu included). It sits on
// the windows alone, which pass the notice on to their widgets.
class LanguageChangeStop : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::LanguageChange; }
};

void keepLanguageChangesFromTheWindows(QCoreApplication* application)
{
    static QPointer<LanguageChangeStop> stop;
    if (!stop)
        stop = new LanguageChangeStop(application);
    if (qobject_cast<QApplication*>(application)) {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->installEventFilter(stop);
    }
}

// The first of the catalogues named that is installed for the locale (its
// own, else its language's); null when there is none.
std::unique_ptr<QTranslator> catalogueFor(const QLocale& locale, std::initializer_list<const char*> names)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : names) {
        auto catalogue = std::make_unique<QtCatalogue>();
        if (catalogue->load(locale, QString::fromLatin1(name), QStringLiteral("_"), folder))
            return catalogue;
    }
    return nullptr;
}

// Qt's catalogues for the locale: none for English.
std::vector<std::unique_ptr<QTranslator>> cataloguesFor(const QString& localeName)
{
    std::vector<std::unique_ptr<QTranslator>> catalogues;
    const QLocale locale(localeName);
    if (localeName.isEmpty() || locale.language() == QLocale::English || locale.language() == QLocale::C)
        return catalogues;
    for (auto names : {std::initializer_list<const char*> {"qtbase", "qt"}, {"qtwebengine"}}) {
        if (std::unique_ptr<QTranslator> catalogue = catalogueFor(locale, names))
            catalogues.push_back(std::move(catalogue));
    }
    return catalogues;
}

} // namespace

QStringList useQtTranslation(const QString& localeName)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return {};
    std::vector<QPointer<QTranslator>>& installed = installedCatalogues();
    std::vector<std::unique_ptr<QTranslator>> catalogues = cataloguesFor(localeName);
    QStringList files;
    for (const std::unique_ptr<QTranslator>& catalogue : catalogues)
        files << catalogue->filePath();
    QStringList installedFiles;
    for (const QPointer<QTranslator>& catalogue : installed) {
        if (catalogue)
            installedFiles << catalogue->filePath();
    }
    if (files == installedFiles)
        return files;

    // The window's layout is the program's own and runs left to right in
    // every language. Qt's translations of right-to-left languages turn the
    // application's direction when they come in, unless it was set: it is
    // set, to the direction the program started with.
    if (qGuiApp)
        QGuiApplication::setLayoutDirection(QGuiApplication::layoutDirection());
    keepLanguageChangesFromTheWindows(application);
    for (QPointer<QTranslator>& catalogue : installed) {
        if (catalogue) {
            QCoreApplication::removeTranslator(catalogue);
            delete catalogue.data();
        }
    }
    installed.clear();
    for (std::unique_ptr<QTranslator>& catalogue : catalogues) {
        catalogue->setParent(application);
        QCoreApplication::installTranslator(catalogue.get());
        installed.emplace_back(catalogue.release());
    }
    return files;
}

} // namespace platform
