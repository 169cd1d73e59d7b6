#pragma once

// The one form in which the program hands a mail link to the mail program,
// RFC 6068's plain form, which mail programs read alike:
//     mailto:<To>?cc=<Cc>&bcc=<Bcc>&<name>=<value>&...&body=<body>
// Each list of recipients is bare addresses separated by commas; an address
// is a dot-atom (letters, digits, !#$%&'*+-/=?^_`{|}~ and letters beyond
// ASCII, in runs joined by single dots), "@" and a domain name in ASCII
// (letters, digits and hyphens in labels of up to 63 characters, the last
// not a number, an international name's labels as "xn--..."). No display
// name, comment, quoted local part, route, group or address literal: what a
// mail program could read as another recipient, or complete with a domain
// of its own, has no way in. A field is there at most once and never empty
// ("cc" and "bcc" only with recipients), its name of letters, digits, "-",
// "_" and ".", its value the text as the question shows it. Every character
// but letters, digits, "-", ".", "_" and "~" is percent-encoded as UTF-8,
// but for each recipient's "@" and the separators.
#include "mail/MailQuestion.h"

#include <QString>

namespace mail {

// The form of the content.
QString plainMailAddress(const MailContent& content);

// A form read back strictly, as the program's own check of what it hands
// over: the content as a mail program reads it (each list of recipients
// also by the mail library, which must read the same; each header field's
// encoded words decoded, as mail programs decode them), or the first thing
// that keeps it from being the plain form.
struct PlainMailReading {
    MailContent content;
    QString problem;
};
PlainMailReading readPlainMailAddress(const QString& address);

// The first difference between two contents in what they send where: how
// many recipients of each kind, each address, each field and body; empty
// when there is none.
QString mailContentDifference(const MailContent& read, const MailContent& shown);

// Whether a text is a dot-atom as a recipient's local part, and a domain
// name in ASCII (one whose last label is a number is none).
bool isDotAtom(QStringView text);
bool isAsciiDomainName(QStringView text);
// Whether a domain's last label is a number, as the URL standard reads a
// host that ends in one (as an IPv4 address): digits (decimal, or octal
// with a leading zero), or "0x" and hexadecimal digits; here also digits
// of any script (Arabic-Indic, full-width), as the domain is written.
bool endsInANumber(QStringView domain);

} // namespace mail
