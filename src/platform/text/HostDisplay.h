#pragma once

// A host name as the user reads it where the program names a host or a mail
// domain: the host of a page that asks a question, a recipient's domain in
// the question before a mail link opens, an address quoted on standard
// error. An internationalised name shows in its own letters only where it
// cannot be taken for another: a name written with letters of one script
// that look like Latin ones ("аррӏе.com" in Cyrillic), or one that mixes
// scripts or hides characters, could pass for a name the user trusts, and
// shows in its ASCII form ("xn--80ak6aa92e.com"), as web browsers show it in
// their address bar. The rule is ICU's spoof checker, as browsers use it.
#include <QString>

namespace platform {

// The host in Unicode when each of its labels
// - decodes (an "xn--" label that is no valid encoding keeps its ASCII form),
// - passes ICU's spoof checks: only characters that Unicode recommends for
//   identifiers (no symbols, nothing invisible or deprecated) and the
//   hyphen; one script (characters common to scripts aside), or Latin with
//   the scripts of Chinese, Japanese or Korean writing (the "highly
//   restrictive" level); digits of one system; no marks that hide or repeat,
// - and is no look-alike of a name in ASCII (its skeleton, the form ICU
//   gives characters that look alike, is that of letters, digits and
//   hyphens), unless it is written in another script than Latin and the
//   name's top-level domain belongs to that script (".ru", ".рф", ".gr",
//   ".am", ...);
// and the whole name converts to its ASCII form without an error under
// ICU's UTS #46 conversion with the checks browsers make (the bidi rule: a
// domain with a right-to-left label, such as "24.בנק.co.il", which shows as
// the different name "24.בנק.co.il" would, has labels that each start with
// a letter; joiners and other characters only in the contexts they belong
// to; letters, digits and hyphens only);
// otherwise the whole host in its ASCII form. An IPv4 address stays as it
// is, an IPv6 address shows in brackets ("[::1]").
QString displayedHost(const QString& host);

// A mail address's domain (the part after its "@") as the question before a
// mail link names it: a name as displayedHost names it; an address literal,
// an IPv4 address or "IPv6:" and an IPv6 address in brackets
// ("[192.0.2.1]", "[IPv6:2001:db8::1]"), as written. Empty for anything
// else in brackets ("[bаnk.example]"): that is no domain a mail goes to,
// and mail programs read it in more ways than one (some take the name
// within, some refuse it).
QString displayedMailDomain(const QString& domain);

// An address from outside as a line that quotes it names it: its host (the
// part after "//") as displayedHost names it, every other character beyond
// ASCII percent-encoded as UTF-8. An address reads the same whether it came
// in the spelling of the results server or in the web engine's.
QString displayedAddress(const QString& address);

// The same as a line of standard error or of the log quotes it: in double
// quotes, escaped (see printableText).
QString quotedAddress(const QString& address);

} // namespace platform
