#include "platform/network/LinkAddress.h"

#include <QUrl>

namespace platform {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool hasStrayPercent(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') &&
            (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])))
            return true;
    }
    return false;
}

// One part of the encoded address. QUrl wrote it with every "%" as "%25"
// when the page's part held a "%" that starts no escape: a part whose every
// "%" is written so, and which read back holds such a "%", is given back.
// (A page that wrote such a part itself, each "%" of it as "%25", means the
// same by it in nearly every case: "100%25" is "100%" either way.)
QString partAsWritten(const QString& part)
{
    if (!part.contains(QLatin1String("%25")))
        return part;
    QString back;
    back.reserve(part.size());
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part[i] != QLatin1Char('%')) {
            back += part[i];
            continue;
        }
        if (QStringView(part).mid(i + 1, 2) != QLatin1String("25"))
            return part;
        back += QLatin1Char('%');
        i += 2;
    }
    return hasStrayPercent(back) ? back : part;
}

} // namespace

QString addressAsWritten(const QUrl& url)
{
    // Written fully encoded, a "?" before the query and a "#" before the
    // fragment are the first of their kind.
    const QString encoded = url.toString(QUrl::FullyEncoded);
    const qsizetype hash = url.hasFragment() ? encoded.indexOf(QLatin1Char('#')) : -1;
    const QString head = hash < 0 ? encoded : encoded.left(hash);
    const qsizetype question = url.hasQuery() ? head.indexOf(QLatin1Char('?')) : -1;
    QString beforeQuery = question < 0 ? head : head.left(question);
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.isEmpty() && beforeQuery.endsWith(path))
        beforeQuery = beforeQuery.chopped(path.size()) + partAsWritten(path);
    QString written = beforeQuery;
    if (question >= 0)
        written += QLatin1Char('?') + partAsWritten(head.mid(question + 1));
    if (hash >= 0)
        written += QLatin1Char('#') + partAsWritten(encoded.mid(hash + 1));
    return written;
}

} // namespace platform
