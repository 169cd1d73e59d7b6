#include "platform/QtTranslation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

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
