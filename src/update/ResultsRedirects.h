#pragma once

#include <QHostAddress>
#include <QString>

class QUrl;

namespace resultsdownload {

// The rules a redirect of the results download follows. A download keeps to
// the web (http and https), never steps down from https to http, and once
// it has been on a public server (one not on this computer or a private
// network) it never goes on to this computer or a private network, where a
// stranger's redirect could reach services that trust the local side, nor
// to any other address off the public internet (platform::HostReach::Local).

// Whether the address's server counts as public: by the address its
// connection really went to when that is known (`connectedTo`), otherwise
// by its host as written (a server given by name, reached through a proxy,
// counts as public).
bool isPublicServer(const QUrl& address, const QHostAddress& connectedTo = QHostAddress());

// Why the redirect from `from` to the web address `to` is refused, in words naming the
// address; empty when it may be followed. `fromPublic` tells whether the
// download has been on a public server. A target given by name that leads
// to this computer or a private network is found only when the name is
// looked up (platform::HTTPSocket::publicAddressesOnly).
QString redirectRefusal(const QUrl& from, const QUrl& to, bool fromPublic);

} // namespace resultsdownload
