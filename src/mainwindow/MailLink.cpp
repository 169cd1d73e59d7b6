#include "mainwindow/MailLink.h"

#include "platform/UntrustedText.h"

#include <QRegularExpression>
#include <QUrl>

#include <limits>

namespace {

// An encoded part of the link, decoded (UTF-8; "+" stays a plus sign, as
// mail addresses read it).
QString decoded(QStringView encoded)
{
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

// A text on one line of the description, every character shown.
QString shown(const QString& text)
{
    return platform::printableText(text, std::numeric_limits<qsizetype>::max());
}

bool named(const QString& name, const char* expected)
{
    return name.trimmed().compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// Appends the addresses of a comma-separated list.
void appendAddresses(QStringList& list, const QString& addresses)
{
    for (const QString& address : addresses.split(QLatin1Char(','))) {
        const QString trimmed = address.trimmed();
        if (!trimmed.isEmpty())
            list.append(trimmed);
    }
}

} // namespace

MailLink::MailLink(const QString& address)
    : m_addressChars(address.size())
{
    if (m_addressChars > kMaxAddressChars)
        return;
    const QUrl url(address);
    appendAddresses(m_to, decoded(url.path(QUrl::FullyEncoded)));
    const QString query = url.query(QUrl::FullyEncoded);
    if (query.isEmpty())
        return;
    for (const QString& item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString name = decoded(QStringView(item).left(equals < 0 ? item.size() : equals));
        const QString value = equals < 0 ? QString() : decoded(QStringView(item).mid(equals + 1));
        if (named(name, "to"))
            appendAddresses(m_to, value);
        else if (named(name, "cc"))
            appendAddresses(m_cc, value);
        else if (named(name, "bcc"))
            appendAddresses(m_bcc, value);
        else
            m_fields.append({name, value});
    }
}

bool MailLink::asksForAttachment() const
{
    for (const auto& [name, value] : m_fields) {
        if (named(name, "attach") || named(name, "attachment"))
            return true;
    }
    return false;
}

QString MailLink::refusal() const
{
    if (m_addressChars > kMaxAddressChars)
        return QStringLiteral("a mail address longer than %1 characters").arg(kMaxAddressChars);
    if (asksForAttachment())
        return QStringLiteral("a mail address that attaches a file");
    if (recipientCount() > kMaxRecipients)
        return QStringLiteral("a mail address with more than %1 recipients").arg(kMaxRecipients);
    return QString();
}

QString MailLink::description() const
{
    QStringList lines;
    const auto recipients = [&lines](const char* kind, const QStringList& list) {
        if (list.isEmpty())
            return;
        QStringList each;
        for (const QString& recipient : list)
            each.append(shown(recipient));
        // How many, where more than one: the head of a long list says how
        // far it goes on.
        const QString count = list.size() > 1 ? QStringLiteral(" (%1)").arg(list.size()) : QString();
        lines.append(QLatin1String(kind) + count + QStringLiteral(": ") + each.join(QStringLiteral(", ")));
    };
    recipients("To", m_to);
    recipients("Cc", m_cc);
    recipients("Bcc", m_bcc);
    // The header fields on a line each (a line break in one is shown as an
    // escape: it would start another header); the body after them, on lines
    // of its own.
    QStringList bodies;
    for (const auto& [name, value] : m_fields) {
        if (!named(name, "body")) {
            lines.append(shown(name) + QStringLiteral(": ") + shown(value));
            continue;
        }
        bodies.append(shown(name) + QLatin1Char(':'));
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
        for (const QString& line : value.split(lineBreak))
            bodies.append(shown(line));
    }
    return (lines + bodies).join(QLatin1Char('\n'));
}
