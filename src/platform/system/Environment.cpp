#include "platform/system/Environment.h"

#include "platform/text/UntrustedText.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
bool g_userUnreachable = false;
}

void setUserUnreachable()
{
    g_userUnreachable = true;
}

bool isNonInteractive()
{
    if (g_userUnreachable)
        return true;
    if (qEnvironmentVariable("VEREVU_NONINTERACTIVE") == QLatin1String("1"))
        return true;
    QString platformName = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (qGuiApp)
        platformName = QGuiApplication::platformName();
    return platformName.startsWith(QLatin1String("offscreen"));
}

void printDiagnostic(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

void endProcessSaying(const QByteArray& line, int exitStatus)
{
    if (!line.isEmpty()) {
        const QByteArray whole = line + '\n';
        std::fwrite(whole.constData(), 1, static_cast<size_t>(whole.size()), stderr);
    }
    std::fflush(nullptr);
    std::_Exit(exitStatus);
}

QString displayVariableText(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QStringLiteral("%1 is not set").arg(QLatin1String(name))
                           : QStringLiteral("%1=%2").arg(QLatin1String(name), shellWord(value));
}

} // namespace platform
