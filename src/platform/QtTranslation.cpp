#include "platform/QtTranslation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include <memory>

namespace platform {

namespace {

// The translation installed now. It belongs to the application object and
// ends with it: the next application object starts in English.
QPointer<QTranslator>& installedTranslator()
{
    static QPointer<QTranslator> translator;
    return translator;
}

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

// Qt's translation for the locale; null when English or none is installed.
std::unique_ptr<QTranslator> translatorFor(const QString& localeName)
{
    const QLocale locale(localeName);
    if (localeName.isEmpty() || locale.language() == QLocale::English || locale.language() == QLocale::C)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}

} // namespace

QString useQtTranslation(const QString& localeName)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return {};
    QPointer<QTranslator>& installed = installedTranslator();
    std::unique_ptr<QTranslator> translator = translatorFor(localeName);
    const QString file = translator ? translator->filePath() : QString();
    if (file == (installed ? installed->filePath() : QString()))
        return file;

    // The window's layout is the program's own and runs left to right in
    // every language. Qt's translations of right-to-left languages turn the
    // application's direction when they come in, unless it was set: it is
    // set, to the direction the program started with.
    if (qGuiApp)
        QGuiApplication::setLayoutDirection(QGuiApplication::layoutDirection());
    keepLanguageChangesFromTheWindows(application);
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (translator) {
        installed = translator.release();
        installed->setParent(application);
        QCoreApplication::installTranslator(installed);
    }
    return file;
}

} // namespace platform
