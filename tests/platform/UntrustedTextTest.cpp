// Text and addresses from outside the program: how they are printed, shown
// and placed.
#include "TestSupport.h"

#include "platform/network/HostReach.h"
#include "platform/network/LinkAddress.h"
#include "platform/text/HostDisplay.h"
#include "platform/text/UntrustedText.h"
#include "platform/windows/Dialogs.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>

namespace {

// The text with every character written as \x{hex} where it is not printable
// ASCII, for readable failures.
std::string spelled(const QString& text)
{
    std::string out;
    for (const char32_t c : text.toUcs4()) {
        if (c >= 0x20 && c < 0x7f)
            out.push_back(static_cast<char>(c));
        else
            out += "\\x{" + QString::number(c, 16).toStdString() + "}";
    }
    return out;
}

} // namespace

TEST(UntrustedText, PrintedOnOneLineWithEveryHiddenCharacterNamed)
{
    struct Case {
        QString text;
        QString printed;
    };
    const QChar rlo(0x202E);
    const Case cases[] = {
        {QStringLiteral("Standing G_A holds BRA"), QStringLiteral("Standing G_A holds BRA")},
        {QStringLiteral("ab\ncd"), QStringLiteral("ab\\u000acd")},
        {QStringLiteral("cr\rtab\tesc\x1b[2J"), QStringLiteral("cr\\u000dtab\\u0009esc\\u001b[2J")},
        {QStringLiteral("del\x7f"), QStringLiteral("del\\u007f")},
        // C1 controls: NEL and the single-byte CSI a terminal obeys.
        {QString(QChar(0x85)) + QChar(0x9B) + QStringLiteral("31m"), QStringLiteral("\\u0085\\u009b31m")},
        {QStringLiteral("abc") + rlo + QStringLiteral("gnp.exe"), QStringLiteral("abc\\u202egnp.exe")},
        {QString(QChar(0x2067)) + QStringLiteral("x") + QChar(0x2069) + QChar(0x200F),
         QStringLiteral("\\u2067x\\u2069\\u200f")},
        {QStringLiteral("line") + QChar(0x2028) + QStringLiteral("para") + QChar(0x2029),
         QStringLiteral("line\\u2028para\\u2029")},
        {QStringLiteral("zero") + QChar(0x200B) + QStringLiteral("width") + QChar(0xFEFF),
         QStringLiteral("zero\\u200bwidth\\ufeff")},
        // A backslash is doubled, so no text can pass for an escape.
        {QStringLiteral("C:\\u000a"), QStringLiteral("C:\\\\u000a")},
        // Letters of every script, and characters beyond the first plane, stand.
        {QStringLiteral("Müller Ωμέγα العربية 日本 ") + QString::fromUcs4(U"\U0001F600"),
         QStringLiteral("Müller Ωμέγα العربية 日本 ") + QString::fromUcs4(U"\U0001F600")},
        // A tag character (format, beyond the first plane) and lone surrogates.
        {QString::fromUcs4(U"\U000E0041"), QStringLiteral("\\U000e0041")},
        // Noncharacters (Qt's text document breaks the line at U+FDD0 and
        // U+FDD1), the object replacement character, which draws nothing, and
        // the Hangul filler, a blank.
        {QStringLiteral("hi") + QChar(0xFDD0) + QStringLiteral("Bcc:") + QChar(0xFDD1) + QChar(0xFFFE),
         QStringLiteral("hi\\ufdd0Bcc:\\ufdd1\\ufffe")},
        {QStringLiteral("pay") + QChar(0xFFFC) + QStringLiteral("pal") + QChar(0x3164) + QStringLiteral("x"),
         QStringLiteral("pay\\ufffcpal\\u3164x")},
        // Private-use and unassigned code points, a variation selector and
        // the combining grapheme joiner, which show nothing of their own.
        {QString::fromUcs4(U"\uE000\U000F0001\u0378\U0010FFFF"),
         QStringLiteral("\\ue000\\U000f0001\\u0378\\U0010ffff")},
        {QString::fromUcs4(U"a\uFE0Fb\u034Fc"), QStringLiteral("a\\ufe0fb\\u034fc")},
        // The replacement character and blanks that are blanks stand.
        {QString::fromUcs4(U"\uFFFD\u3000\u00A0"), QString::fromUcs4(U"\uFFFD\u3000\u00A0")},
        {QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00), QStringLiteral("\\ud800x\\udc00")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(spelled(c.text));
        EXPECT_EQ(spelled(platform::printableText(c.text)), spelled(c.printed));
    }

    // Cut after the bound, never inside a character.
    EXPECT_EQ(platform::printableText(QStringLiteral("abcdef"), 4), QStringLiteral("abcd…"));
    EXPECT_EQ(platform::printableText(QStringLiteral("abcd"), 4), QStringLiteral("abcd"));
    const QString faces = QString::fromUcs4(U"\U0001F600\U0001F601\U0001F602");
    EXPECT_EQ(platform::printableText(faces, 2), QString::fromUcs4(U"\U0001F600\U0001F601…"));
    EXPECT_EQ(platform::printableText(QString(1000000, QLatin1Char('x'))).size(),
              platform::kPrintedTextMaxChars + 1);

    // UTF-8 in, UTF-8 out; a byte that is no UTF-8 shows as U+FFFD.
    EXPECT_EQ(platform::printableText(std::string_view("a\nb\xe2\x80\xae" "c")), "a\\u000ab\\u202ec");
    EXPECT_EQ(platform::printableText(std::string_view("bad \xff byte")), "bad \xef\xbf\xbd byte");
}

// Text that people write keeps the invisible characters of its spelling
// where they do their work, and escapes them anywhere else, as
// printableText does.
TEST(UntrustedText, ProseKeepsJoinersAndVariationSelectorsOnlyWhereWordsUseThem)
{
    const struct {
        const char32_t* text;
        const char32_t* printed; // escapes as printableText writes them
    } cases[] = {
        // Persian: the non-joiner between a letter that joins on its left and
        // one that joins on its right ("نامه‌ای"), also with a mark between.
        {U"\u0646\u0627\u0645\u0647\u200C\u0627\u06CC", U"\u0646\u0627\u0645\u0647\u200C\u0627\u06CC"},
        {U"\u0628\u064E\u200C\u0627", U"\u0628\u064E\u200C\u0627"},
        // Sinhala "ශ්‍රී" and Marathi's eyelash ra: the joiner after a virama.
        {U"\u0DC1\u0DCA\u200D\u0DBB\u0DD3", U"\u0DC1\u0DCA\u200D\u0DBB\u0DD3"},
        {U"\u0930\u094D\u200D\u092F", U"\u0930\u094D\u200D\u092F"},
        // Emoji: a style selector after an emoji, a joiner between two (a
        // selector or a skin tone before it).
        {U"\u2764\uFE0F \u263A\uFE0E", U"\u2764\uFE0F \u263A\uFE0E"},
        {U"\U0001F469\u200D\U0001F4BB \U0001F3F3\uFE0F\u200D\U0001F308 \U0001F469\U0001F3FD\u200D\U0001F52C",
         U"\U0001F469\u200D\U0001F4BB \U0001F3F3\uFE0F\u200D\U0001F308 \U0001F469\U0001F3FD\u200D\U0001F52C"},
        // An ideograph's variant, a Mongolian letter's form.
        {U"\u845B\U000E0100 \u1820\u180B", U"\u845B\U000E0100 \u1820\u180B"},
        // Anywhere else escaped: in Latin words, at a word's edge, after a
        // letter that does not join on its left, doubled, a selector after
        // a letter or alone.
        {U"pay\u200Cpal a\u200Db", U"pay\\u200cpal a\\u200db"},
        {U"\u200C\u0647 \u0647\u200C", U"\\u200c\u0647 \u0647\\u200c"},
        {U"\u0627\u200C\u0628", U"\u0627\\u200c\u0628"},
        {U"\u2764\uFE0F\uFE0F a\uFE0F \uFE0F", U"\u2764\uFE0F\\ufe0f a\\ufe0f \\ufe0f"},
        {U"\U0001F469\u200D", U"\U0001F469\\u200d"},
        // What printableText escapes otherwise stays escaped.
        {U"a\u200Bb\u202Ec\n", U"a\\u200bb\\u202ec\\u000a"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUcs4(c.text);
        SCOPED_TRACE(spelled(text));
        EXPECT_EQ(spelled(platform::printableProse(text)), spelled(QString::fromUcs4(c.printed)));
        // An address shows every one of them.
        for (const uint point : platform::printableText(text).toUcs4())
            EXPECT_FALSE(point == 0x200C || point == 0x200D || (point >= 0xFE00 && point <= 0xFE0F) ||
                         point == 0xE0100 || point == 0x180B);
    }
}

TEST(UntrustedText, NoTextPrintsAHiddenCharacterOrALongLine)
{
    // Random texts from an alphabet rich in what a hostile server would
    // send: whatever comes in, the printed text holds only characters that
    // show as themselves, and is bounded.
    const char32_t alphabet[] = {U'a', U'\\', U'u', U'0', U' ', U'\n', U'\r', 0x1b, 0x7f, 0x85, 0x9b, 0x200e,
                                 0x202a, 0x202e, 0x2066, 0x2069, 0x2028, 0xfeff, 0xe9, 0x627, 0x1F600, 0xE0001,
                                 0xfdd0, 0xfdd1, 0xfffc, 0x3164, 0xe000, 0x0378};
    // Characters that are neither controls, format characters nor
    // separators, and do not show as themselves either.
    const QList<uint> hidden = {0xfdd0, 0xfdd1, 0xfffc, 0x3164, 0xe000, 0x0378};
    QRandomGenerator random(20140612);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int length = random.bounded(0, 400);
        for (int i = 0; i < length; ++i) {
            const quint32 pick = random.bounded(quint32(std::size(alphabet) + 1));
            if (pick == std::size(alphabet)) {
                text += QChar(char16_t(0xD800 + random.bounded(0x800))); // a lone surrogate
            } else {
                const char32_t c = alphabet[pick];
                text += QString::fromUcs4(&c, 1);
            }
        }
        const QString printed = platform::printableText(text, 200);
        SCOPED_TRACE(spelled(text));
        const QList<uint> points = printed.toUcs4();
        for (const uint c : points) {
            const QChar::Category category = QChar::category(char32_t(c));
            ASSERT_NE(category, QChar::Other_Control);
            ASSERT_NE(category, QChar::Other_Format);
            ASSERT_NE(category, QChar::Separator_Line);
            ASSERT_NE(category, QChar::Separator_Paragraph);
            ASSERT_NE(category, QChar::Other_Surrogate);
            ASSERT_FALSE(hidden.contains(c)) << c;
        }
        // Each character of the text is at most ten printed ones.
        ASSERT_LE(points.size(), 200 * 10 + 1);
    }
}

TEST(UntrustedText, ShownWithoutDirectionOverridesAndBounded)
{
    const QString overridden = QStringLiteral("abc") + QChar(0x202E) + QStringLiteral("gnp.exe") + QChar(0x202C);
    EXPECT_EQ(platform::withoutBidiControls(overridden), QStringLiteral("abcgnp.exe"));
    const QString embedded = QString(QChar(0x202A)) + QChar(0x202B) + QChar(0x202D) + QChar(0x2066) + QChar(0x2067) +
                             QChar(0x2068) + QStringLiteral("x") + QChar(0x2069);
    EXPECT_EQ(platform::withoutBidiControls(embedded), QStringLiteral("x"));
    // Right-to-left letters and the marks stay: they show the text as written.
    const QString arabic = QStringLiteral("العربية") + QChar(0x200F) + QStringLiteral(" 2014");
    EXPECT_EQ(platform::withoutBidiControls(arabic), arabic);

    EXPECT_EQ(platform::boundedText(QStringLiteral("abcdef"), 6), QStringLiteral("abcdef"));
    EXPECT_EQ(platform::boundedText(QStringLiteral("abcdefg"), 6), QStringLiteral("abcde…"));
    // A character of two units is not cut in half.
    const QString faces = QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600\U0001F601");
    EXPECT_EQ(platform::boundedText(faces, 4), QStringLiteral("ab…"));
    EXPECT_EQ(platform::boundedText(QString(5000, QLatin1Char('x')), 4096).size(), 4096);
}

namespace {

// What a real shell makes of a command's words: each argument printf is
// given, in brackets ("[x y]" for one word, "[x][y]" for two).
QString readByTheShell(const QString& words)
{
    QProcess shell;
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf '[%s]' ") + words});
    EXPECT_TRUE(shell.waitForFinished(10000));
    return QString::fromUtf8(shell.readAllStandardOutput());
}

} // namespace

// A value that a line shows as a word of a command, as an argument or in an
// assignment, reads back in a shell as one word, that very value; one that
// holds a character that does not show stays escaped, and the shell reads
// back the escapes.
TEST(UntrustedText, AValueShownForAShellReadsBackAsItself)
{
    const std::pair<QString, QString> shown[] = {
        {QStringLiteral("xcb"), QStringLiteral("xcb")},
        {QStringLiteral("offscreen:configfile=/tmp/a,b%2B@c.json"), QStringLiteral("offscreen:configfile=/tmp/a,b%2B@c.json")},
        {QStringLiteral("m\\u00fcller"), QStringLiteral("'m\\u00fcller'")},
        {QStringLiteral("x y"), QStringLiteral("'x y'")},
        {QString(), QStringLiteral("''")},
        {QStringLiteral("it's"), QStringLiteral("'it'\\''s'")},
        {QStringLiteral("wayland;xcb"), QStringLiteral("'wayland;xcb'")},
        {QStringLiteral("müller"), QStringLiteral("müller")},
    };
    for (const auto& [value, word] : shown) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(platform::shellWord(value), word);
    }

    const QString values[] = {
        QStringLiteral("x y"), QString(), QStringLiteral("it's"), QStringLiteral("''"), QStringLiteral(";"),
        QStringLiteral("wayland;xcb"), QStringLiteral("$HOME"), QStringLiteral("`id`$(id)"), QStringLiteral("a\\b"),
        QStringLiteral("\\u001b"), QStringLiteral("a\"b"), QStringLiteral("*"), QStringLiteral("~"),
        QStringLiteral("#x"), QStringLiteral("{a,b}"), QStringLiteral("!x&y|z<w>v"), QStringLiteral("-x"),
        QStringLiteral(" lead and trail "), QStringLiteral("müller 日本"),
        QString(300, QLatin1Char('\'')),
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        const QString word = platform::shellWord(value);
        EXPECT_EQ(readByTheShell(word), QLatin1Char('[') + value + QLatin1Char(']'));
        EXPECT_EQ(readByTheShell(QStringLiteral("\"$(NAME=") + word + QStringLiteral("; printf %s \"$NAME\")\"")),
                  QLatin1Char('[') + value + QLatin1Char(']'));
    }

    // What a terminal would act on is not written: a shell reads the escapes.
    const QString forged = QStringLiteral("none\x1b[31mred\nmessage: forged \\ line");
    EXPECT_EQ(platform::shellWord(forged), QStringLiteral("'none\\u001b[31mred\\u000amessage: forged \\\\ line'"));
    EXPECT_EQ(readByTheShell(platform::shellWord(forged)),
              QLatin1Char('[') + platform::printableText(forged) + QLatin1Char(']'));
}

TEST(HostReach, LiteralAddressesAndLocalNames)
{
    using platform::HostReach;
    const std::pair<const char*, HostReach> cases[] = {
        {"127.0.0.1", HostReach::Local},     {"127.12.0.1", HostReach::Local},  {"0.0.0.0", HostReach::Local},
        {"10.20.30.40", HostReach::Local},   {"172.16.0.1", HostReach::Local},  {"172.31.255.255", HostReach::Local},
        {"172.32.0.1", HostReach::Public},   {"192.168.1.1", HostReach::Local}, {"169.254.169.254", HostReach::Local},
        {"100.64.0.1", HostReach::Local},    {"100.128.0.1", HostReach::Public}, {"8.8.8.8", HostReach::Public},
        {"::1", HostReach::Local},           {"[::1]", HostReach::Local},       {"::", HostReach::Local},
        {"fe80::1", HostReach::Local},       {"fd12:3456::1", HostReach::Local}, {"fec0::1", HostReach::Local},
        {"::ffff:127.0.0.1", HostReach::Local}, {"::ffff:192.168.0.1", HostReach::Local},
        {"::ffff:8.8.8.8", HostReach::Public},
        // Ranges set aside for special use: no public server is there.
        {"192.0.0.8", HostReach::Local},     {"192.0.2.1", HostReach::Local},   {"192.0.3.1", HostReach::Public},
        {"192.88.99.1", HostReach::Local},   {"198.18.0.1", HostReach::Local},  {"198.19.255.255", HostReach::Local},
        {"198.20.0.1", HostReach::Public},   {"198.51.100.7", HostReach::Local}, {"203.0.113.9", HostReach::Local},
        {"224.0.0.1", HostReach::Local},     {"239.255.255.250", HostReach::Local},
        {"223.255.255.255", HostReach::Public}, {"240.0.0.1", HostReach::Local},
        {"255.255.255.255", HostReach::Local},
        {"2001:db8::1", HostReach::Local},   {"3fff::1", HostReach::Local},     {"2001::1", HostReach::Local},
        {"100::1", HostReach::Local},        {"ff02::1", HostReach::Local},     {"ff0e::1", HostReach::Local},
        {"64:ff9b:1::1", HostReach::Local},  {"2606:4700::1111", HostReach::Public},
        {"2a00:1450:4001::1", HostReach::Public},
        // IPv6 addresses that carry an IPv4 one lie where it lies.
        {"[::127.0.0.1]", HostReach::Local}, {"::7f00:1", HostReach::Local},    {"::8.8.8.8", HostReach::Public},
        {"64:ff9b::7f00:1", HostReach::Local}, {"[64:ff9b::192.168.0.1]", HostReach::Local},
        {"64:ff9b::198.18.0.1", HostReach::Local}, {"64:ff9b::8.8.8.8", HostReach::Public},
        {"2002:7f00:1::", HostReach::Local}, {"2002:c0a8:101::1", HostReach::Local},
        {"2002:808:808::1", HostReach::Public},
        {"localhost", HostReach::Local},     {"LocalHost.", HostReach::Local},  {"db.localhost", HostReach::Local},
        {"", HostReach::Local},              {"results.example", HostReach::Name},
        {"localhost.example", HostReach::Name},
    };
    for (const auto& [host, reach] : cases) {
        SCOPED_TRACE(host);
        EXPECT_EQ(platform::reachOfHost(QString::fromLatin1(host)), reach);
    }
    EXPECT_TRUE(platform::isLocalAddress(QHostAddress(QHostAddress::LocalHostIPv6)));
    EXPECT_FALSE(platform::isLocalAddress(QHostAddress(QStringLiteral("93.184.216.34"))));
}

// A host names who speaks in its own letters only where it cannot be read as
// another: else in its ASCII form, whole.
TEST(HostDisplay, UnicodeOnlyForANameThatCannotBeMistaken)
{
    const std::pair<const char*, const char*> cases[] = {
        {"goal.example", "goal.example"},
        {"xn--mller-kva.de", "müller.de"},
        {"müller.de", "müller.de"},
        {"xn--mller-kva.de.", "müller.de."},
        // Cyrillic: a real word anywhere; one of Latin look-alikes only under
        // a Cyrillic top-level domain.
        {"xn--e1afmkfd.xn--p1ai", "пример.рф"},
        {"xn--e1afmkfd.com", "пример.com"},
        {"xn--80ak6aa92e.ru", "аррӏе.ru"},
        {"xn--80ak6aa92e.com", "xn--80ak6aa92e.com"},
        {"аррӏе.com", "xn--80ak6aa92e.com"},
        {"xn--80ak6aa92e", "xn--80ak6aa92e"},
        {"www.xn--80ak6aa92e.xn--80ak6aa92e.com", "www.xn--80ak6aa92e.xn--80ak6aa92e.com"},
        // Latin and Cyrillic in one label ("аpple", its first letter Cyrillic),
        // Latin and Greek ("pαypal").
        {"xn--pple-43d.com", "xn--pple-43d.com"},
        {"xn--pple-43d.ru", "xn--pple-43d.ru"},
        {"xn--pypal-d9d.com", "xn--pypal-d9d.com"},
        // Greek: look-alikes only ("ναι", read "vai"), a real word ("ελλάδα").
        {"xn--mxaqk.com", "xn--mxaqk.com"},
        {"xn--mxaqk.gr", "ναι.gr"},
        {"xn--hxakic4aa.com", "ελλάδα.com"},
        // Armenian look-alikes ("հօօ", read "hoo"), and a Latin letter alpha
        // that passes for an "a" ("ɑpple").
        {"xn--ebb6ba.com", "xn--ebb6ba.com"},
        {"xn--ebb6ba.am", "հօօ.am"},
        {"ɑpple.com", "xn--pple-p5b.com"},
        // Japanese (Han with Hiragana, Katakana with Han and Latin), Korean
        // with Latin; Japanese with Hangul is no writing of anyone's.
        {"例え.jp", "例え.jp"},
        {"ドメイン名例abc.jp", "ドメイン名例abc.jp"},
        {"한국abc.kr", "한국abc.kr"},
        {"カタ한국.jp", "xn--lckxby694dln7a.jp"},
        // Invisible or deprecated characters, symbols, and digits of two
        // systems.
        {"a\u200db.com", "xn--ab-m1t.com"},
        {"goal\u2044replay.com", "xn--goalreplay-596e.com"},
        {"xn--ls8h.la", "xn--ls8h.la"},
        {"\u1780\u1784.kh", "\u1780\u1784.kh"},
        {"\u1780\u17a3.kh", "xn--i2e4e.kh"}, // a deprecated vowel
        {"\u0968\u0969\u0967\u0968.in", "\u0968\u0969\u0967\u0968.in"},
        {"\u0968\u0969\u0967\u09682.in", "xn--2-izdcbd.in"},
        // Labels that encode nothing valid keep their ASCII form.
        {"xn--zz.com", "xn--zz.com"},
        {"xn--apple.com", "xn--apple.com"},
        {"xn--mller-kva.xn--zz", "xn--mller-kva.xn--zz"},
        {"xn--abc-.com", "xn--abc-.com"},
        // A label that decodes to a code point Unicode has not assigned
        // (U+0378) is no valid encoding either; written in its letters, such
        // a name has no ASCII form, nor has one with an empty label: it
        // shows percent-encoded.
        {"xn--zva.com", "xn--zva.com"},
        {"xn--mller-kva.xn--zva", "xn--mller-kva.xn--zva"},
        {"\u0378.com", "%CD%B8.com"},
        {"аррӏе..com", "%D0%B0%D1%80%D1%80%D3%8F%D0%B5..com"},
        // Addresses, IPv6 in brackets.
        {"127.0.0.1", "127.0.0.1"},
        {"::1", "[::1]"},
        {"[2001:db8::1]", "[2001:db8::1]"},
    };
    for (const auto& [host, shown] : cases) {
        SCOPED_TRACE(host);
        EXPECT_EQ(spelled(platform::displayedHost(QString::fromUtf8(host))), spelled(QString::fromUtf8(shown)));
    }
}

// A name that breaks a rule of ICU's conversion of international domain
// names shows in its ASCII form, as browsers show it: right-to-left labels
// beside one that starts with a digit (drawn, the labels reordered, as
// another name), joiners out of their context. A mail domain in brackets is
// kept only as an address literal.
TEST(HostDisplay, ANameThatBreaksTheRulesOfInternationalNamesShowsInASCII)
{
    const std::pair<const char*, const char*> hosts[] = {
        {"\u05d1\u05e0\u05e7.24.co.il", "xn--5db4av.24.co.il"},
        {"xn--5db4av.24.co.il", "xn--5db4av.24.co.il"},
        {"24.\u05d1\u05e0\u05e7.co.il", "24.xn--5db4av.co.il"},
        {"\u0628\u0646\u0643.24.example", "xn--ngb8ci.24.example"},
        {"\u05d1\u05e0\u05e7.co.il", "\u05d1\u05e0\u05e7.co.il"},
        {"\u0628\u0646\u0643.example", "\u0628\u0646\u0643.example"},
    };
    for (const auto& [host, shown] : hosts) {
        SCOPED_TRACE(host);
        EXPECT_EQ(spelled(platform::displayedHost(QString::fromUtf8(host))), spelled(QString::fromUtf8(shown)));
    }
    const std::pair<const char*, const char*> mailDomains[] = {
        {"b\u0430nk.example", "xn--bnk-6cd.example"},
        {"[192.0.2.1]", "[192.0.2.1]"},
        {"[IPv6:2001:db8::1]", "[IPv6:2001:db8::1]"},
        {"[ipv6:::1]", "[ipv6:::1]"},
        {"[b\u0430nk.example]", ""},
        {"[bank.example]", ""},
        {"[192.0.2.1", ""},
        {"[192.0.2]", ""},
        {"[::1]", ""},
        {"[IPv6:192.0.2.1]", ""},
    };
    for (const auto& [domain, shown] : mailDomains) {
        SCOPED_TRACE(domain);
        EXPECT_EQ(spelled(platform::displayedMailDomain(QString::fromUtf8(domain))), spelled(QString::fromUtf8(shown)));
    }
}

// An address quoted on a line reads the same in the results server's
// spelling and in the web engine's: its host named by the same rule, every
// other character beyond ASCII encoded.
TEST(HostDisplay, AnAddressIsQuotedWithItsHostNamedByTheSameRule)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ssh://xn--mller-kva.de/", "ssh://müller.de/"},
        {"ssh://müller.de/", "ssh://müller.de/"},
        {"ftp://fan@аррӏе.com:21/göal?q=ü#é", "ftp://fan@xn--80ak6aa92e.com:21/g%C3%B6al?q=%C3%BC#%C3%A9"},
        {"ftp://b%D0%B0nk.example/x", "ftp://xn--bnk-6cd.example/x"},
        {"http://[::1]:8080/goal", "http://[::1]:8080/goal"},
        // No host: only encoded.
        {"mailto:support@bаnk.example?subject=ü", "mailto:support@b%D0%B0nk.example?subject=%C3%BC"},
        {"data:text/html,<h1>page</h1>", "data:text/html,<h1>page</h1>"},
        {"goal.html", "goal.html"},
        {"http:///no-host", "http:///no-host"},
    };
    for (const auto& [address, quoted] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(spelled(platform::displayedAddress(QString::fromUtf8(address))), spelled(QString::fromUtf8(quoted)));
    }
}

// The web engine hands a link over as a QUrl, which writes every "%" of a
// part as "%25" once one "%" of it starts no escape: the address comes back
// as the page wrote it.
TEST(LinkAddress, ALinkReadsAsThePageWroteIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"mailto:a@b.example?subject=Save%2050%&body=Dear%20team",
         "mailto:a@b.example?subject=Save%2050%&body=Dear%20team"},
        // Each part on its own: the path's stray "%", the query's escapes.
        {"mailto:50%@b.example?subject=Dear%20team", "mailto:50%@b.example?subject=Dear%20team"},
        {"mailto:a@b.example?subject=x#50%%20off", "mailto:a@b.example?subject=x#50%%20off"},
        // Written by the page with "%25" alone: read the same ("100%"), and
        // "%2520" stays the text "%20".
        {"mailto:a@b.example?subject=100%25", "mailto:a@b.example?subject=100%"},
        {"mailto:a@b.example?subject=%2520", "mailto:a@b.example?subject=%2520"},
        {"ssh://server.example/%zz", "ssh://server.example/%zz"},
    };
    for (const auto& [link, written] : cases) {
        SCOPED_TRACE(link);
        EXPECT_EQ(platform::addressAsWritten(QUrl(QString::fromUtf8(link))), QString::fromUtf8(written));
    }
}

TEST(Dialogs, AHeadlessDialogPrintsItsTextsOnOneLineAsTheDialogShowsThem)
{
    platform::MessageDialog dialog;
    dialog.message = QStringLiteral("Info");
    dialog.explanation = QStringLiteral("forged\nverevu2014: results are in ") + QChar(0x202E) + QStringLiteral("!") +
                         QString(10000, QLatin1Char('x'));
    dialog.actionCaption = QStringLiteral("<b>Ok</b>");
    testing::internal::CaptureStderr();
    // Headless, a dialog whose one button would open an address is dismissed.
    EXPECT_EQ(platform::showMessageDialog(dialog), platform::DialogButton::Alternate);
    const std::string err = testing::internal::GetCapturedStderr();
    // One line: the break named, the override gone, the text cut at the
    // dialog's bound.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_EQ(err.rfind("dialog: Info | forged\\u000averevu2014: results are in !xxx", 0), 0u) << err.substr(0, 200);
    EXPECT_EQ(err.find("\xe2\x80\xae"), std::string::npos);
    const std::string shown = err.substr(0, err.find(" | <b>Ok</b>\n"));
    ASSERT_NE(shown.size(), err.size()) << err.substr(err.size() - 100);
    EXPECT_LT(shown.size(), std::size_t(4200));
    EXPECT_NE(shown.find("xxx…"), std::string::npos);
}
