// Typed reads with defaults, typed writes with type checks, numbers and dates.

#include "PlistTestSupport.h"

#include "plist/plistText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <locale>
#include <ostream>

using plisttest::readBody;

namespace {

// Checks how a plistDict converts between stored text and typed values. Small dict bodies are
// parsed by readBody or filled through setters, then read back through the typed getters, whose
// results, stored types and error state are compared. The Get and Set methods may create entries
// or change the shared error state, while the const read methods must leave text, errors and
// cursor alone. Tables drive the conversions of numbers, and single tests cover defaults, type
// guards, locales and dates.
const char* kFixture = "<key>k</key><string>12abc</string>\n</dict>\n";

// A node whose key "k" holds the given type (a child for dict and array).
std::shared_ptr<plistDict> nodeWith(const std::string& type, std::shared_ptr<plistErrorState>& errors)
{
    // The caller's pointer is replaced by a new state that is handed to the node, so the test sees
    // what the node reports and nothing carries over between cases.
    errors = std::make_shared<plistErrorState>();
    std::string body;
    if (type == "dict")
        body = "<key>k</key><dict/>\n";
    else if (type == "array")
        body = "<key>k</key><array/>\n";
    else if (type == "boolean")
        body = "<key>k</key><true/>\n";
    else if (type == "date")
        body = "<key>k</key><date>2014-06-12T17:00:00Z</date>\n";
    else if (type == "integer")
        body = "<key>k</key><integer>42</integer>\n";
    else
        body = kFixture;
    return readBody(body + "</dict>\n", errors);
}

// One read of key "k". The call returns text whatever the getter's own type is, so integer, real,
// boolean and date getters fit in one table.
struct ReadCase {
    const char* name;
    const char* type;
    std::function<std::string(plistDict&)> read;
    std::string result;
    std::string message; // empty: no error afterwards
};

// Named by the instantiation; printed as nothing more.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class plistTypedReadTable : public ::testing::TestWithParam<ReadCase> {};

// Runs one getter on a node whose error state is already set, which tells apart three outcomes:
// the getter clears the error, replaces it, or leaves it alone.
TEST_P(plistTypedReadTable, ResultAndError)
{
    const ReadCase& c = GetParam();
    std::shared_ptr<plistErrorState> errors;
    auto node = nodeWith(c.type, errors);
    // Without this earlier error, a getter that resets the state would look the same as one that
    // never touches it. BooleanKeepsError relies on the difference and expects "earlier" to
    // survive.
    errors->error = true;
    errors->errorMessage = "earlier";
    EXPECT_EQ(c.read(*node), c.result);
    if (c.message.empty()) {
        EXPECT_FALSE(errors->error) << errors->errorMessage;
    } else {
        EXPECT_TRUE(errors->error);
        EXPECT_EQ(errors->errorMessage, c.message);
    }
    EXPECT_EQ(node->count(), 1); // reading an existing key adds nothing
}

// The overloads turn both number types into table text. Expected reals go through the same
// function, so str(0.0) matches "0.000000" without spelling out the digits.
std::string str(int32_t v) { return std::to_string(v); }
std::string str(double v) { return std::to_string(v); }

// A usable plain value clears the error: "12abc" gives 12 from its leading digits, and a boolean
// gives 0. A date read as a number gives -1 with a type mismatch, whereas a dict or array gives 0
// with an illegal type. GetString on a dict instead reports the key as not existing.
// DateOfDictGivesNow can test no exact value, so it needs a machine clock set to 2024 or later.
// The last lambda supplies the test names, which GoogleTest requires to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Errors, plistTypedReadTable,
    ::testing::Values(
        ReadCase{"IntegerOfString", "string", [](plistDict& n) { return str(n.GetInteger("k")); }, "12", ""},
        ReadCase{"IntegerOfBoolean", "boolean", [](plistDict& n) { return str(n.GetInteger("k")); }, "0", ""},
        ReadCase{"IntegerOfDate", "date", [](plistDict& n) { return str(n.GetInteger("k")); }, "-1",
            "Type Mismatch: k is a date"},
        ReadCase{"IntegerOfDict", "dict", [](plistDict& n) { return str(n.GetInteger("k")); }, "0",
            "Illegal Type: k is a dict"},
        ReadCase{"DoubleOfArray", "array", [](plistDict& n) { return str(n.GetDouble("k")); }, str(0.0),
            "Illegal Type: k is a array"},
        ReadCase{"RealOfDate", "date", [](plistDict& n) { return str(n.GetReal("k")); }, str(-1.0),
            "Type Mismatch: k is a date"},
        ReadCase{"StringOfDict", "dict", [](plistDict& n) { return n.GetString("k"); }, "", "Key k does not exist"},
        ReadCase{"ValueOfInteger", "integer", [](plistDict& n) { return n.GetValue("k"); }, "42", ""},
        ReadCase{"BooleanOfInteger", "integer", [](plistDict& n) { return std::string(n.GetBoolean("k") ? "t" : "f"); },
            "f", "Type Mismatch: k is a integer"},
        ReadCase{"BooleanKeepsError", "boolean",
            [](plistDict& n) { return std::string(n.GetBoolean("k") ? "t" : "f"); }, "t", "earlier"},
        ReadCase{"DateOfDictGivesNow", "dict",
            [](plistDict& n) { return std::string(n.GetDate("k").year >= 2024 ? "now" : "old"); }, "now",
            "Illegal Type: k is a dict"},
        ReadCase{"SetDateOnString", "string",
            [](plistDict& n) {
                // The refused write is judged by its effect: the entry's type is returned
                // afterwards and must still be "string".
                n.SetDate("k", plistDate{});
                return n.GetType("k");
            },
            "string", "Type Mismatch: k is a string"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(plistTypedValues, SetterMismatchNamesStoredType)
{
    auto errors = std::make_shared<plistErrorState>();
    auto node = readBody("<key>k</key><integer>42</integer>\n</dict>\n", errors);
    // The message names the type already stored, not the type being written, and the refused write
    // leaves 42 in place.
    node->SetString("k", "x");
    EXPECT_TRUE(errors->error);
    EXPECT_EQ(errors->errorMessage, "Type Mismatch: k is a integer");
    EXPECT_EQ(node->GetValue("k"), "42");
}

// A getter on a missing key also writes: it adds an entry with the default and the getter's type.
// The entries stay in the order of the calls, so reordering the reads changes the text expected at
// the end.
TEST(plistTypedValues, MissingKeysAreCreatedWithTheDefault)
{
    auto errors = std::make_shared<plistErrorState>();
    auto node = readBody("</dict>\n", errors);
    EXPECT_EQ(node->GetString("s"), "");
    EXPECT_EQ(node->GetType("s"), "string");
    // No default is passed here, so this pins the built-in one for booleans, which is true.
    EXPECT_TRUE(node->GetBoolean("b"));
    EXPECT_EQ(node->GetType("b"), "boolean");
    EXPECT_EQ(node->GetValue("b"), "true");
    EXPECT_EQ(node->GetInteger("i", 5), 5);
    EXPECT_EQ(node->GetType("i"), "integer");
    EXPECT_EQ(node->GetData("d", "QUJD"), "QUJD");
    // An entry created by GetData gets the type "string", not "data"; SetData is what gives an
    // entry the type "data".
    EXPECT_EQ(node->GetType("d"), "string");
    EXPECT_DOUBLE_EQ(node->GetReal("r", 1.5), 1.5);
    EXPECT_EQ(node->GetType("r"), "real");
    EXPECT_FALSE(errors->error);
    EXPECT_EQ(node->WriteText(0),
        "<key>s</key>\n<string></string>\n<key>b</key>\n<true/>\n<key>i</key>\n<integer>5</integer>\n"
        "<key>d</key>\n<string>QUJD</string>\n<key>r</key>\n<real>1.5</real>\n");
}

TEST(plistTypedValues, DataReplacesAnyPlainTypeAndThenGuardsIt)
{
    auto errors = std::make_shared<plistErrorState>();
    auto node = readBody("<key>k</key><string>x</string>\n</dict>\n", errors);
    // SetData may change the type of an existing string entry, unlike SetString on an integer.
    // Once the type is "data", the SetString below is refused and the old content stays.
    node->SetData("k", "QUJD");
    EXPECT_FALSE(errors->error);
    EXPECT_EQ(node->GetType("k"), "data");
    node->SetString("k", "y");
    EXPECT_EQ(errors->errorMessage, "Type Mismatch: k is a data");
    EXPECT_EQ(node->GetData("k"), "QUJD");
}

// A mismatched setter leaves the old value, so ending at 3.0 rather than 2.0 proves that SetReal
// and SetDouble store the same type.
TEST(plistTypedValues, RealSettersShareTheirType)
{
    plistDict node;
    node.SetReal("r", 1.0);
    node.SetReal("r", 2.0);
    node.SetDouble("r", 3.0);
    EXPECT_DOUBLE_EQ(node.GetDouble("r"), 3.0);
}

TEST(plistTypedValues, StringDecodesEntitiesValueDoesNot)
{
    plistDict node;
    // The text is stored as given, with no escaping. GetValue returns it raw, and GetString
    // decodes the entities on the way out.
    node.SetString("k", "Tom &amp; Jerry &lt;3");
    EXPECT_EQ(node.GetValue("k"), "Tom &amp; Jerry &lt;3");
    EXPECT_EQ(node.GetString("k"), "Tom & Jerry <3");
}

// Every reader on every kind of entry, each with a default of its own that
// shows where the default is given.
TEST(plistTypedValues, ReadersAnswerWithoutChangingAnything)
{
    auto errors = std::make_shared<plistErrorState>();
    // The first string is escaped twice on purpose. Parsing removes one layer and leaves "&amp;"
    // as the value; readString removes the second and gives "&".
    auto node = readBody("<key>s</key><string>12.5 &amp;amp; more</string>\n"
                         "<key>i</key><integer>42</integer>\n"
                         "<key>r</key><real>2.75</real>\n"
                         "<key>b</key><true/>\n"
                         "<key>f</key><false/>\n"
                         "<key>d</key><date>2014-06-12T17:00:00Z</date>\n"
                         "<key>x</key><data>QUJD</data>\n"
                         "<key>c</key><dict/>\n</dict>\n",
        errors);
    const std::string before = node->WriteText(0);
    errors->error = true;
    errors->errorMessage = "earlier";
    // Puts the cursor on the second entry, "i". A reader that moved or reset the cursor during its
    // lookup would then show up in the CurrentKey check at the end.
    node->MoveFirst();
    node->MoveNext();

    const plistDate fallback{1999, 12, 31, 23, 59, 58, 0.0};
    const plistDate kickOff{2014, 6, 12, 17, 0, 0, 0.0};
    struct Case {
        const char* key;
        std::string value;
        std::string string;
        int32_t integer;
        double real;
        bool boolean;
        plistDate date;
    };
    // Row "S" shows that lookup ignores the case of the key. Booleans and data read as the number
    // 0, while a date, a dict and a missing key give the numeric defaults -7 and -7.5. The boolean
    // default is true, so row "f" is the one that proves a stored boolean is used. Reading 2.75 as
    // an integer cuts it to 2.
    const Case cases[] = {
        {"s", "12.5 &amp; more", "12.5 & more", 12, 12.5, true, fallback},
        {"S", "12.5 &amp; more", "12.5 & more", 12, 12.5, true, fallback},
        {"i", "42", "42", 42, 42.0, true, fallback},
        {"r", "2.75", "2.75", 2, 2.75, true, fallback},
        {"b", "true", "true", 0, 0.0, true, fallback},
        {"f", "false", "false", 0, 0.0, false, fallback},
        {"d", "2014-06-12T17:00:00Z", "2014-06-12T17:00:00Z", -7, -7.5, true, kickOff},
        {"x", "QUJD", "QUJD", 0, 0.0, true, fallback},
        {"c", "none", "none", -7, -7.5, true, fallback},
        {"missing", "none", "none", -7, -7.5, true, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Going through a const reference lets the compiler enforce that these readers are const
        // members.
        const plistDict& reader = *node;
        EXPECT_EQ(reader.readValue(c.key, "none"), c.value);
        EXPECT_EQ(reader.readString(c.key, "none"), c.string);
        EXPECT_EQ(reader.readInteger(c.key, -7), c.integer);
        EXPECT_EQ(reader.readDouble(c.key, -7.5), c.real);
        EXPECT_EQ(reader.readBoolean(c.key, true), c.boolean);
        EXPECT_EQ(reader.readDate(c.key, fallback), c.date);
    }

    EXPECT_EQ(node->WriteText(0), before);
    EXPECT_TRUE(errors->error);
    EXPECT_EQ(errors->errorMessage, "earlier");
    EXPECT_EQ(node->CurrentKey(), "i");
    EXPECT_FALSE(node->eof);
}

// One number written through both setters, with the exact text each must store.
struct NumberCase {
    double set;
    std::string integerText;
    std::string realText;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.set;
}

class plistNumberFormats : public ::testing::TestWithParam<NumberCase> {};

TEST_P(plistNumberFormats, WrittenTexts)
{
    plistDict node;
    node.SetInteger("i", GetParam().set);
    node.SetDouble("r", GetParam().set);
    EXPECT_EQ(node.GetValue("i"), GetParam().integerText);
    EXPECT_EQ(node.GetValue("r"), GetParam().realText);
}

// Integers are rounded with halves away from zero, so 2.5 gives "3" and -2.5 gives "-3". Reals
// keep at most one decimal by the same rule: -7.25 becomes "-7.3", and 12.0 drops its decimal
// altogether. A result of zero carries no minus sign, as -0.04 shows, and NaN and infinity are
// stored as "0".
INSTANTIATE_TEST_SUITE_P(Masks, plistNumberFormats,
    ::testing::Values(NumberCase{2.27, "2", "2.3"}, NumberCase{2.5, "3", "2.5"}, NumberCase{-2.5, "-3", "-2.5"},
        NumberCase{0.0, "0", "0"}, NumberCase{-0.04, "0", "0"}, NumberCase{12.0, "12", "12"},
        NumberCase{1234567.89, "1234568", "1234567.9"}, NumberCase{-7.25, "-7", "-7.3"},
        NumberCase{std::numeric_limits<double>::quiet_NaN(), "0", "0"},
        NumberCase{std::numeric_limits<double>::infinity(), "0", "0"}));

struct IntegerReadCase {
    std::string stored;
    int32_t expected;
};

void PrintTo(const IntegerReadCase& c, std::ostream* os)
{
    *os << "text " << c.stored;
}

class plistIntegerReads : public ::testing::TestWithParam<IntegerReadCase> {};

// The text is stored as a string, so GetInteger has to parse it. Reading cuts off the fraction,
// whereas SetInteger rounds it.
TEST_P(plistIntegerReads, ClampsTruncatesNeverThrows)
{
    plistDict node;
    node.SetString("k", GetParam().stored);
    EXPECT_EQ(node.GetInteger("k"), GetParam().expected);
}

// Values outside the int32 range clamp to its ends, even "1e999", which is too large for a double.
// The words "nan" and "inf" are not numbers here and give 0. An exponent without digits is
// ignored, so "3e" gives 3, while ".5e1" is a full number and gives 5. The lowest value is written
// as -2147483647 - 1 because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(Texts, plistIntegerReads,
    ::testing::Values(IntegerReadCase{"2.9", 2}, IntegerReadCase{"-2.9", -2}, IntegerReadCase{"1e20", 2147483647},
        IntegerReadCase{"-1e20", -2147483647 - 1}, IntegerReadCase{"99999999999999999999", 2147483647},
        IntegerReadCase{"1e999", 2147483647}, IntegerReadCase{"1e-999", 0}, IntegerReadCase{"nan", 0},
        IntegerReadCase{"inf", 0}, IntegerReadCase{"", 0}, IntegerReadCase{"abc", 0}, IntegerReadCase{" 42x", 42},
        IntegerReadCase{"+7", 7}, IntegerReadCase{"-", 0}, IntegerReadCase{".5e1", 5}, IntegerReadCase{"3e", 3}));

// The number a text starts with under the three rule sets in use: a proxy
// port (whole, after any Unicode blank), a version (decimal, after ASCII
// blanks) and the text of a typed value (with an exponent, after spaces and
// TABs). Each column is what that reader gave before they shared the parser.
struct LeadingCase {
    const char* name;
    std::string text;
    int32_t port;
    double version;
    double stored;
};

void PrintTo(const LeadingCase& c, std::ostream* os)
{
    *os << c.name;
}

class plistLeadingNumbers : public ::testing::TestWithParam<LeadingCase> {};

TEST_P(plistLeadingNumbers, EachReaderKeepsItsRules)
{
    using namespace plistText;
    const LeadingCase& c = GetParam();
    // The parser returns a double even for whole numbers, and toInt32 then clamps it to the port's
    // range.
    EXPECT_EQ(toInt32(leadingNumber(c.text, {NumberForm::Whole, LeadingBlanks::Unicode})), c.port);
    EXPECT_EQ(leadingNumber(c.text, {NumberForm::Decimal, LeadingBlanks::Ascii}), c.version);
    // Called without rules, the parser uses those of typed values, so this line also pins its
    // defaults.
    EXPECT_EQ(leadingNumber(c.text), c.stored);
}

const double kInfinity = std::numeric_limits<double>::infinity();
// A 1 with 400 zeros lies far beyond the largest double, about 1.8e308, so parsing must yield
// infinity rather than fail.
const std::string kHuge = "1" + std::string(400, '0');

// "1e5" shows the split: 1 for the two forms without an exponent, 100000 for stored values.
// FractionRoundsUpToWhole shows that a whole number stops at the point: as a double the text
// rounds to 2147483647, yet the port must be 2147483646. Literals such as "\xC2\xA0" "8" are split
// because a hex escape takes in every hex digit that follows and would swallow the 8.
INSTANTIATE_TEST_SUITE_P(Texts, plistLeadingNumbers,
    ::testing::Values(LeadingCase{"Empty", "", 0, 0.0, 0.0}, LeadingCase{"Digits", "12", 12, 12.0, 12.0},
        LeadingCase{"BlanksDigitsLetters", "  12abc", 12, 12.0, 12.0}, LeadingCase{"Minus", "-3", -3, -3.0, -3.0},
        LeadingCase{"Plus", "+4", 4, 4.0, 4.0}, LeadingCase{"Fraction", "1.5", 1, 1.5, 1.5},
        LeadingCase{"TwoPoints", "1.2.3", 1, 1.2, 1.2}, LeadingCase{"Letters", "abc", 0, 0.0, 0.0},
        LeadingCase{"Hexadecimal", "0x10", 0, 0.0, 0.0}, LeadingCase{"PointFirst", ".5", 0, 0.5, 0.5},
        LeadingCase{"MinusPointFirst", "-.5", 0, -0.5, -0.5}, LeadingCase{"PointLast", "5.", 5, 5.0, 5.0},
        LeadingCase{"PointAlone", ".", 0, 0.0, 0.0}, LeadingCase{"SignThenBlank", "- 3", 0, 0.0, 0.0},
        LeadingCase{"TwoSigns", "+-3", 0, 0.0, 0.0}, LeadingCase{"Exponent", "1e5", 1, 1.0, 100000.0},
        LeadingCase{"NegativeExponent", "1.5e-3", 1, 1.5, 0.0015}, LeadingCase{"ExponentWithoutDigits", "3e", 3, 3.0, 3.0},
        LeadingCase{"Tab", "\t7", 7, 7.0, 7.0}, LeadingCase{"CrLf", "\r\n7", 7, 7.0, 0.0},
        LeadingCase{"VtFf", "\v\f7", 7, 7.0, 0.0}, LeadingCase{"NoBreakSpace", "\xC2\xA0" "8", 8, 0.0, 0.0},
        LeadingCase{"IdeographicSpace", "\xE3\x80\x80" "8", 8, 0.0, 0.0},
        LeadingCase{"EmSpaceAndLineSeparator", "\xE2\x80\x83 \xE2\x80\xA8" "8", 8, 0.0, 0.0},
        LeadingCase{"ZeroWidthSpaceIsNoBlank", "\xE2\x80\x8B" "8", 0, 0.0, 0.0},
        LeadingCase{"ArabicIndicDigit", "\xD9\xA3", 0, 0.0, 0.0},
        LeadingCase{"PastInt32", "99999999999", 2147483647, 99999999999.0, 99999999999.0},
        LeadingCase{"BelowInt32", "-99999999999", -2147483647 - 1, -99999999999.0, -99999999999.0},
        LeadingCase{"FractionRoundsUpToWhole", "2147483646.99999999999", 2147483646, 2147483647.0, 2147483647.0},
        LeadingCase{"HugeDigits", kHuge, 2147483647, kInfinity, kInfinity},
        LeadingCase{"MinusHugeDigits", "-" + kHuge, -2147483647 - 1, -kInfinity, -kInfinity},
        LeadingCase{"HugeExponent", "1e400", 1, 1.0, kInfinity},
        LeadingCase{"TinyFraction", "0." + std::string(400, '0') + "1", 0, 0.0, 0.0}),
    [](const ::testing::TestParamInfo<LeadingCase>& info) { return std::string(info.param.name); });

// A global C++ locale with a comma as decimal separator, and the C locale of
// de_DE where the system has it: numbers must not follow either.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The escape is the byte value 3, meaning groups of three digits, not the character '3'. A
    // stream using this locale would write 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

TEST(plistTypedValues, NumbersIgnoreTheUsersLocale)
{
    // The new locale owns the facet and deletes it with its last reference, so there is no delete
    // here. The previous global locale is kept for restoring at the end.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    const bool haveGerman = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (haveGerman) {
        // Confirms that the C locale really uses a comma; otherwise the checks below would prove
        // nothing about it.
        EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");
    }

    plistDict node;
    node.SetDouble("k", 2.27);
    EXPECT_EQ(node.GetValue("k"), "2.3");
    // A parser that followed the locale would stop at the point in "2.3" and return 2.
    EXPECT_DOUBLE_EQ(node.GetDouble("k"), 2.3);
    node.SetInteger("big", 1234567.0);
    EXPECT_EQ(node.GetValue("big"), "1234567");
    auto array = std::make_shared<plistDict>();
    array->Load(nullptr, "a", true, nullptr, nullptr, false);
    array->AppendDouble(1.5);
    EXPECT_EQ(array->GetValue("0"), "1.5");

    // Both locales are process-wide, so they must be restored before the skip below, which returns
    // from the test, or later tests would run with commas.
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
    if (!haveGerman) {
        GTEST_SKIP() << "de_DE.UTF-8 is not installed; checked with the C++ global locale only";
    }
}

TEST(plistTypedValues, DatesInBothWrittenForms)
{
    // The same moment is written once in ISO form with T and Z and once in SQL form with a space;
    // both must parse to equal fields with offset 0.
    auto node = readBody("<key>iso</key><date>2014-06-12T17:00:00Z</date>\n"
                         "<key>sql</key><date>2014-06-12 17:00:00</date>\n</dict>\n");
    const plistDate iso = node->GetDate("iso");
    const plistDate sql = node->GetDate("sql");
    EXPECT_EQ(iso, sql);
    EXPECT_EQ(iso.year, 2014);
    EXPECT_EQ(iso.month, 6);
    EXPECT_EQ(iso.day, 12);
    EXPECT_EQ(iso.hour, 17);
    EXPECT_EQ(iso.minute, 0);
    EXPECT_EQ(iso.second, 0);
    EXPECT_EQ(iso.gmtOffset, 0.0);
}

TEST(plistTypedValues, SetDateStoresOwnFieldsReadBackAsUtc)
{
    plistDict node;
    plistDate d{2014, 7, 13, 14, 5, 9, 2.0};
    node.SetDate("k", d);
    // The offset of 2 hours is neither applied nor stored. 14:05:09 is written as it stands, not
    // as 12:05:09, and comes back with offset 0.
    EXPECT_EQ(node.GetValue("k"), "2014-07-13 14:05:09");
    const plistDate back = node.GetDate("k");
    EXPECT_EQ(back.hour, 14);
    EXPECT_EQ(back.gmtOffset, 0.0);
}

TEST(plistTypedValues, GetDateOfMissingKeyStoresNowAndUnreadableTextGivesDefault)
{
    plistDict node;
    const plistDate before = plistDate::now();
    const plistDate got = node.GetDate("k");
    EXPECT_EQ(node.GetType("k"), "date");
    // The clock moves on between the two calls, so the year is compared instead of the whole date.
    EXPECT_EQ(got.year, before.year);
    EXPECT_EQ(got.gmtOffset, 0.0);

    node.SetString("s", "not a date");
    const plistDate fallback{1999, 12, 31, 23, 59, 58, 0.0};
    EXPECT_EQ(node.GetDate("s", fallback), fallback);
    // Month 13, day 40 and hour 25 must not roll over into a later date; the whole text is refused
    // and the default returned.
    node.SetString("bad", "2014-13-40 25:00:00");
    EXPECT_EQ(node.GetDate("bad", fallback), fallback);
}

TEST(plistTypedValues, SqlDateTimeText)
{
    // A three-digit year shows that the year is padded to four digits.
    plistDate d{987, 1, 2, 3, 4, 5, 0.0};
    EXPECT_EQ(d.SQLDateTime(), "0987-01-02 03:04:05");
    plistDate parsed;
    ASSERT_TRUE(plistDate::fromSQLDateTime("2014-06-12", parsed));
    // A date without a time means midnight. The extra parentheses keep the macro from splitting
    // the braces at their commas.
    EXPECT_EQ(parsed, (plistDate{2014, 6, 12, 0, 0, 0, 0.0}));
    // Fractions of a second are accepted but dropped, so .250 leaves second at 0.
    ASSERT_TRUE(plistDate::fromSQLDateTime("2014-06-12 17:00:00.250", parsed));
    EXPECT_EQ(parsed.second, 0);
    // Days are checked against their month: 30 would pass a plain limit of 31 but does not exist
    // in February.
    EXPECT_FALSE(plistDate::fromSQLDateTime("2014-02-30 00:00:00", parsed));
    EXPECT_FALSE(plistDate::fromSQLDateTime("", parsed));
}

// A node built on its own has a null error state. The mismatched SetInteger must cope with that
// and still refuse the write, leaving "x" in place.
TEST(plistTypedValues, NodeWithoutOwnerReportsNowhere)
{
    plistDict node;
    node.SetString("k", "x");
    node.SetInteger("k", 1);
    EXPECT_EQ(node.errorState(), nullptr);
    EXPECT_EQ(node.GetValue("k"), "x");
}

} // namespace
