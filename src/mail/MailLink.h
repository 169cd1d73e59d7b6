#pragma once

#include "platform/Dialogs.h"
#include "platform/MailQuestion.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A mail address as a page's link gives it ("mailto:" followed by
// recipients and, after "?", fields such as subject, body, cc and bcc), read
// as mail programs read it: what opening it asks the mail program to do.
// The mail program is never given the page's own text, which mail programs
// read in more ways than one, but an address made again from what the
// question before it shows (address()); a link that cannot be shown as a
// mail program would read it is refused.
class MailLink {
public:
    // Past these bounds a link is refused: a real mail link fits in them,
    // and a question that shows every recipient and every field stays one a
    // person can read. The length is that of the address as the page gives
    // it (encoded). A link is refused too when the address the mail program
    // would be given (address()) is longer than one argument of its command
    // may be (platform::kMaxOpenedAddressBytes).
    static constexpr int kMaxRecipients = 500;
    static constexpr qsizetype kMaxAddressChars = 65536;

    explicit MailLink(const QString& address);

    // The recipients of each kind, decoded, in the order the link names
    // them: those before "?" and in "to" fields, then "cc" and "bcc". A
    // comma separates them, except within a quoted display name or a
    // comment; each one's domain is named as the program names a mail
    // domain (platform::displayedMailDomain: one that could pass for
    // another, or that breaks a rule of international domain names, in its
    // ASCII form), and an "@" written as another character that mail
    // programs read as one ("＠") is a plain "@".
    const QStringList& to() const { return m_to; }
    const QStringList& cc() const { return m_cc; }
    const QStringList& bcc() const { return m_bcc; }
    int recipientCount() const { return int(m_to.size() + m_cc.size() + m_bcc.size()); }
    // Every other field ("subject", "body", "in-reply-to", ...), its name as
    // the link writes it, decoded, in the link's order.
    const QList<QPair<QString, QString>>& fields() const { return m_fields; }

    // Why the link is refused (a field that has the mail program read a
    // file, also where a program that decodes the whole address before it
    // splits it would find one; a part that the question could not show as
    // it would be read; a recipient that mail programs may read as several,
    // with more than one "@"; a domain in brackets that is no IP address; a
    // bound passed); empty when it may be offered to the user.
    QString refusal() const;

    // What opening the link agrees to, for the user to read before, as the
    // question's form shows it: each recipient (the part the mail goes to
    // apart from its display name), the header fields, the bodies.
    platform::MailContent content() const;
    // The same as one text (platform::mailDescription).
    QString description() const;
    // The question before the link opens: "Open this address with your mail
    // program?" over the content, Open and Cancel, Cancel the default.
    platform::MessageDialog question() const;

    // The address the mail program is given: the recipients and fields as
    // the question shows them, in its order, each percent-encoded (all
    // but letters, digits, "-", ".", "_", "~" and a recipient's "@"), so
    // that every mail program reads the same from it. Only for a link that
    // is not refused.
    QString address() const;

private:
    qsizetype m_addressChars = 0;
    // Parts of the page's text that the recipients and fields leave out: a
    // "#" among the recipients, a host part.
    bool m_hasFragment = false;
    bool m_hasAuthority = false;
    // A control character or a character that breaks the line in the
    // recipients as decoded.
    bool m_controlInRecipients = false;
    // A recipient with more than one "@".
    bool m_severalAts = false;
    // A recipient whose domain is in brackets but no address literal.
    bool m_bracketedName = false;
    // Why a field that has the mail program read a file refuses the link.
    QString m_fileRead;
    QStringList m_to;
    QStringList m_cc;
    QStringList m_bcc;
    QList<QPair<QString, QString>> m_fields;
};
