#pragma once

#include <QString>

#include <cstdint>

// The HTTP proxy that the preferences ask for: a host, or a host, ":" and a
// port (80 when none is given; 0 when the text after ":" starts with no
// number), where the host is the text before the first ":", or an IPv6
// address in brackets ("[::1]" or "[::1]:8080"; the host is then the
// address without them). Switched off there is no proxy: an empty host and
// port 80. Switched on, an address that gives no host, or no port from 1 to
// 65535, is no proxy a request can use, and never means going without one:
// `problem` says what is wrong with it.
struct ProxyPreference {
    QString host;
    int32_t port = 80;
    // Why the proxy switched on cannot be used, in words; empty when it can
    // (and when it is switched off).
    QString problem;
};

ProxyPreference proxyFromPreferences(bool enabled, const QString& address);
