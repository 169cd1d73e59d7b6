#pragma once

// What a mail link gives the mail program, as the question before it shows
// it: a form, not a text that the link's own content lays out. It shows
// first how many recipients of each kind there are, then each recipient on
// a row of its own, those the mail's readers do not see first (Bcc, then
// Cc, then To), with its address whole, each header field on its own row,
// and the body in an area of its own; every line drawn within its own box
// (LineBoxText), so that nothing a page writes can cover another line or
// push the recipients out of sight.
#include <QList>
#include <QString>
#include <QStringList>

namespace mail {

struct MailRecipient {
    // The address the mail goes to, a bare address as the mail program is
    // given it: the part before its "@" (a dot-atom: no quotes, no
    // comments, no name) and the domain after it, as the program names a
    // mail domain (platform::displayedMailDomain). The mail program is given
    // the domain in its ASCII form (asciiDomain, "xn--" labels), which names
    // the same domain.
    QString localPart;
    QString domain;
    QString asciiDomain;

    QString address() const;
};

struct MailField {
    QString name;
    QString value;
};

struct MailContent {
    QList<MailRecipient> to;
    QList<MailRecipient> cc;
    QList<MailRecipient> bcc;
    // The header fields ("subject", "in-reply-to", ...), in the link's order.
    QList<MailField> headers;
    // The "body" fields (a link may give more than one), each with its own
    // lines.
    QList<MailField> bodies;
};

// A recipient's row: its kind ("Bcc", "Cc", "To") and the recipient.
struct MailRecipientRow {
    const char* kind;
    const MailRecipient* recipient;
};
// The recipients' rows in the form's order: Bcc, Cc, then To, each kind in
// the link's order.
QList<MailRecipientRow> recipientRows(const MailContent& content);

// How many recipients of each kind: "Recipients: To 2, Cc 0, Bcc 1".
QString mailSummary(const MailContent& content);

// The form's text, line by line as the form shows it: the summary, then a
// line for each row (a recipient's kind and its address; a field by its
// name), then each body by its name and its lines. Where the form escapes a
// character, so does the text. A question printed without a user, or given
// to a test's responder, says this.
QString mailDescription(const MailContent& content);

// What the form shows of the texts of a link, escaped where a character does
// not show as itself (platform::printableText), whatever their length: an
// address's parts and a field's name; and text that people write (a field's
// value, a body's lines), in which the invisible characters of ordinary
// spelling show as written (platform::printableProse).
QString shownMailText(QStringView text);
QString shownProse(QStringView text);

// The lines of a body's text: it breaks at CR LF, CR and LF.
QStringList mailBodyLines(const QString& body);

} // namespace mail
