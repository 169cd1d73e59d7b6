#include "PictureFile.h"

#include <sys/stat.h>

namespace artgen {

namespace {

// What the umask leaves of read and write for everyone. The umask can only
// be read by setting it: it is read once, and set back at once.
QFileDevice::Permissions ordinaryPermissions()
{
    static const QFileDevice::Permissions permissions = [] {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        const mode_t mode = 0666 & ~mask;
        QFileDevice::Permissions result;
        const struct {
            mode_t bit;
            QFileDevice::Permission permission;
        } bits[] = {
            {S_IRUSR, QFileDevice::ReadOwner}, {S_IWUSR, QFileDevice::WriteOwner},
            {S_IRGRP, QFileDevice::ReadGroup}, {S_IWGRP, QFileDevice::WriteGroup},
            {S_IROTH, QFileDevice::ReadOther}, {S_IWOTH, QFileDevice::WriteOther},
        };
        for (const auto& bit : bits) {
            if (mode & bit.bit)
                result |= bit.permission;
        }
        return result;
    }();
    return permissions;
}

} // namespace

bool openPictureFile(QSaveFile& file, QString& error)
{
    if (file.open(QIODevice::WriteOnly))
        return true;
    error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
    return false;
}

bool commitPictureFile(QSaveFile& file, QString& error)
{
    // Set on the file written beside, before it takes the name: the picture
    // is never in place with another mode.
    if (!file.setPermissions(ordinaryPermissions())) {
        error = QStringLiteral("cannot set the mode of %1: %2").arg(file.fileName(), file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = QStringLiteral("cannot finish %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

} // namespace artgen
