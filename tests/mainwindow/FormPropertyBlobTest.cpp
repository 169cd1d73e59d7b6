// The form property blob: byte layout, reading back by declared types, and
// blobs that cannot be read.
#include "TestSupport.h"

#include "mainwindow/FormClasses.h"
#include "mainwindow/FormPropertyBlob.h"
#include "mainwindow/Window7Form.h"

#include <gtest/gtest.h>

#include <map>

using form::ValueType;

namespace {

// Each int is narrowed to one char, so values above 0x7F such as 0x9A can be listed without a
// cast. Appending char by char also keeps zero bytes, which a C string literal would end at.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Stands in for a class's declared properties. The lambda holds its own copy of the map, so the
// lookup stays usable after this call returns. It compares names one by one because the map's own
// ordering distinguishes case, and a key that matches none gives nullopt, which decode must treat
// as unreadable.
form::TypeLookup types(std::map<QString, ValueType> declared)
{
    return [declared](const QString& key) -> std::optional<ValueType> {
        for (const auto& [name, type] : declared) {
            if (name.compare(key, Qt::CaseInsensitive) == 0)
                return type;
        }
        return std::nullopt;
    };
}

} // namespace

TEST(FormPropertyBlob, EntriesAreKeyBlankAndValueOfTheDeclaredWidth)
{
    struct Case {
        const char* key;
        form::Value value;
        QByteArray expected;
    };
    // Integers are four bytes, highest first: 666 is 2 * 256 + 154, hence 00 00 02 9A. Booleans
    // take one byte and colours three. A text has a four-byte length that counts UTF-8 bytes, not
    // letters: "Übersicht" has nine letters but a length of 10. Its literal is split after \x9C
    // because the "be" that follows would otherwise be read as more hex digits.
    const Case cases[] = {
        {"Placement", int32_t(0), QByteArray("Placement ") + bytes({0, 0, 0, 0})},
        {"Width", int32_t(666), QByteArray("Width ") + bytes({0, 0, 0x02, 0x9A})},
        {"Composite", false, QByteArray("Composite ") + bytes({0})},
        {"Visible", true, QByteArray("Visible ") + bytes({1})},
        {"BackColor", platform::Color(208, 208, 208), QByteArray("BackColor ") + bytes({0xD0, 0xD0, 0xD0})},
        {"Title", QStringLiteral("senza titolo"), QByteArray("Title ") + bytes({0, 0, 0, 12}) + "senza titolo"},
        {"Index", int32_t(INT32_MIN), QByteArray("Index ") + bytes({0x80, 0, 0, 0})},
        {"minWidth", int32_t(-1), QByteArray("minWidth ") + bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"HelpTag", QString(), QByteArray("HelpTag ") + bytes({0, 0, 0, 0})},
        {"caption", QStringLiteral("Übersicht"), QByteArray("caption ") + bytes({0, 0, 0, 10}) + "\xC3\x9C" "bersicht"},
    };
    for (const Case& c : cases) {
        // A fresh blob for each case, since append adds to what is already there.
        QByteArray blob;
        form::append(blob, QString::fromLatin1(c.key), c.value);
        EXPECT_EQ(blob, c.expected) << c.key;
    }
    // Nine letters, the blank and four value bytes make an entry of 14 bytes.
    EXPECT_EQ(QByteArray("Placement ").size() + 4, 14);
}

TEST(FormPropertyBlob, DecodesByDeclaredTypesIgnoringCaseOfKeys)
{
    const form::Entries entries = {
        {QStringLiteral("HelpTag"), QString()},
        {QStringLiteral("UseFocusRing"), true},
        {QStringLiteral("httpProxyPort"), int32_t(8080)},
        {QStringLiteral("textColor"), platform::Color(1, 2, 3)},
        {QStringLiteral("caption"), QStringLiteral("Matches")},
    };
    const QByteArray blob = form::encode(entries);
    // The port is declared as "HTTPProxyPort" but written as "httpProxyPort", so this entry
    // decodes only if the lookup ignores case.
    const auto decoded = form::decode(blob, types({{QStringLiteral("HelpTag"), ValueType::String},
                                                   {QStringLiteral("UseFocusRing"), ValueType::Boolean},
                                                   {QStringLiteral("HTTPProxyPort"), ValueType::Integer},
                                                   {QStringLiteral("textColor"), ValueType::Color},
                                                   {QStringLiteral("caption"), ValueType::String}}));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // The key comes back as the blob spells it, not as the declaration does.
        EXPECT_EQ((*decoded)[i].key, entries[i].key);
        EXPECT_TRUE((*decoded)[i].value == entries[i].value) << entries[i].key.toStdString();
    }
    // An empty help tag is four zero bytes, and the next key follows at once.
    EXPECT_TRUE(blob.startsWith(QByteArray("HelpTag ") + bytes({0, 0, 0, 0}) + "UseFocusRing "));
}

TEST(FormPropertyBlob, BlobsThatCannotBeReadGiveNoEntries)
{
    const auto lookup = types({{QStringLiteral("Width"), ValueType::Integer},
                               {QStringLiteral("Title"), ValueType::String}});
    // The declared types matter here: without a known type, the width of a value and so the start
    // of the next key cannot be told. The second "Title" gives a length of 9 with five bytes left,
    // and in the last one 0xC3 needs a continuation byte from 0x80 to 0xBF, which 0x28 is not.
    const QByteArray cases[] = {
        QByteArray("Height ") + bytes({0, 0, 0, 1}),           // undeclared key
        QByteArray("Width ") + bytes({0, 0, 1}),               // value cut short
        QByteArray("Title ") + bytes({0, 0, 0, 9}) + "short",  // text runs past the end
        QByteArray("Title ") + bytes({0xFF, 0xFF, 0xFF, 0xFF}), // absurd length
        QByteArray("Width"),                                   // no blank
        QByteArray(" ") + bytes({0, 0, 0, 1}),                 // no key
        QByteArray("Title ") + bytes({0, 0, 0, 2, 0xC3, 0x28}), // not UTF-8
    };
    for (const QByteArray& blob : cases) {
        QString error;
        EXPECT_FALSE(form::decode(blob, lookup, &error)) << blob.toHex().constData();
        EXPECT_FALSE(error.isEmpty());
    }
    // An empty blob is readable and holds no entries, unlike the cases above, which give no result
    // at all.
    EXPECT_TRUE(form::decode(QByteArray(), lookup)->empty());
}

TEST(FormPropertyBlob, TheMainWindowsDeclarationReadsBackThroughTheWindowClass)
{
    const QByteArray blob = window7form::windowBlob();
    // The size, the count of 22 and the positions below are tied to the window's declaration and
    // its order, so adding, removing or moving a property there means updating them.
    EXPECT_EQ(blob.size(), 297);
    const form::ClassDecl* window = form::classNamed(QStringLiteral("Window"));
    ASSERT_NE(window, nullptr);
    const auto entries = form::decode(blob, window->typeLookup());
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 22u);
    EXPECT_EQ(entries->front().key, QStringLiteral("Placement"));
    EXPECT_EQ(form::asInt((*entries)[1].value), 666);
    EXPECT_EQ(form::asInt((*entries)[3].value), 630);
    EXPECT_EQ(form::asString((*entries)[11].value), QStringLiteral("senza titolo"));
    // Encoding again must give the same bytes, which covers the entries not checked one by one.
    EXPECT_EQ(form::encode(*entries), blob);
}

TEST(FormPropertyBlob, EveryControlBlobReadsBackThroughItsClass)
{
    for (const window7form::ControlRow& row : window7form::controls()) {
        // Rows of class "TeamFilterField" are read with the declaration of "TAK_UI_SearchField";
        // other rows use the class they name.
        const QString cls = QString::fromLatin1(row.cls) == QLatin1String("TeamFilterField")
                                ? QStringLiteral("TAK_UI_SearchField")
                                : QString::fromLatin1(row.cls);
        const form::ClassDecl* decl = form::classNamed(cls);
        // A failed ASSERT ends the whole test, so the rows after it go unchecked, while the EXPECT
        // below lets the loop go on.
        ASSERT_NE(decl, nullptr) << row.name;
        const QByteArray blob = window7form::blobOfRow(row);
        QString error;
        const auto entries = form::decode(blob, decl->typeLookup(), &error);
        ASSERT_TRUE(entries) << row.name << ": " << error.toStdString();
        EXPECT_EQ(form::encode(*entries), blob) << row.name;
    }
}
