/*
 * Turns a link's content into the rows and text that the question shows. The dialog and the plain
 * description both take the recipients' order, the escaping and the line breaks from here, so a
 * change to one of these helpers shows in both. The functions keep no state and leave the content
 * as it is.
 */
#include "mail/MailQuestion.h"

#include "platform/text/UntrustedText.h"

#include <QStringList>
#include <QStringTokenizer>

#include <limits>

namespace mail {

QString MailRecipient::address() const
{
    return localPart + QLatin1Char('@') + domain;
}

// The rows point into `content`, so it must outlive them with its lists unchanged.
QList<MailRecipientRow> recipientRows(const MailContent& content)
{
    QList<MailRecipientRow> rows;
    rows.reserve(content.bcc.size() + content.cc.size() + content.to.size());
    const auto add = [&rows](const char* kind, const QList<MailRecipient>& list) {
        for (const MailRecipient& recipient : list)
            rows.append({kind, &recipient});
    };
    // The recipients the mail's readers do not all see come into view first,
    // whatever the To list holds.
    add("Bcc", content.bcc);
    add("Cc", content.cc);
    add("To", content.to);
    return rows;
}

QString shownMailText(QStringView text)
{
    // The largest length as the bound keeps a long text from being cut.
    return platform::printableText(text, std::numeric_limits<qsizetype>::max());
}

QString shownProse(QStringView text)
{
    return platform::printableProse(text, std::numeric_limits<qsizetype>::max());
}

QStringList mailBodyLines(const QString& body)
{
    QString lined = body;
    // CR LF goes first: replacing CR alone before it would turn "a\r\nb" into three lines, the
    // middle one empty.
    lined.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    // Empty parts are kept, so "a\n" gives "a" and an empty line.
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
    QStringList lines {mailSummary(content)};
    for (const MailRecipientRow& row : recipientRows(content)) {
        const MailRecipient& recipient = *row.recipient;
        // Each part is escaped by itself, not through address(), so the joining "@" is added here.
        lines.append(QLatin1String(row.kind) + QStringLiteral(": ") + shownMailText(recipient.localPart) +
                     QLatin1Char('@') + shownMailText(recipient.domain));
    }
    for (const MailField& field : content.headers)
        lines.append(shownMailText(field.name) + QStringLiteral(": ") + shownProse(field.value));
    for (const MailField& body : content.bodies) {
        lines.append(shownMailText(body.name) + QLatin1Char(':'));
        // The body is split before it is escaped, while its line breaks are still as written.
        for (const QString& line : mailBodyLines(body.value))
            lines.append(shownProse(line));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace mail
