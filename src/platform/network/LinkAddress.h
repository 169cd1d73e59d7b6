#pragma once

#include <QString>

class QUrl;

namespace platform {

// The address of a link as the page wrote it, from the form in which the
// web engine hands it over (a QUrl, written fully encoded). QUrl reads a
// part of an address (its path, query or fragment) in which one "%" starts
// no escape ("Save 50%") as if every "%" of the part stood for itself, and
// writes each of them as "%25": "?subject=50%&body=Dear%20team" would read
// "Dear%20team". Such a part is given back as the page wrote it, where a
// "%" that starts no escape stands for itself and the others decode.
QString addressAsWritten(const QUrl& url);

} // namespace platform
