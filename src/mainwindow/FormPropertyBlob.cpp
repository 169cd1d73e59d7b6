/*
 * Turns lists of typed property values into a compact byte string and back. encode writes the
 * entries in list order through append, which picks the layout from the type held in the value.
 * decode walks the bytes with one running offset and must ask the caller's lookup for each key's
 * type, because that type alone tells where the next entry starts. Both directions share the
 * big-endian integer layout.
 */
#include "mainwindow/FormPropertyBlob.h"

namespace form {

namespace {

void appendUInt32(QByteArray& blob, uint32_t value)
{
    blob.append(char((value >> 24) & 0xFF));
    blob.append(char((value >> 16) & 0xFF));
    blob.append(char((value >> 8) & 0xFF));
    blob.append(char(value & 0xFF));
}

// The caller checks that four bytes remain. Going through uint8_t matters where char is signed: a
// byte 0xFF would otherwise widen to 0xFFFFFFFF and flood the higher bits.
uint32_t readUInt32(const QByteArray& blob, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return uint32_t(uint8_t(blob[at + i])); };
    return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

bool isKeyCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

// Relies on ValueType listing its members in the order of the variant's alternatives: int32_t has
// index 1, as Integer does. Change both together.
ValueType typeOf(const Value& value)
{
    return static_cast<ValueType>(value.index());
}

// The key is written unchecked, so the caller must keep to the characters decode accepts. Integer
// 258 under "Left" becomes "Left", 20, 00 00 01 02 in hex.
void append(QByteArray& blob, const QString& key, const Value& value)
{
    blob.append(key.toLatin1());
    blob.append(' ');
    switch (typeOf(value)) {
    case ValueType::Boolean:
        blob.append(std::get<bool>(value) ? '\x01' : '\x00');
        break;
    case ValueType::Integer:
        appendUInt32(blob, static_cast<uint32_t>(std::get<int32_t>(value)));
        break;
    case ValueType::Color: {
        const platform::Color& color = std::get<platform::Color>(value);
        blob.append(char(color.red));
        blob.append(char(color.green));
        blob.append(char(color.blue));
        break;
    }
    case ValueType::String: {
        const QByteArray text = std::get<QString>(value).toUtf8();
        appendUInt32(blob, static_cast<uint32_t>(text.size()));
        blob.append(text);
        break;
    }
    }
}

QByteArray encode(const Entries& entries)
{
    QByteArray blob;
    for (const Entry& entry : entries)
        append(blob, entry.key, entry.value);
    return blob;
}

std::optional<Entries> decode(const QByteArray& blob, const TypeLookup& types, QString* error)
{
    // Entries read before the failure are dropped with the local list; the caller never gets a
    // partial result.
    const auto fail = [&](const QString& message) -> std::optional<Entries> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    Entries entries;
    qsizetype at = 0;
    while (at < blob.size()) {
        qsizetype end = at;
        while (end < blob.size() && isKeyCharacter(blob[end]))
            ++end;
        // The bounds test must come before blob[end], since a key may run up to the last byte.
        if (end == at || end >= blob.size() || blob[end] != ' ')
            return fail(QStringLiteral("no key at byte %1").arg(at));
        const QString key = QString::fromLatin1(blob.mid(at, end - at));
        // An empty lookup counts as knowing no key, instead of throwing when called.
        const std::optional<ValueType> type = types ? types(key) : std::nullopt;
        if (!type)
            return fail(QStringLiteral("undeclared property %1").arg(key));
        at = end + 1;
        const qsizetype left = blob.size() - at;
        Value value;
        switch (*type) {
        case ValueType::Boolean:
            if (left < 1)
                return fail(QStringLiteral("%1: value cut short").arg(key));
            // Any nonzero byte reads as true, so a 2 would be written back as 1.
            value = blob[at] != 0;
            at += 1;
            break;
        case ValueType::Integer:
            if (left < 4)
                return fail(QStringLiteral("%1: value cut short").arg(key));
            value = static_cast<int32_t>(readUInt32(blob, at));
            at += 4;
            break;
        case ValueType::Color:
            if (left < 3)
                return fail(QStringLiteral("%1: value cut short").arg(key));
            value = platform::Color(uint8_t(blob[at]), uint8_t(blob[at + 1]), uint8_t(blob[at + 2]));
            at += 3;
            break;
        case ValueType::String: {
            if (left < 4)
                return fail(QStringLiteral("%1: value cut short").arg(key));
            const uint32_t count = readUInt32(blob, at);
            // left is at least 4 here, so the subtraction cannot go below zero. The count stays
            // unsigned: FF FF FF FF is a huge length, not -1.
            if (count > uint32_t(left - 4))
                return fail(QStringLiteral("%1: text runs past the end").arg(key));
            const QByteArray bytes = blob.mid(at + 4, qsizetype(count));
            const QString text = QString::fromUtf8(bytes);
            // fromUtf8 replaces malformed bytes instead of failing, so encoding again exposes
            // them: a lone FF comes back as EF BF BD.
            if (text.toUtf8() != bytes)
                return fail(QStringLiteral("%1: text is not UTF-8").arg(key));
            value = text;
            at += 4 + qsizetype(count);
            break;
        }
        }
        entries.push_back({key, std::move(value)});
    }
    return entries;
}

// get_if yields null for another type, where std::get would throw.
bool asBool(const Value& value)
{
    const bool* b = std::get_if<bool>(&value);
    return b ? *b : false;
}

int32_t asInt(const Value& value)
{
    const int32_t* i = std::get_if<int32_t>(&value);
    return i ? *i : 0;
}

platform::Color asColor(const Value& value)
{
    const platform::Color* c = std::get_if<platform::Color>(&value);
    return c ? *c : platform::Color();
}

QString asString(const Value& value)
{
    const QString* s = std::get_if<QString>(&value);
    return s ? *s : QString();
}

} // namespace form
