#pragma once

#include "platform/graphics/Color.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// The declared property values of one window or control, as one byte string:
// entries one after another, with no header, count or terminator. An entry
// is the property's name (ASCII letters, digits, underscores), one blank
// (0x20) and the value, whose width follows from the property's declared
// type alone: Boolean 1 byte (0 or 1), Integer 4 bytes (signed, big-endian),
// Color 3 bytes (red, green, blue), String a 4-byte big-endian byte count and
// that many bytes of UTF-8. No type travels with the value, so reading a
// blob needs the declared type of every key.
namespace form {

enum class ValueType { Boolean, Integer, Color, String };

using Value = std::variant<bool, int32_t, platform::Color, QString>;

ValueType typeOf(const Value& value);

struct Entry {
    QString key;
    Value value;
};

using Entries = std::vector<Entry>;

// Appends one entry; the value's own type chooses its encoding.
void append(QByteArray& blob, const QString& key, const Value& value);
QByteArray encode(const Entries& entries);

// The declared type of a key, or none when the target declares no such
// property (keys compare without regard to case).
using TypeLookup = std::function<std::optional<ValueType>(const QString& key)>;

// Reads a whole blob. A key the lookup does not know, a key without its
// blank, a value running past the end or a string that is not UTF-8 ends the
// reading: the result is then none and error says where.
std::optional<Entries> decode(const QByteArray& blob, const TypeLookup& types, QString* error = nullptr);

// Readers of a value of the expected type (the default when the type differs).
bool asBool(const Value& value);
int32_t asInt(const Value& value);
platform::Color asColor(const Value& value);
QString asString(const Value& value);

} // namespace form
