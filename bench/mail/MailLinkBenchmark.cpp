// A page's mail link read as the program reads it when the page goes to it:
// from the link's text to the question's content (or the refusal), the
// form for the mail program made and read back. The links are those a page
// would write to keep the program busy: up to the 2 MB the web engine
// hands over, lists of recipients in the shapes the mail library reads
// slowest, header fields full of encoded words, thousands of fields; and
// each header field the question keeps, in links of 16, 32 and 64 KB, full
// of encoded words begun and never ended beside plain text of the same
// length. The peer is the mail library given the same recipients whole, as
// the program gave them to it before it bounded them ("a:" groups and all).
// Times are wall time on the main thread: what the user's window waits for.
#include "mail/MailLink.h"
#include "mail/MimeReading.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>
#include <QUrl>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <cstdio>

namespace {

QString filled(const char* head, const char* unit, qsizetype chars, const char* tail = "")
{
    QString text = QString::fromLatin1(head);
    const QString repeated = QString::fromLatin1(unit);
    while (text.size() + repeated.size() + qsizetype(std::strlen(tail)) <= chars)
        text += repeated;
    return text + QString::fromLatin1(tail);
}

QString fields(int count)
{
    QStringList each;
    for (int i = 0; i < count; ++i)
        each.append(QStringLiteral("x-%1=v").arg(i));
    return QStringLiteral("mailto:a@example.org?") + each.join(QLatin1Char('&'));
}

struct Case {
    const char* name;
    QString link;
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> all {
        {"2 MB body (past the length bound)", filled("mailto:a@example.org?body=", "x", 2 * 1024 * 1024)},
        {"64 KB of nested groups", filled("mailto:", "a:", 65536)},
        {"16 KB of empty groups", filled("mailto:", ":;", 16384)},
        {"16 KB of addresses with two @", filled("mailto:", "a@b@c,", 16384)},
        {"16 KB of named addresses", filled("mailto:", "a%20b%20%3Cc@d.example%3E,", 23600)},
        {"16 KB of addresses split by blanks", filled("mailto:", "a@b.example%20", 19100)},
        {"16 KB of names with a \":\" in quotes", filled("mailto:", "%22a:b%22%20%3Cc@d.example%3E,", 24570)},
        {"16 KB of comments with a \":\"", filled("mailto:", "(a:)", 16384)},
        {"16 KB of one comment nested", filled("mailto:", "(", 8199) + QString(8192, QLatin1Char(')'))},
        {"16 KB of encoded words with a \":\"", filled("mailto:", "%3D%3Futf-8%3Fq%3Fa:%3F%3D%20", 31670)},
        {"16 KB of encoded words begun, never ended", filled("mailto:", "%3D%3Fa%3Fq%3F", 38220)},
        {"16 KB of names in encoded words", filled("mailto:", "%3D%3Futf-8%3Fq%3Fa%3F%3D%20%3Cc@d.example%3E,", 26900)},
        {"500 recipients", filled("mailto:", "fan12345@example.org,", 500 * 21, "x@example.org")},
        {"64 KB subject of encoded words", filled("mailto:a@example.org?subject=", "=?utf-8?q?a?=", 65536)},
        {"64 KB subject of encoded words in two charsets",
         filled("mailto:a@example.org?subject=", "=?iso-8859-1?q?a?==?koi8-r?q?a?=", 65536)},
        {"64 KB subject of ISO-2022-JP words",
         filled("mailto:a@example.org?subject=", "a%20=?iso-2022-jp?b?GyRCJCIbKEI=?=%20", 65536)},
        {"64 KB body of one word", filled("mailto:a@example.org?body=", "x", 65536)},
        {"6,000 fields (past the bound)", fields(6000)},
        {"100 fields", fields(100)},
        {"16 KB name of encoded words begun, never ended",
         filled("mailto:", "%3D%3Fa%3Fq%3Fx%3F%20", 38223, "%3Ca@b.example%3E")},
    };
    return all;
}

void BM_MailLink(benchmark::State& state)
{
    const Case& c = cases()[std::size_t(state.range(0))];
    state.SetLabel(c.name);
    for (auto _ : state) {
        const mail::MailLink link(c.link);
        benchmark::DoNotOptimize(link.refusal());
    }
}
BENCHMARK(BM_MailLink)->DenseRange(0, 19)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each header field the question keeps as a row, holding the shapes whose
// encoded words the mail library decodes slowest, beside plain text, in a
// link of 16, 32 and 64 KB (the field's value encoded as a page writes it,
// a blank as "%20").
const char* const kKeptFields[] = {"subject", "In-Reply-To", "keywords", "comments"};
const struct {
    const char* name;
    const char* unit;
    const char* tail;
} kFieldShapes[] = {
    {"plain text", "x", ""},
    {"encoded words begun, never ended", "=?a?q?x?%20", ""},
    {"encoded words begun, the last ended", "=?a?q?x?%20", "?="},
    {"encoded words", "=?utf-8?q?a?=%20", ""},
};

void BM_MailLinkField(benchmark::State& state)
{
    const char* field = kKeptFields[state.range(0)];
    const auto& shape = kFieldShapes[state.range(1)];
    const qsizetype kb = state.range(2);
    const std::string head = std::string("mailto:a@example.org?") + field + "=";
    const QString link = filled(head.c_str(), shape.unit, kb * 1024, shape.tail);
    state.SetLabel(QStringLiteral("%1 KB %2: %3").arg(kb).arg(QLatin1String(field), QLatin1String(shape.name))
                       .toStdString());
    for (auto _ : state) {
        const mail::MailLink read(link);
        benchmark::DoNotOptimize(read.refusal());
    }
}
BENCHMARK(BM_MailLinkField)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kKeptFields) - 1, 1),
                   benchmark::CreateDenseRange(0, std::size(kFieldShapes) - 1, 1), {16, 32, 64}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The peer: the mail library given the recipients of the same links whole.
void BM_LibraryAlonePeer(benchmark::State& state)
{
    const Case& c = cases()[std::size_t(state.range(0))];
    state.SetLabel(c.name);
    const QString list = QUrl::fromPercentEncoding(c.link.mid(7).section(QLatin1Char('?'), 0, 0).toUtf8());
    for (auto _ : state)
        benchmark::DoNotOptimize(mail::readAddressList(list));
}
BENCHMARK(BM_LibraryAlonePeer)->DenseRange(1, 12)->Arg(19)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The mail library's module is found from the executable's folder.
    QCoreApplication app(argc, argv);
    if (!mail::mimeReadingUnavailable().isEmpty()) {
        std::fprintf(stderr, "bench_mail_link: %s\n", mail::mimeReadingUnavailable().toUtf8().constData());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
