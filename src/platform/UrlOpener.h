#pragma once

#include <QString>

class QUrl;

#include <functional>

namespace platform {

// Opens an address in the user's default browser or mail program. Only
// http, https and mailto addresses are opened; anything else is refused and
// false returned. Headless, the address is printed as "open-url: <address>".
bool openUrl(const QString& address);

// Whether the address is an absolute http or https address with a host: the
// only kind the program loads or opens when it comes from outside (the
// results server's data, redirects, message links). The text is read
// strictly; an address already parsed is taken as it was parsed.
bool isWebAddress(const QString& address);
bool isWebAddress(const QUrl& url);

// Test double: receives every address that would be opened.
void setUrlOpenerObserver(std::function<void(const QString&)> observer);

} // namespace platform
