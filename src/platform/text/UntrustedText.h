#pragma once

// Text that comes from outside the program (the results server, a data file,
// a web page, an address) on its way to the terminal, the log, a dialog or
// the screen. Such text may hold anything: line breaks that forge lines of a
// log, control characters a terminal obeys, direction overrides that show
// "abc<RLO>gnp.exe" as "abcexe.png", or a megabyte where a sentence belongs.
#include <QString>
#include <QStringView>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// How much of an outside text a line of standard error or of the log quotes.
inline constexpr qsizetype kPrintedTextMaxChars = 300;

// The text as part of one printed line: every character that does not show
// as itself is written as \uXXXX (\U00XXXXXX beyond the first plane), a
// backslash as "\\", so the line shows every character and nothing can pass
// for an escape; past maxChars characters of the text it is cut with "…".
// Those are the control characters (C0, DEL, C1), format characters (the
// direction embeddings, overrides, isolates and marks, zero-width
// characters), line and paragraph separators, lone surrogates, the
// noncharacters (Qt's text document reads U+FDD0 and U+FDD1 as the edges of
// a frame, and breaks the line there), private-use and unassigned code
// points, the characters Unicode marks as ignorable by default (the Hangul
// fillers, variation selectors: blanks, or nothing at all) and the object
// replacement character U+FFFC, which draws nothing. Letters with their
// marks stand, however many (a screen that shows a text from outside draws
// each of its lines within a box of its own: see LineBoxText).
QString printableText(QStringView text, qsizetype maxChars = kPrintedTextMaxChars);
// The same for UTF-8 bytes (a byte that is no UTF-8 shows as U+FFFD).
std::string printableText(std::string_view utf8, std::size_t maxChars = kPrintedTextMaxChars);

// Text that people write (a subject, a letter) as printableText shows it,
// but for the invisible characters that belong to the spelling of words,
// which show as written where they do their work: a zero-width non-joiner
// or joiner within a word of a script that joins its letters or has
// viramas (Persian "نامه‌ای", Sinhala "ශ්‍රී", Marathi's eyelash ra), as
// international domain names allow them (RFC 5892's contexts), and a
// joiner between two emoji; a variation selector right after a character
// it can vary (an emoji's text or emoji style, an ideograph's variant, a
// Mongolian letter's form). Anywhere else they are escaped too. Never for
// an address, whose every character must show.
QString printableProse(QStringView text, qsizetype maxChars = kPrintedTextMaxChars);

// A value from outside (an argument of the command line, an environment
// variable's value) as one word of a command that a line shows to be run
// ("-platform 'x y'", "QT_QPA_PLATFORM='x y'"), so that a shell reads it
// back as that very value: as it is when it is made of letters, digits and
// "%+,-./:=@_" alone; else in single quotes, each quote within written
// '\''. A value with a character that does not show as itself, or past
// printableText's bound, cannot be shown so without a terminal acting on
// it: it is written as printableText writes it (escapes, a backslash as
// "\\"), in single quotes, and a shell reads that text back.
QString shellWord(QStringView value);

// The text without the direction embedding, override and isolate controls
// (U+202A to U+202E, U+2066 to U+2069): shown, its characters stand in the
// order they come, while right-to-left letters keep their own direction.
QString withoutBidiControls(QString text);

// At most maxChars UTF-16 units: a longer text is cut (never inside a
// surrogate pair) and ends with "…" (the ellipsis within the bound).
QString boundedText(const QString& text, qsizetype maxChars);

// Whether the text holds a word (a run without white space) of more than
// most characters: a text layout that breaks lines at word boundaries looks
// for the end of such a word again for each of its lines.
bool hasWordLongerThan(QStringView text, qsizetype most);

} // namespace platform
