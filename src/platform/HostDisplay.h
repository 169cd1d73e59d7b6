#pragma once

// A host name as the user reads it where it says who is speaking (the host
// of a page that asks a question). An internationalised name shows in its
// own letters only where it cannot be taken for another: a name written with
// letters of one script that look like Latin ones ("аррӏе.com" in Cyrillic),
// or one that mixes scripts or hides characters, could pass for a name the
// user trusts, and shows in its ASCII form ("xn--80ak6aa92e.com"), as web
// browsers show it in their address bar.
#include <QString>

namespace platform {

// The host in Unicode when each of its labels
// - decodes (an "xn--" label that is no valid encoding keeps its ASCII form),
// - holds only letters, combining marks, decimal digits and hyphens, none of
//   them invisible or deprecated, with digits of one system alone,
// - is written in one script (characters common to scripts aside), or in
//   Latin with the scripts of Chinese, Japanese or Korean writing (Han with
//   Hiragana and Katakana, with Bopomofo, or with Hangul),
// - and, written in a script whose letters can look Latin (Cyrillic, Greek),
//   holds at least one letter that does not, unless the name's top-level
//   domain belongs to that script (".ru", ".рф", ".gr", ...);
// otherwise the whole host in its ASCII form. An IP address stays as it is.
QString displayedHost(const QString& host);

} // namespace platform
