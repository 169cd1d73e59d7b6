#pragma once

#include <QString>

#include <cstdint>

// The HTTP proxy that the preferences ask for: a host, or a host, ":" and a
// port (80 when none is given; 0 when the text after ":" starts with no
// number, which no request can use). Switched off, or with no host, there is
// no proxy: an empty host and port 80.
struct ProxyPreference {
    QString host;
    int32_t port = 80;
};

ProxyPreference proxyFromPreferences(bool enabled, const QString& address);
