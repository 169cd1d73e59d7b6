#include "mail/MimeReading.h"

#include "platform/system/Folders.h"

#include <QFileInfo>
#include <QLibrary>

namespace mail {

namespace {

struct LoadedReader {
    const MimeReader* reader = nullptr;
    QString unavailable;
};

// Loads the module from beside the program's libraries, as the web
// engine's module is loaded (platform::programModulePath). Once loaded it stays until the program ends; a
// load that failed (for want of a descriptor, say) is tried again at the
// next link.
const LoadedReader& loadedReader()
{
    static LoadedReader loaded;
    if (loaded.reader)
        return loaded;
    const QString path = platform::programModulePath(QStringLiteral("libverevu_mailreading.so"));
    if (!QFileInfo::exists(path)) {
        loaded.unavailable = QStringLiteral("the mail library's module is not there: ") + path;
        return loaded;
    }
    QLibrary library(path);
    using Entry = const MimeReader* (*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve("verevu_mime_reader"));
    loaded.reader = entry ? entry() : nullptr;
    // What the system's loader said: a library the module needs that is
    // missing (GMime), a symbol it lacks.
    loaded.unavailable = loaded.reader
                             ? QString()
                             : QStringLiteral("the mail library's module could not be loaded: ") + library.errorString();
    return loaded;
}

} // namespace

QString mimeReadingUnavailable()
{
    return loadedReader().unavailable;
}

ReadAddressList readAddressList(const QString& list)
{
    if (const MimeReader* reader = loadedReader().reader)
        return reader->readAddressList(list);
    return {{}, loadedReader().unavailable};
}

QString decodedHeaderText(const QString& text)
{
    if (const MimeReader* reader = loadedReader().reader)
        return reader->decodedHeaderText(text);
    return text;
}

} // namespace mail
