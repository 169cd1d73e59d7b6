#pragma once

// What a mail link gives the mail program, as the question before it shows
// it: a form, not a text that the link's own content lays out. It shows
// first how many recipients of each kind there are, then each recipient on
// a row of its own (its address whole, its display name up to a bound, the
// rest on demand), each field on its own row, and the body in an area of
// its own; every line drawn within its own box (LineBoxText), so that
// nothing a page writes can cover another line or push the recipients out
// of sight.
#include <QList>
#include <QString>

namespace platform {

struct MailRecipient {
    // The recipient as the mail program is given it.
    QString written;
    // The part the mail goes to ("fan@example.org"), shown whole.
    QString address;
    // The rest (a display name, comments), empty when there is none: shown
    // up to kMailNameShownChars characters, the whole of it on demand.
    QString name;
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

inline constexpr qsizetype kMailNameShownChars = 100;

// How many recipients of each kind: "Recipients: To 2, Cc 0, Bcc 1".
QString mailSummary(const MailContent& content);

// The content as one text (the line a question prints without a user):
// a line for each kind of recipient with every one of them as written (and
// how many, when more than one), each field by its name, the body last and
// whole, its own lines kept. Every character that does not show as itself
// is written as an escape (printableText), as the form shows it.
QString mailDescription(const MailContent& content);

// A text of the content as the form shows it: escaped where a character
// does not show as itself (printableText), whatever its length.
QString shownMailText(QStringView text);

// The lines of a body's text: it breaks at CR LF, CR and LF.
QStringList mailBodyLines(const QString& body);

} // namespace platform
