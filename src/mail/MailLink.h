#pragma once

#include "mail/MailQuestion.h"
#include "platform/windows/Dialogs.h"

#include <QList>
#include <QString>

namespace mail {

// A mail address as a page's link gives it ("mailto:" followed by
// recipients and, after "?", fields such as subject, body, cc and bcc), read
// as mail programs read it: what opening it asks the mail program to do.
// Each list of recipients, as the page wrote it, is read by the mail library
// that mail programs are built on (MimeReading.h), and that reading gives the
// question's counts and rows and the domains it names. The mail program is
// not given the page's text, which mail programs read in more ways than
// one, but the content the question shows in one plain form
// (PlainMailAddress.h): each recipient a bare address, each field once.
// That form is read back strictly as soon as it is made (by the form's own
// rules, and its lists by the mail library again), and the question shows
// only what reads back as it shows it. A link that cannot be shown and
// handed over so is refused.
class MailLink {
public:
    // Past these bounds a link is refused: a real mail link fits in them,
    // and a question that shows every recipient and every field stays one a
    // person can read, and shows within a tenth of a second. The length is
    // that of the address as the page gives it (encoded). The recipients'
    // text, all lists together as decoded from the link, and the count of
    // the other fields (header fields and bodies, each a row or a part of
    // the form) are bounded before the mail library reads anything, so
    // that a link is read in a few milliseconds whatever it holds
    // (bench/mail). A link is refused too when the address the mail
    // program would be given (address()) is longer than one argument of
    // its command may be (platform::kMaxOpenedAddressBytes).
    static constexpr int kMaxRecipients = 500;
    static constexpr qsizetype kMaxAddressChars = 65536;
    static constexpr qsizetype kMaxRecipientsChars = 16384;
    static constexpr qsizetype kMaxFields = 100;

    explicit MailLink(const QString& address);

    // The recipients of each kind, in the order the link names them: those
    // before "?" and in "to" fields, then "cc" and "bcc", as the library
    // reads each list as the page wrote it (a comma within a quoted display
    // name or a comment separates nothing, and a colon there starts no
    // group; an encoded word is ordinary text but where RFC 2047 lets one
    // stand, where it holds nothing the list's structure reads). Each is the
    // address the mail goes to, without display name or comments, whatever
    // they hold, its domain named as the program names a mail domain
    // (platform::displayedMailDomain: one that could pass for another, or
    // that breaks a rule of international domain names, in its ASCII form).
    const QList<MailRecipient>& to() const { return m_content.to; }
    const QList<MailRecipient>& cc() const { return m_content.cc; }
    const QList<MailRecipient>& bcc() const { return m_content.bcc; }
    int recipientCount() const { return int(to().size() + cc().size() + bcc().size()); }

    // Why the link is refused (a field that has the mail program read a
    // file, also where a program that decodes the whole address before it
    // splits it would find one; a part that cannot be shown and handed over
    // as a mail program would read it: a recipient that is not one bare
    // address with a domain name, a group, a line break in a recipient or a
    // header field, a text encoded twice over, a field given twice; a part
    // of a list that does not read as one address, which the reason names;
    // a list that mail programs read in more than one way; a bound passed;
    // a form that reads back otherwise than the question shows it); empty
    // when it may be offered to the user.
    QString refusal() const;

    // What opening the link agrees to, for the user to read before, as the
    // question's form shows it: each recipient, the header fields (encoded
    // words decoded), the bodies. A field the link gives empty is left out:
    // the mail program gets none.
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

    // The address the mail program is given: the content as the question
    // shows it, in the plain form (PlainMailAddress.h), as the opener is
    // given it (platform::openedAddress). Only for a link that is not
    // refused: then it has been read back as the question shows it.
    QString address() const { return m_address; }

private:
    // Reads a list of recipients into `list`, noting what refuses the link.
    void readRecipients(QList<MailRecipient>& list, const QString& text);
    void refuse(const QString& reason);

    qsizetype m_addressChars = 0;
    qsizetype m_recipientsChars = 0;
    qsizetype m_fieldCount = 0;
    // Parts of the page's text that the recipients and fields leave out: a
    // "#" among the recipients, a host part.
    bool m_hasFragment = false;
    bool m_hasAuthority = false;
    // Why a field that has the mail program read a file refuses the link.
    QString m_fileRead;
    // A field's name that mail programs may read in more ways than one, a
    // field given more than once.
    QString m_oddField;
    // Why the mail library cannot read the link here.
    QString m_libraryUnavailable;
    // The first thing the reading of the recipients and fields found that
    // the question could not show as mail programs read it.
    QString m_unreadable;
    MailContent m_content;
    QString m_address;
    // How the address read back differs from the content shown.
    QString m_readBack;
};

} // namespace mail
