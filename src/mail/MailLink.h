#pragma once

#include "mail/MailQuestion.h"
#include "platform/windows/Dialogs.h"

#include <QList>
#include <QString>

namespace mail {

// A mail address as a page's link gives it ("mailto:" followed by
// recipients and, after "?", fields such as subject, body, cc and bcc), read
// as mail programs read it: what opening it asks the mail program to do.
// Each list of recipients is read once, by the mail library that mail
// programs are built on (MimeReading.h), and that one reading gives the
// question's counts and rows, the domains it names and the address the mail
// program is given (address()), which is made again from it: never the
// page's own text, which mail programs read in more ways than one. A link
// that cannot be shown as a mail program would read it is refused.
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

    // The recipients of each kind, in the order the link names them: those
    // before "?" and in "to" fields, then "cc" and "bcc", as the library
    // reads each list (a comma within a quoted display name or a comment
    // separates nothing). Each is the address the mail goes to, without
    // comments, its domain named as the program names a mail domain
    // (platform::displayedMailDomain: one that could pass for another, or
    // that breaks a rule of international domain names, in its ASCII form),
    // and its display name decoded (RFC 2047). An "@" written as another
    // character that mail programs read as one ("＠") is a plain "@".
    const QList<MailRecipient>& to() const { return m_content.to; }
    const QList<MailRecipient>& cc() const { return m_content.cc; }
    const QList<MailRecipient>& bcc() const { return m_content.bcc; }
    int recipientCount() const { return int(to().size() + cc().size() + bcc().size()); }

    // Why the link is refused (a field that has the mail program read a
    // file, also where a program that decodes the whole address before it
    // splits it would find one; a part that the question could not show as
    // it would be read: a recipient that is not one mailbox as written, a
    // group, a line break in a recipient or a header field, a text encoded
    // twice over; a bound passed); empty when it may be offered to the user.
    QString refusal() const;

    // What opening the link agrees to, for the user to read before, as the
    // question's form shows it: each recipient, the header fields (encoded
    // words decoded), the bodies.
    const MailContent& content() const { return m_content; }
    // The form's text (mailDescription).
    QString description() const;
    // The question before the link opens: "Open this address with your mail
    // program?", Open and Cancel, Cancel the default; the content goes
    // beside it (showMailQuestion).
    platform::MessageDialog question() const;
    // Asks it in the form, over the content: a dialog of the window that
    // asked (the page window), or of the whole program without one.
    platform::DialogButton ask(const platform::Window* asking = nullptr) const;

    // The address the mail program is given: the recipients and fields as
    // the question shows them, each percent-encoded (all but letters,
    // digits, "-", ".", "_", "~" and a recipient's "@"), so that every mail
    // program reads the same from it. Only for a link that is not refused.
    QString address() const;

private:
    // Reads a list of recipients into `list`, noting what refuses the link.
    void readRecipients(QList<MailRecipient>& list, const QString& text);
    void refuse(const QString& reason);

    qsizetype m_addressChars = 0;
    // Parts of the page's text that the recipients and fields leave out: a
    // "#" among the recipients, a host part.
    bool m_hasFragment = false;
    bool m_hasAuthority = false;
    // Why a field that has the mail program read a file refuses the link.
    QString m_fileRead;
    // The first thing the reading of the recipients and fields found that
    // the question could not show as mail programs read it.
    QString m_unreadable;
    MailContent m_content;
};

} // namespace mail
