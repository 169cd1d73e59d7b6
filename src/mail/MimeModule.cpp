// The mail reading module (libverevu_mailreading.so): GMime's readings of
// address lists and header texts behind MimeReader (MimeReading.h). It
// links Qt's core library, which the program has loaded already, and GMime
// with what GMime brings, which the program loads only with this module.
#include "mail/MimeReading.h"

// GLib's headers name a member "signals", which Qt defines as a keyword; this
// file declares no signals.
#undef signals
#include <gmime/gmime.h>

#include <QtGlobal>

#include <memory>

namespace mail {

namespace {

// How the reading is done: addresses strictly, so that nothing of a
// recipient is mended into another one; encoded words as leniently as mail
// programs decode them. Every warning of the parser is noted but one: a
// word of a display name that is written as an encoded word but breaks RFC
// 2047's rules ("=?utf-8?q?a.b?=", whose "." a name's word may not hold) is
// ordinary text of the name. The library warns of it as it decodes the
// name, which is neither shown nor handed over, after it has read the
// list's structure.
class ParserOptions {
public:
    ParserOptions()
        : m_options(g_mime_parser_options_new())
    {
        g_mime_parser_options_set_address_compliance_mode(m_options.get(), GMIME_RFC_COMPLIANCE_STRICT);
        g_mime_parser_options_set_rfc2047_compliance_mode(m_options.get(), GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_allow_addresses_without_domain(m_options.get(), TRUE);
        g_mime_parser_options_set_warning_callback(m_options.get(), &ParserOptions::warned, this);
    }

    ParserOptions(const ParserOptions&) = delete;
    ParserOptions& operator=(const ParserOptions&) = delete;

    GMimeParserOptions* get() const { return m_options.get(); }
    bool warned() const { return m_warned; }

private:
    static void warned(gint64, GMimeParserWarning warning, const gchar*, gpointer self)
    {
        if (warning != GMIME_WARN_INVALID_RFC2047_HEADER_VALUE)
            static_cast<ParserOptions*>(self)->m_warned = true;
    }

    struct Free {
        void operator()(GMimeParserOptions* options) const { g_mime_parser_options_free(options); }
    };
    std::unique_ptr<GMimeParserOptions, Free> m_options;
    bool m_warned = false;
};

struct FreeString {
    void operator()(char* text) const { g_free(text); }
};
using LibraryString = std::unique_ptr<char, FreeString>;

QString fromLibrary(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// The library reads C strings: a text with a NUL would end there.
bool holdsNul(const QString& text)
{
    return text.contains(QChar(0));
}

class GMimeReader final : public MimeReader {
public:
    GMimeReader() { g_mime_init(); }

    ReadAddressList readAddressList(const QString& list) const override
    {
        ReadAddressList read;
        if (holdsNul(list)) {
            read.problem = QStringLiteral("a NUL character");
            return read;
        }
        ParserOptions options;
        const QByteArray text = list.toUtf8();
        InternetAddressList* parsed = internet_address_list_parse(options.get(), text.constData());
        const std::unique_ptr<InternetAddressList, void (*)(gpointer)> owned(parsed, g_object_unref);
        if (options.warned())
            read.problem = QStringLiteral("a recipient that does not read as one mail address");
        const int count = parsed ? internet_address_list_length(parsed) : 0;
        for (int i = 0; i < count; ++i) {
            InternetAddress* address = internet_address_list_get_address(parsed, i);
            if (!INTERNET_ADDRESS_IS_MAILBOX(address)) {
                read.problem = QStringLiteral("a group of recipients");
                continue;
            }
            auto* mailbox = INTERNET_ADDRESS_MAILBOX(address);
            const QByteArray written(internet_address_mailbox_get_addr(mailbox));
            ReadMailbox each;
            // The "@" the library found: the last one outside quotes.
            const int at = mailbox->at;
            each.hasDomain = at >= 0 && at < written.size();
            each.localPart = QString::fromUtf8(each.hasDomain ? written.left(at) : written);
            each.domain = each.hasDomain ? QString::fromUtf8(written.mid(at + 1)) : QString();
            read.mailboxes.append(each);
        }
        // A list the library reads nothing from, without a word: an address
        // left open ("<a@b.example"), a comment never closed. (Where it drops
        // a part of a list so, that part is shown nowhere and handed over to
        // no one.)
        if (read.problem.isEmpty() && read.mailboxes.isEmpty() && !list.trimmed().isEmpty())
            read.problem = QStringLiteral("a recipient that does not read as one mail address");
        return read;
    }

    // Where an encoded word starts ("=?", a charset, "?", "b" or "q", "?"),
    // the library looks for its end ("?=") as far as the end of the text,
    // and where none comes reads the start as ordinary text and goes on
    // just after it: a field of starts never ended ("=?a?q?x? ", thousands
    // of times) took a time that grows with the square of its length. No
    // encoded word ends past the text's last "?=", and every look for an
    // end that starts before it ends there at the latest: the library is
    // given the text up to it, and the rest, which holds no encoded word,
    // reads as written. That is the library's reading of the whole text
    // (each look and each word it takes lies within the first part; the
    // rest is ordinary text, which it leaves as it is, blanks before it
    // included), in a time that grows with the length. The mail link's
    // fuzzer checks the two readings against each other.
    QString decodedHeaderText(const QString& text) const override
    {
        if (holdsNul(text))
            return text;
        const QByteArray bytes = text.toUtf8();
        const qsizetype lastEnd = bytes.lastIndexOf("?=");
        if (lastEnd < 0)
            return QString::fromUtf8(bytes);
        const ParserOptions options;
        const LibraryString decoded(
            g_mime_utils_header_decode_text(options.get(), bytes.left(lastEnd + 2).constData()));
        return fromLibrary(decoded.get()) + QString::fromUtf8(bytes.mid(lastEnd + 2));
    }
};

} // namespace

} // namespace mail

extern "C" Q_DECL_EXPORT const mail::MimeReader* verevu_mime_reader()
{
    static const mail::GMimeReader reader;
    return &reader;
}
