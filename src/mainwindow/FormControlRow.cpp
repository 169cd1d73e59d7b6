/*
 * Turns one row of a form's control table into the blob for that control. blobOfRow gathers the
 * row's placement, lays its "key=value" texts over it, with parseValue reading each by the
 * declared type, and leaves defaults and byte order to declaredBlob.
 */
#include "mainwindow/FormControlRow.h"

#include "mainwindow/FormClasses.h"

#include <QStringList>

#include <stdexcept>

namespace form {

namespace {

// The value of a "key=value" text for a property's type.
Value parseValue(ValueType type, const QString& text)
{
    switch (type) {
    case ValueType::Boolean:
        // Any other text, the empty one included, is false.
        return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    case ValueType::Integer:
        // toInt gives 0 for a text that is not a number.
        return int32_t(text.toInt());
    case ValueType::Color: {
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() != 3)
            throw std::logic_error("form colour is not r,g,b: " + text.toStdString());
        return platform::Color::rgb(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    }
    case ValueType::String:
        return text;
    }
    return text;
}

} // namespace

QByteArray blobOfRow(const ClassDecl& cls, const ControlRow& row, bool named)
{
    std::map<QString, Value> values;
    // HTTPSocket and Timer do not declare these keys, and declaredBlob would throw on them.
    if (cls.isA(QStringLiteral("Control"))) {
        // Capital letters in any order: "LTR" locks left, top and right and writes false for
        // bottom. A missing L or T overrides the default of true.
        const QString locks = QString::fromLatin1(row.locks);
        values = {
            {QStringLiteral("Name"), QString::fromLatin1(row.name)},
            {QStringLiteral("InitialParent"), QString::fromLatin1(row.parent)},
            {QStringLiteral("TabPanelIndex"), int32_t(row.page)},
            {QStringLiteral("Left"), int32_t(row.left)},
            {QStringLiteral("Top"), int32_t(row.top)},
            {QStringLiteral("Width"), int32_t(row.width)},
            {QStringLiteral("Height"), int32_t(row.height)},
            {QStringLiteral("LockLeft"), locks.contains(QLatin1Char('L'))},
            {QStringLiteral("LockTop"), locks.contains(QLatin1Char('T'))},
            {QStringLiteral("LockRight"), locks.contains(QLatin1Char('R'))},
            {QStringLiteral("LockBottom"), locks.contains(QLatin1Char('B'))},
            {QStringLiteral("TabIndex"), int32_t(row.tabIndex)},
        };
    }
    // The row's own values over its placement.
    for (const QString& pair : QString::fromUtf8(row.values).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Splits at the first '=', so "Text=a=b" gives "a=b".
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw std::logic_error("form value without '=': " + pair.toStdString());
        const QString key = pair.left(eq);
        const Property* property = cls.find(key);
        if (!property)
            throw std::logic_error("form value of an undeclared property: " + key.toStdString());
        // Stored under the declared spelling, so "left=5" replaces the placement's Left.
        values[property->key] = parseValue(property->type, pair.mid(eq + 1));
    }
    if (named)
        return declaredBlob(cls, values);
    return declaredBlob(cls, values, {QStringLiteral("Name"), QStringLiteral("Index")});
}

} // namespace form
