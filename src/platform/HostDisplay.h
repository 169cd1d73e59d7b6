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
// otherwise the whole host in its ASCII form. An IPv4 address stays as it
// is, an IPv6 address shows in brackets ("[::1]").
QString displayedHost(const QString& host);

// An address from outside as a line that quotes it names it: its host (the
// part after "//") as displayedHost names it, every other character beyond
// ASCII percent-encoded as UTF-8. An address reads the same whether it came
// in the spelling of the results server or in the web engine's.
QString displayedAddress(const QString& address);

// The same as a line of standard error or of the log quotes it: in double
// quotes, escaped (see printableText).
QString quotedAddress(const QString& address);

} // namespace platform
