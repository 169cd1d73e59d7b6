/*
 * Generates mono tone files, keeps Qt events flowing while a test waits, and redirects the
 * resources folder through an environment variable for as long as an object lives.
 */
#include "SoundTestSupport.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cmath>
#include <cstdlib>

namespace soundtest {

void writeToneWav(const std::filesystem::path& file, int milliseconds, double frequency)
{
    constexpr int kRate = 22050;
    const int frames = kRate * milliseconds / 1000;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // This size leaves out the 8 bytes up to and including itself. At 150 ms there are 3307
    // frames, so 6614 bytes of samples and 6650 here.
    out << quint32(36 + frames * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kRate) << quint32(kRate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(frames * 2);
    for (int i = 0; i < frames; ++i)
        out << qint16(std::lround(8000 * std::sin(2 * M_PI * frequency * i / kRate)));
    testsupport::writeFile(file, bytes.toStdString());
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    // The condition is tested before the deadline, so it gets one check even with a timeout of 0.
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Without the pause, an empty event queue would make this a busy loop.
        QThread::msleep(5);
    }
    return true;
}

ResourcesFolder::ResourcesFolder(const std::filesystem::path& folder)
    : m_previous(qgetenv("VEREVU_RESOURCES_DIR"))
{
    qputenv("VEREVU_RESOURCES_DIR", QByteArray::fromStdString(folder.string()));
}

ResourcesFolder::~ResourcesFolder()
{
    qputenv("VEREVU_RESOURCES_DIR", m_previous);
}

} // namespace soundtest
