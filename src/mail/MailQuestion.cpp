#include "platform/MailQuestion.h"

#include "platform/UntrustedText.h"

#include <QStringList>
#include <QStringTokenizer>

#include <limits>

namespace platform {

QString shownMailText(QStringView text)
{
    return printableText(text, std::numeric_limits<qsizetype>::max());
}

QStringList mailBodyLines(const QString& body)
{
    QString lined = body;
    lined.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QStringView line : QStringTokenizer(lined, QLatin1Char('\n')))
        lines.append(line.toString());
    return lines;
}

QString mailSummary(const MailContent& content)
{
    return QStringLiteral("Recipients: To %1, Cc %2, Bcc %3")
        .arg(content.to.size())
        .arg(content.cc.size())
        .arg(content.bcc.size());
}

QString mailDescription(const MailContent& content)
{
    QStringList lines;
    const auto recipients = [&lines](const char* kind, const QList<MailRecipient>& list) {
        if (list.isEmpty())
            return;
        QStringList each;
        for (const MailRecipient& recipient : list)
            each.append(shownMailText(recipient.written));
        const QString count = list.size() > 1 ? QStringLiteral(" (%1)").arg(list.size()) : QString();
        lines.append(QLatin1String(kind) + count + QStringLiteral(": ") + each.join(QStringLiteral(", ")));
    };
    recipients("To", content.to);
    recipients("Cc", content.cc);
    recipients("Bcc", content.bcc);
    // A line break in a header field shows as an escape: it would start
    // another header.
    for (const MailField& field : content.headers)
        lines.append(shownMailText(field.name) + QStringLiteral(": ") + shownMailText(field.value));
    for (const MailField& body : content.bodies) {
        lines.append(shownMailText(body.name) + QLatin1Char(':'));
        for (const QString& line : mailBodyLines(body.value))
            lines.append(shownMailText(line));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace platform
