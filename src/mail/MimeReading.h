#pragma once

// Mail addresses and header texts as GMime reads them, the mail library that
// mail programs are built on: RFC 5322's address lists (display names,
// comments, groups, routes, quoted local parts) and RFC 2047's encoded
// words. The mail link's counts, rows and checks come from this reading of
// the lists a page wrote, and the plain form it hands over is read by it
// again before it is offered (PlainMailAddress.h).
//
// GMime, and the libraries it brings (GIO, GObject, GPGME), live in a module
// of their own (libverevu_mailreading.so, MimeModule.cpp), loaded from beside
// the program's libraries (<executable folder>/../lib/verevu2014) when the
// first mail link is read: only a web page has the program read one, and
// the program starts without them.
#include <QList>
#include <QString>

namespace mail {

struct ReadMailbox {
    // The address as the mail goes to it: the part before its "@" as written
    // (quotes included), without comments and folding blanks.
    QString localPart;
    // The part after the "@", as written but for labels in their ASCII form
    // ("xn--..."), which the library names in their letters; empty, and no
    // "@", for an address without a domain (a local name such as "desk").
    QString domain;
    bool hasDomain = false;
};

struct ReadAddressList {
    QList<ReadMailbox> mailboxes;
    // What keeps the list from being a list of mailboxes as written, which
    // the reading would have had to guess past; empty when nothing does.
    QString problem;
};

// What the module offers: the two readings below. Its entry point
// (verevu_mime_reader, a C function) gives the one reader it holds.
class MimeReader {
public:
    virtual ReadAddressList readAddressList(const QString& list) const = 0;
    virtual QString decodedHeaderText(const QString& text) const = 0;

protected:
    ~MimeReader() = default;
};

// Why mail links cannot be read here (the module did not load, and the
// loader's words why); empty once the module is loaded. Loads it on the first
// call, and tries no more after a failure.
QString mimeReadingUnavailable();

// The list as a header of addresses ("To", "Cc") holds it, read strictly:
// anything the library reads only by skipping or mending part of it (a ";"
// or a second "@" where a separator or the end belongs, an unclosed quote),
// or a list it reads nothing from, is a problem, as is a group ("Team:
// a@b.example;"). Only once the module is loaded (mimeReadingUnavailable()
// empty); otherwise a list with that problem.
ReadAddressList readAddressList(const QString& list);

// A header's text with its encoded words decoded ("=?utf-8?b?...?=" as the
// text it stands for), as lenient mail programs decode them: also inside a
// word or a quoted string. Nothing else of the text changes. Only once the
// module is loaded; otherwise the text as it is.
QString decodedHeaderText(const QString& text);

} // namespace mail
