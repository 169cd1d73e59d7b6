#pragma once

#include <QString>

class QUrl;

#include <functional>

namespace platform {

// Opens an address in the user's default browser or mail program. Only
// http, https and mailto addresses are opened; anything else is refused and
// false returned. Headless, the address is printed as "open-url: <address>".
// A program that could not be started (none found to open the address, or
// one that the system would not start) is said on standard error, and false
// returned.
bool openUrl(const QString& address);

// The address as openUrl hands it to the program that opens it: the address
// written again as Qt writes it (QUrl::toEncoded), which may differ from the
// text given in how it escapes a character. Empty for a text that is no
// address.
QString openedAddress(const QString& address);

// The longest address, in bytes, that openUrl can hand to another program:
// it goes as one argument of a command, which the system takes up to
// 131,072 bytes long, its terminating NUL included.
inline constexpr qsizetype kMaxOpenedAddressBytes = 131072 - 1;

// Whether the address is an absolute http or https address with a host: the
// only kind the program loads or opens when it comes from outside (the
// results server's data, redirects, message links). The text is read
// strictly; an address already parsed is taken as it was parsed.
bool isWebAddress(const QString& address);
bool isWebAddress(const QUrl& url);

// Test double: receives every address that would be opened.
void setUrlOpenerObserver(std::function<void(const QString&)> observer);

} // namespace platform
