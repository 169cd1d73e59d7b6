#include "mail/MailLink.h"

#include "mail/MailQuestion.h"
#include "mail/MailQuestionDialog.h"
#include "mail/MimeReading.h"
#include "mail/PlainMailAddress.h"
#include "platform/network/UrlOpener.h"
#include "platform/text/HostDisplay.h"
#include "platform/text/UntrustedText.h"
#include "platform/windows/Dialogs.h"

#include <QSet>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace mail {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An encoded part of the link, decoded as mail programs decode it: each "%"
// and two hex digits is a byte of UTF-8, any other "%" is itself, and "+"
// stays a plus sign. (QUrl, given a "%" that starts no escape, would take
// every "%" of the part as itself.)
QString decoded(QStringView encoded)
{
    const QByteArray bytes = encoded.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = bytes[i] == '%' && i + 2 < bytes.size() ? hexDigit(bytes[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(bytes[i + 2]) : -1;
        if (low >= 0) {
            out += char(high * 16 + low);
            i += 2;
        } else {
            out += bytes[i];
        }
    }
    return QString::fromUtf8(out);
}

// Field names are compared decoded and case-folded ("BCC", "%62cc").
bool named(const QString& name, QLatin1StringView expected)
{
    return name.compare(expected, Qt::CaseInsensitive) == 0;
}

bool isBody(const QString& name) { return named(name, QLatin1StringView("body")); }

// A character a recipient may not hold: one that would start another header
// or end the address where the mail program reads it (controls), or that
// breaks the line where the question shows it (line and paragraph
// separators, and the noncharacters U+FDD0 and U+FDD1, which Qt's text
// document reads as the edges of a frame). The question could only show it
// as an escape.
bool breaksTheLine(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return c == QChar(0xFDD0) || c == QChar(0xFDD1);
    }
}

// Whether a mail program reads the character as an "@": the "@" itself and
// the characters whose compatibility form holds one (the full-width "＠"
// U+FF20, the small "﹫" U+FE6B), which a mail path that folds such
// characters (NFKC, the mapping of international domain names) makes "@".
bool readsAsAt(QChar c)
{
    if (c == QLatin1Char('@'))
        return true;
    return c.unicode() >= 0x80 && QString(c).normalized(QString::NormalizationForm_KC).contains(QLatin1Char('@'));
}

bool anyBreaksTheLine(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), breaksTheLine);
}

// The first place from a given one on where a character passes a test,
// for places asked in increasing order: each character is looked at once.
template <typename Test>
class NextPlace {
public:
    NextPlace(QStringView text, Test test)
        : m_text(text)
        , m_test(test)
    {
    }

    // The place, or the text's size (or `from`, past it) where there is none.
    qsizetype from(qsizetype from)
    {
        if (m_found < from) {
            m_found = from;
            while (m_found < m_text.size() && !m_test(m_text[m_found]))
                ++m_found;
        }
        return m_found;
    }

private:
    QStringView m_text;
    Test m_test;
    qsizetype m_found = -1;
};

bool isQuestionMark(QChar c)
{
    return c == QLatin1Char('?');
}

// Where lenient mail readers take an encoded word (RFC 2047) as one word,
// whatever it holds and wherever it stands: "=?", a charset, "?", "b" or
// "q", "?", a text, "?=", the charset and the text without a "?" (Python's
// mail library so takes "=?utf-8?q?<spy@evil.example>,?=", blanks within
// and a word inside quotes too, and decodes it as a display name). RFC
// 2047 lets one stand only as a whole word of a display name or a comment,
// and a name's word holds only letters, digits and "!*+-/=_" (the b form
// letters, digits and "+/="): nothing that RFC 5322 reads as the list's
// structure. Mail programs that read the structure first, as GMime and
// neomutt do, read anything else as ordinary text.
class EncodedWords {
public:
    explicit EncodedWords(QStringView text)
        : m_text(text)
        , m_charsetEnd(text, isQuestionMark)
        , m_textEnd(text, isQuestionMark)
    {
    }

    // The end (past its "?=") of the word that starts at `from`, or -1
    // where none starts there; asked of places in increasing order.
    qsizetype endOf(qsizetype from)
    {
        if (!at(from, '=') || !at(from + 1, '?'))
            return -1;
        const qsizetype charsetEnd = m_charsetEnd.from(from + 2);
        if (!(at(charsetEnd + 1, 'b') || at(charsetEnd + 1, 'B') || at(charsetEnd + 1, 'q') ||
              at(charsetEnd + 1, 'Q')) ||
            !at(charsetEnd + 2, '?'))
            return -1;
        const qsizetype textEnd = m_textEnd.from(charsetEnd + 3);
        return at(textEnd + 1, '=') ? textEnd + 2 : -1;
    }

private:
    bool at(qsizetype i, char expected) const { return i < m_text.size() && m_text[i] == QLatin1Char(expected); }

    QStringView m_text;
    NextPlace<bool (*)(QChar)> m_charsetEnd;
    NextPlace<bool (*)(QChar)> m_textEnd;
};

// Whether a recipient's address holds an encoded word: one that a lenient
// mail reader takes, or one the library decodes (as lenient mail programs
// do, also inside a word). Mail programs differ on whether they decode it,
// and on what the decoded text (which may hold an "@", or none) then names.
bool holdsEncodedWord(const QString& address)
{
    EncodedWords words(address);
    for (qsizetype i = address.indexOf(QLatin1StringView("=?")); i >= 0;
         i = address.indexOf(QLatin1StringView("=?"), i + 1)) {
        if (words.endOf(i) > 0)
            return true;
    }
    return decodedHeaderText(address) != address;
}

// A character of RFC 5322's structure of a list outside quotes and
// comments: its specials but for "." (which a display name's words may hold
// as ordinary text).
bool isStructural(QChar c)
{
    switch (c.unicode()) {
    case '"': case '(': case ')': case ',': case ':': case ';': case '<': case '>': case '@': case '[': case '\\':
    case ']':
        return true;
    default:
        return false;
    }
}

// A list of recipients read for its structure (RFC 5322), as GMime reads
// it: quoted strings and comments (which nest; a "\" within either takes
// the next character as it is), address literals ("[...]") and the rest;
// encoded words are read as ordinary text, as they are where they may
// stand. The list is then read by GMime as the page wrote it, and what this
// reading finds refuses it first, for what the library's reading cannot
// tell:
// - A ":" in the rest or in an address literal is a group's, a route's or
//   the literal's, none of which is handed over (and the library drops a
//   route without a word): such a list is refused before the library reads
//   it, which reads a list of groups within groups in a time that grows
//   with the square of its length. A ":" within quotes or a comment is the
//   text of a display name or a comment ("Tickets: Help" <help@x.example>),
//   which is dropped whatever it holds.
// - The list's items, the parts between the commas of the rest: each that
//   holds more than blanks and comments must be one mailbox, which the
//   library then reads from it alone (MailLink::readRecipients), so that a
//   part of the list that the library drops without a word is found. The
//   last item of a list that ends within quotes, a comment or a literal is
//   none: the library would read it by guessing where they end (some such
//   it reads as an address made of the text within them).
// - An encoded word that a lenient reader takes as one (EncodedWords) and
//   that holds what ends or changes the part it starts in (in the rest, a
//   character of the structure; within quotes, a '"'), where those readers
//   may read other recipients than GMime and neomutt do.
// - A character that mail programs that fold it read as an "@", and others
//   as a letter, in the rest ("support＠bank.example", which GMime and
//   neomutt read as a local name without a domain).
struct ListStructure {
    // The first character of the structure within an encoded word.
    QChar inEncodedWord;
    // The first character read as an "@" other than the "@".
    QChar readAsAt;
    bool colon = false;
    // The items that hold more than blanks and comments, in order.
    QList<QStringView> items;
    // The first item whose angle brackets do not make one address within
    // them, after its name if any ("<", a text, ">", then nothing but blanks
    // and comments; no "@" before the "<"): it reads as no one address,
    // which the library need not be asked (where it reads such a text, it
    // loses some of its memory). Its place among the items.
    std::optional<qsizetype> strayBrackets;
    // Whether it ends within quotes, a comment or an address literal (the
    // last item then ends there).
    bool open = false;
};

ListStructure structureOf(QStringView list)
{
    ListStructure read;
    EncodedWords words(list);
    // A character of the structure, and a '"', from a place on.
    NextPlace<bool (*)(QChar)> nextStructural(list, isStructural);
    NextPlace<bool (*)(QChar)> nextQuote(list, [](QChar c) { return c == QLatin1Char('"'); });
    const auto noteEncodedWord = [&](qsizetype from, NextPlace<bool (*)(QChar)>& next) {
        const qsizetype end = words.endOf(from);
        if (end < 0)
            return;
        const qsizetype found = next.from(from);
        if (found < end && read.inEncodedWord.isNull())
            read.inEncodedWord = list[found];
    };
    bool quoted = false;
    bool literal = false;
    int comments = 0;
    // The item under way: where it starts, and whether it holds more than
    // blanks and comments so far.
    qsizetype itemStart = 0;
    bool itemHoldsText = false;
    // Its angle brackets so far: whether one opened, closed, and whether
    // they stand as one address's do.
    bool opened = false;
    bool closed = false;
    bool bracketsStand = true;
    bool atBeforeOpen = false;
    const auto endItem = [&](qsizetype end) {
        if (itemHoldsText) {
            read.items.append(list.mid(itemStart, end - itemStart));
            if ((!bracketsStand || opened != closed) && !read.strayBrackets)
                read.strayBrackets = read.items.size() - 1;
        }
        itemStart = end + 1;
        itemHoldsText = false;
        opened = closed = atBeforeOpen = false;
        bracketsStand = true;
    };
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (quoted || literal || (comments == 0 && c != QLatin1Char('(') && c != QLatin1Char(' ') &&
                                  c != QLatin1Char(',')))
            itemHoldsText = true;
        if (quoted || comments > 0) {
            if (c == QLatin1Char('\\') && i + 1 < list.size()) {
                ++i;
                continue;
            }
            if (comments > 0 && c == QLatin1Char('('))
                ++comments;
            else if (comments > 0 && c == QLatin1Char(')'))
                --comments;
            else if (comments == 0 && c == QLatin1Char('"'))
                quoted = false;
            else if (comments == 0)
                noteEncodedWord(i, nextQuote);
            continue;
        }
        // After the address's closing bracket, nothing but blanks, comments
        // and the comma that ends the item.
        if (closed && !literal && c != QLatin1Char(' ') && c != QLatin1Char('(') && c != QLatin1Char(','))
            bracketsStand = false;
        if (literal) {
            literal = c != QLatin1Char(']');
        } else if (c == QLatin1Char('<')) {
            bracketsStand = bracketsStand && !opened && !atBeforeOpen;
            opened = true;
        } else if (c == QLatin1Char('>')) {
            bracketsStand = bracketsStand && opened && !closed;
            closed = true;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('(')) {
            comments = 1;
        } else if (c == QLatin1Char('[')) {
            literal = true;
        } else if (c == QLatin1Char(',')) {
            endItem(i);
        } else {
            noteEncodedWord(i, nextStructural);
            if (c != QLatin1Char('@') && readsAsAt(c) && read.readAsAt.isNull())
                read.readAsAt = c;
            if (c == QLatin1Char('@') && !opened)
                atBeforeOpen = true;
        }
        if (c == QLatin1Char(':'))
            read.colon = true;
    }
    read.open = quoted || literal || comments > 0;
    itemHoldsText = itemHoldsText || read.open;
    endItem(list.size());
    return read;
}

bool sameMailbox(const ReadMailbox& a, const ReadMailbox& b)
{
    return a.localPart == b.localPart && a.domain == b.domain && a.hasDomain == b.hasDomain;
}

// A character as a reason names it: in quotes, a quote in single ones.
QString quotedCharacter(QChar c)
{
    if (c == QLatin1Char('"'))
        return QStringLiteral("'\"'");
    return QLatin1Char('"') + platform::printableText(QString(c)) + QLatin1Char('"');
}

// A field's name as a lenient mail program may end up reading it: blanks,
// NULs (where a C string ends) and characters that do not show are trimmed
// or dropped; full-width letters and capitals read as the plain small
// letters.
QString leniently(QStringView name)
{
    QString read = name.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
    read.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    return read;
}

// The fields that have a mail program read a local file, which it would then
// send: "attach" and "attachment" (Evolution and KMail take either, and
// Thunderbird the second, as a file to attach; xdg-email writes "attach" in
// the addresses it hands to the programs it drives) and "insert" (Claws Mail
// puts the file's content into the body). Mutt, through xdg-email, takes
// neither. Compared leniently: a variant a program may still read as one of
// them counts as it.
enum class FileRead { None, Attach, Insert };

FileRead readsFile(QStringView name)
{
    const QString read = leniently(name);
    if (read == QLatin1String("attach") || read == QLatin1String("attachment"))
        return FileRead::Attach;
    if (read == QLatin1String("insert"))
        return FileRead::Insert;
    return FileRead::None;
}

// The first field of the address (the part after "mailto:") that has the
// mail program read a file, read as a mail program that decodes the whole
// address before it splits it reads it: every "?", "&" and "=" that the
// page encoded, in a recipient, a field's name or its value, then separates
// too ("subject=x%26attach%3D%2Fetc%2Fpasswd" holds a field "attach"). A
// mail program that splits first finds no field that this reading misses.
FileRead fileReadOf(QStringView address)
{
    const QString whole = decoded(address);
    const qsizetype question = whole.indexOf(QLatin1Char('?'));
    if (question < 0)
        return FileRead::None;
    qsizetype start = question + 1;
    for (qsizetype i = start; i <= whole.size(); ++i) {
        if (i < whole.size() && whole[i] != QLatin1Char('?') && whole[i] != QLatin1Char('&'))
            continue;
        const QStringView item = QStringView(whole).mid(start, i - start);
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const FileRead read = readsFile(item.left(equals < 0 ? item.size() : equals));
        if (read != FileRead::None)
            return read;
        start = i + 1;
    }
    return FileRead::None;
}

// A header's name as mail programs know them: letters, digits, "-", "_" and
// ".". Any other character (a blank, an invisible or control character, a
// "=" or "%" that a second decoding would read otherwise, a letter outside
// ASCII that case folding may turn into another) leaves it to each program
// how it reads the name, which the question could not show.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_') ||
               c == QLatin1Char('.');
    });
}

} // namespace

MailLink::MailLink(const QString& address)
    : m_addressChars(address.size())
{
    if (m_addressChars > kMaxAddressChars)
        return;
    // After the scheme: the recipients, then after "?" the fields. A "#"
    // among the fields is a character of the field it stands in, as the web
    // engine reads a mail link (it hands such a "#" over encoded). One
    // among the recipients would start a part that the recipients leave
    // out, in which mail programs and the web engine read fields all the
    // same; "//" starts a host part, which mail programs read as a
    // recipient. Both are looked for here, and such a link refused.
    const QStringView text = QStringView(address).mid(address.indexOf(QLatin1Char(':')) + 1);
    const qsizetype question = text.indexOf(QLatin1Char('?'));
    m_hasFragment = (question < 0 ? text : text.left(question)).contains(QLatin1Char('#'));
    m_hasAuthority = text.startsWith(QLatin1String("//"));
    switch (fileReadOf(text)) {
    case FileRead::Attach: m_fileRead = QStringLiteral("a mail address that attaches a file"); break;
    case FileRead::Insert: m_fileRead = QStringLiteral("a mail address that inserts a file"); break;
    case FileRead::None: break;
    }

    // The lists of recipients of each kind and the fields, as the page
    // wrote them, before anything is read.
    struct List {
        QList<MailRecipient>* kind;
        QString text;
    };
    QList<List> lists {{&m_content.to, decoded(question < 0 ? text : text.left(question))}};
    QList<MailField> fields;
    QSet<QString> names;
    if (question >= 0) {
        for (const QStringView item : text.mid(question + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const qsizetype equals = item.indexOf(QLatin1Char('='));
            const QString name = decoded(item.left(equals < 0 ? item.size() : equals));
            const QString value = equals < 0 ? QString() : decoded(item.mid(equals + 1));
            if (named(name, QLatin1StringView("to"))) {
                lists.append({&m_content.to, value});
            } else if (named(name, QLatin1StringView("cc"))) {
                lists.append({&m_content.cc, value});
            } else if (named(name, QLatin1StringView("bcc"))) {
                lists.append({&m_content.bcc, value});
            } else if (!isPlainName(name)) {
                if (m_oddField.isEmpty())
                    m_oddField = QStringLiteral("a mail address with a field name that is not a plain header name: \"%1\"")
                                     .arg(platform::printableText(name));
            } else if (!value.isEmpty()) {
                // An empty field is left out: mail programs differ on what
                // one means. One given twice would be read as the first by
                // some, the last by others.
                if (names.contains(name.toLower()) && m_oddField.isEmpty())
                    m_oddField = QStringLiteral("a mail address with the field \"%1\" more than once").arg(name);
                names.insert(name.toLower());
                fields.append({name, value});
            }
        }
    }
    for (const List& list : lists)
        m_recipientsChars += list.text.size();
    m_fieldCount = fields.size();
    if (m_recipientsChars > kMaxRecipientsChars || m_fieldCount > kMaxFields || !m_fileRead.isEmpty() ||
        !m_oddField.isEmpty())
        return;
    m_libraryUnavailable = mimeReadingUnavailable();
    if (!m_libraryUnavailable.isEmpty())
        return;

    for (const List& list : lists)
        readRecipients(*list.kind, list.text);
    for (const MailField& field : fields) {
        if (isBody(field.name)) {
            m_content.bodies.append(field);
            continue;
        }
        // A header's text as mail programs show it, its encoded words
        // decoded, on one line: a line break would start another header.
        const QString shown = decodedHeaderText(field.value);
        if (shown.isEmpty())
            continue; // as empty as one written so
        if (anyBreaksTheLine(shown))
            refuse(QStringLiteral("a mail address with a control character or line break in the field \"%1\"")
                       .arg(field.name));
        else if (decodedHeaderText(shown) != shown)
            refuse(QStringLiteral("a mail address with a field encoded twice over (RFC 2047): \"%1\"").arg(field.name));
        m_content.headers.append({field.name, shown});
    }
    if (!m_unreadable.isEmpty() || recipientCount() > kMaxRecipients)
        return;

    // The form the mail program is given, as its opener is given it, read
    // back: anything the reading finds otherwise than the question would
    // show it refuses the link.
    m_address = platform::openedAddress(plainMailAddress(m_content));
    const PlainMailReading readBack = readPlainMailAddress(m_address);
    m_readBack = readBack.problem.isEmpty() ? mailContentDifference(readBack.content, m_content)
                                            : QStringLiteral("it holds ") + readBack.problem;
}

void MailLink::refuse(const QString& reason)
{
    if (m_unreadable.isEmpty())
        m_unreadable = reason;
}

void MailLink::readRecipients(QList<MailRecipient>& list, const QString& text)
{
    // A line break would start another header where a mail program writes
    // the list, and breaks the question's line; so would one that a mail
    // program decodes from an encoded word, in a display name or anywhere.
    if (anyBreaksTheLine(text)) {
        refuse(QStringLiteral("a mail address with a control character or line break in a recipient"));
        return;
    }
    if (anyBreaksTheLine(decodedHeaderText(text))) {
        refuse(QStringLiteral("a mail address with a control character or line break in a recipient once its "
                              "encoded words are decoded (RFC 2047)"));
        return;
    }
    // The list's structure as GMime reads it, for what the library's reading
    // cannot tell (structureOf); then the list as the page wrote it, read by
    // the library: the question's rows are the addresses it reads, no more,
    // no fewer, no other.
    const ListStructure structure = structureOf(text);
    if (!structure.inEncodedWord.isNull()) {
        refuse(QStringLiteral("a mail address with %1 within an encoded word (RFC 2047) in a recipient, which mail "
                              "programs read in more than one way")
                   .arg(quotedCharacter(structure.inEncodedWord)));
        return;
    }
    if (structure.colon) {
        refuse(QStringLiteral("a mail address with a \":\" in a recipient (a group, a route or an address "
                              "literal)"));
        return;
    }
    if (!structure.readAsAt.isNull()) {
        refuse(QStringLiteral("a mail address with %1 in a recipient, which some mail programs read as an \"@\" "
                              "and others do not")
                   .arg(quotedCharacter(structure.readAsAt)));
        return;
    }
    // The list is asked about only where its reading accounts for all of
    // its text: each item that holds more than blanks and comments is one
    // mailbox, which the library reads from the item alone, strictly and
    // without a word, and reads again in its place in the whole list. The
    // library drops a malformed mailbox beside good ones without a word
    // ("a@x.example, <spy@evil.example>>", "<.spy@evil.example>", "Bob
    // <>"), where other mail programs read a recipient from it: such a part
    // refuses the list, and the reason names it.
    const auto notOneAddress = [this](QStringView item) {
        refuse(QStringLiteral("a mail address with a recipient that does not read as one mail address: \"%1\"")
                   .arg(platform::printableText(item.trimmed())));
    };
    // An item whose angle brackets stand otherwise than one address's, and
    // the last item of a list that ends within quotes, a comment or a
    // literal, read as no one address before the library is asked.
    if (structure.strayBrackets) {
        notOneAddress(structure.items[*structure.strayBrackets]);
        return;
    }
    if (structure.open && !structure.items.isEmpty()) {
        notOneAddress(structure.items.last());
        return;
    }
    // Read whole, the library may still warn where each item read without a
    // word (a list that starts with a comma). A list that is one item, but
    // for blanks, is read once.
    const ReadAddressList read = readAddressList(text);
    const bool oneItem = structure.items.size() == 1 && structure.items[0].trimmed() == QStringView(text).trimmed();
    QList<ReadMailbox> itemByItem;
    for (qsizetype i = 0; i < structure.items.size(); ++i) {
        const ReadAddressList one = oneItem ? read : readAddressList(structure.items[i].toString());
        if ((structure.open && i == structure.items.size() - 1) || !one.problem.isEmpty() ||
            one.mailboxes.size() != 1) {
            notOneAddress(structure.items[i]);
            return;
        }
        itemByItem.append(one.mailboxes.first());
    }
    // A list of nothing but blanks and comments, on which the library warns
    // that it read nothing, is that one part.
    if (structure.items.isEmpty() && !read.problem.isEmpty()) {
        notOneAddress(text);
        return;
    }
    if (!read.problem.isEmpty()) {
        refuse(QStringLiteral("a mail address with a list of recipients that the mail library reads only by passing "
                              "over part of it: \"%1\"")
                   .arg(platform::printableText(QStringView(text).trimmed())));
        return;
    }
    for (qsizetype i = 0; i < std::max(read.mailboxes.size(), itemByItem.size()); ++i) {
        if (i >= read.mailboxes.size() || i >= itemByItem.size() || !sameMailbox(read.mailboxes[i], itemByItem[i])) {
            notOneAddress(itemByItem.isEmpty() ? QStringView(text)
                                               : structure.items[std::min(i, itemByItem.size() - 1)]);
            return;
        }
    }
    for (const ReadMailbox& mailbox : read.mailboxes) {
        // An encoded word as the address, or a part of it: mail programs
        // differ on whether they decode it, and on what the decoded text
        // (which may hold an "@", or none) then names.
        const QString address =
            mailbox.hasDomain ? mailbox.localPart + QLatin1Char('@') + mailbox.domain : mailbox.localPart;
        if (holdsEncodedWord(address)) {
            refuse(QStringLiteral("a mail address with a recipient written in encoded words (RFC 2047)"));
            continue;
        }
        // Mail programs complete an address without a domain with one of
        // their own, which the question could not name.
        if (!mailbox.hasDomain) {
            refuse(QStringLiteral("a mail address with a recipient without a domain"));
            continue;
        }
        // An "@" within a quoted local part: mail programs that end an
        // address at an "@" read another domain than the one shown.
        if (mailbox.localPart.contains(QLatin1Char('@')))
            refuse(QStringLiteral("a mail address with more than one \"@\" in a recipient"));
        else if (mailbox.localPart.startsWith(QLatin1Char('"')))
            refuse(QStringLiteral("a mail address with a recipient in quotes before its \"@\""));
        else if (!isDotAtom(mailbox.localPart))
            refuse(QStringLiteral("a mail address with a recipient that is no plain address before its \"@\""));
        MailRecipient recipient;
        recipient.localPart = mailbox.localPart;
        recipient.asciiDomain = QString::fromLatin1(QUrl::toAce(mailbox.domain, QUrl::IgnoreIDNWhitelist));
        // A domain whose last label is a number is an IPv4 address but for
        // its brackets ("1.2.3.4", "0x7f000001", "1.2.3.0x4" as the URL
        // standard reads a host), or no name at all: a domain name's top
        // label is never a number (RFC 3696), in the digits of any script.
        if (mailbox.domain.startsWith(QLatin1Char('[')))
            refuse(QStringLiteral("a mail address with an address literal (\"[...]\") for a domain"));
        else if (endsInANumber(recipient.asciiDomain) || endsInANumber(mailbox.domain))
            refuse(QStringLiteral("a mail address with an address literal (a last label that is a number) for a "
                                  "domain"));
        else if (!isAsciiDomainName(recipient.asciiDomain))
            refuse(QStringLiteral("a mail address with a domain that is no domain name"));
        recipient.domain = platform::displayedMailDomain(recipient.asciiDomain);
        list.append(recipient);
    }
}

QString MailLink::refusal() const
{
    if (m_addressChars > kMaxAddressChars)
        return QStringLiteral("a mail address longer than %1 characters").arg(kMaxAddressChars);
    if (m_hasFragment)
        return QStringLiteral("a mail address with a part after \"#\"");
    if (m_hasAuthority)
        return QStringLiteral("a mail address with a host part (\"mailto://\")");
    if (!m_fileRead.isEmpty())
        return m_fileRead;
    if (!m_oddField.isEmpty())
        return m_oddField;
    if (m_recipientsChars > kMaxRecipientsChars)
        return QStringLiteral("a mail address with recipients longer than %1 characters").arg(kMaxRecipientsChars);
    if (m_fieldCount > kMaxFields)
        return QStringLiteral("a mail address with more than %1 fields besides its recipients").arg(kMaxFields);
    if (!m_libraryUnavailable.isEmpty())
        return QStringLiteral("a mail address that cannot be read: ") + m_libraryUnavailable;
    if (!m_unreadable.isEmpty())
        return m_unreadable;
    if (recipientCount() > kMaxRecipients)
        return QStringLiteral("a mail address with more than %1 recipients").arg(kMaxRecipients);
    // Written for the mail program, each character the page left plain
    // that an address may not hold plainly takes three (a letter beyond
    // ASCII up to twelve), and the address could outgrow what one argument
    // of a command may hold: the system would not start the program.
    if (m_address.size() > platform::kMaxOpenedAddressBytes)
        return QStringLiteral("a mail address longer than %1 bytes once written for the mail program")
            .arg(platform::kMaxOpenedAddressBytes);
    if (!m_readBack.isEmpty())
        return QStringLiteral("a mail address whose form for the mail program reads back otherwise than the "
                              "question shows it: ") +
               m_readBack;
    return QString();
}

platform::MessageDialog MailLink::question() const
{
    platform::MessageDialog dialog;
    dialog.icon = platform::DialogIcon::Caution;
    dialog.message = QStringLiteral("Open this address with your mail program?");
    // The question is one of the program's English texts, and so are its
    // buttons.
    dialog.actionCaption = QStringLiteral("Open");
    dialog.cancelCaption = QStringLiteral("Cancel");
    dialog.cancelVisible = true;
    // The page chose the moment the question comes: a key the user
    // pressed for the page, or holds down, or a click meant for the page
    // must not answer it.
    dialog.cancelIsDefault = true;
    dialog.answerAfterDelay = true;
    return dialog;
}

platform::DialogButton MailLink::ask(const platform::Window* asking) const
{
    // Every recipient and every field, whole, in a form that the link's
    // content cannot lay out: the user agrees to all of it.
    platform::MessageDialog dialog = question();
    dialog.window = asking;
    return showMailQuestion(dialog, m_content);
}

QString MailLink::description() const
{
    return mailDescription(m_content);
}

} // namespace mail
