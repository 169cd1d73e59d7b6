/*
 * Turns the text of a picture list into PictureDescription records, or returns false with a
 * message. loadDescriptionList reads the file and calls parseDescriptionList, which hands design
 * lists to parseDesignList and reads artwork lists itself, line by line, into one pending record.
 * That record joins the list only after checkPicture accepts it, which happens when the next
 * header or the end of the text closes its block. Recipe parameters stay text here; the Recipe
 * getters convert them when a value is asked for.
 */
#include "Description.h"

#include "DesignList.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace artgen {

// The first four words are also the ones the "group" key accepts in parseDescriptionList, so the
// two places must change together. Flags and symbols cannot be written there; parseDesignList sets
// those groups.
QString groupName(Group group)
{
    switch (group) {
    case Group::Toolkit: return QStringLiteral("toolkit");
    case Group::Views: return QStringLiteral("views");
    case Group::Sound: return QStringLiteral("sound");
    case Group::MainWindow: return QStringLiteral("mainwindow");
    case Group::Flags: return QStringLiteral("flags");
    case Group::Symbols: return QStringLiteral("symbols");
    }
    return {};
}

QString Recipe::text(const QString& key, const QString& fallback) const
{
    return params.value(key, fallback);
}

double Recipe::number(const QString& key, double fallback) const
{
    bool ok = false;
    const double value = params.value(key).toDouble(&ok);
    return ok ? value : fallback;
}

// Missing, empty and unreadable colours all end in the fallback, so the result is valid whenever
// the fallback is.
QColor Recipe::colour(const QString& key, const QColor& fallback) const
{
    const QString value = params.value(key);
    if (value.isEmpty())
        return fallback;
    const QColor colour = QColor::fromString(value);
    return colour.isValid() ? colour : fallback;
}

QString PictureDescription::twinFileName() const
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return fileName.left(dot) + twinMarker + fileName.mid(dot);
}

bool PictureDescription::isJpeg() const
{
    return fileName.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive);
}

int DescriptionList::fileCount() const
{
    int count = 0;
    for (const PictureDescription& picture : pictures)
        count += picture.twin ? 2 : 1;
    return count;
}

QString accessorNameOfFile(const QString& fileName)
{
    QString base = fileName;
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    base.remove(QLatin1Char('@'));
    base.remove(QLatin1Char('-'));
    return base;
}

// Blanks separate the parameters, so neither a value nor the space around "=" may contain one.
// "crescent at=0.5,0.5 r=0.25" gives the name "crescent" and two parameters. A repeated key keeps
// its last value, and after a failure the recipe may be partly filled.
bool parseRecipe(const QString& value, Recipe& recipe)
{
    const QStringList parts = value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    recipe.name = parts.first();
    recipe.params.clear();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype eq = parts[i].indexOf(QLatin1Char('='));
        // Catches both a missing "=" (-1) and an empty key (0). An empty value passes, and further
        // "=" signs belong to the value.
        if (eq <= 0)
            return false;
        recipe.params.insert(parts[i].left(eq), parts[i].mid(eq + 1));
    }
    return true;
}

namespace {

// Commas and blanks separate alike, so "4, 10 4" gives 4, 10, 4. An empty value succeeds with no
// numbers, which for columns means one band.
bool parseNumbers(const QString& value, QVector<int>& numbers)
{
    numbers.clear();
    const QStringList parts = value.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const int number = part.toInt(&ok);
        if (!ok || number < 0)
            return false;
        numbers.append(number);
    }
    return true;
}

// Checks one finished section; returns an empty string when it is sound.
QString checkPicture(const PictureDescription& picture)
{
    if (picture.fileName.isEmpty())
        return QStringLiteral("has no file");
    if (accessorNameOfFile(picture.fileName) != picture.name)
        return QStringLiteral("file %1 does not match the name").arg(picture.fileName);
    if (!picture.fileName.endsWith(QStringLiteral(".png")) && !picture.fileName.endsWith(QStringLiteral(".jpg")))
        return QStringLiteral("file %1 is neither .png nor .jpg").arg(picture.fileName);
    if (picture.twin && picture.isJpeg())
        return QStringLiteral("a JPEG picture cannot have a twin");
    // Also catches a size too large for int, because toInt then returns 0.
    if (picture.size.width() <= 0 || picture.size.height() <= 0)
        return QStringLiteral("has no size");
    // The test for less than one comes first so that the remainder is never taken by zero. A
    // height of 60 passes with 3 states, slices of 20, and fails with 7; stateSize() relies on
    // this.
    if (picture.states < 1 || picture.size.height() % picture.states != 0)
        return QStringLiteral("height %1 does not divide into %2 states").arg(picture.size.height()).arg(picture.states);
    // Bands must cover the width exactly: 4, 10, 4 fits only a picture 18 wide. Caps are not
    // compared with the size.
    if (!picture.columns.isEmpty()) {
        int sum = 0;
        for (int column : picture.columns)
            sum += column;
        if (sum != picture.size.width())
            return QStringLiteral("columns add up to %1, not to the width %2").arg(sum).arg(picture.size.width());
    }
    if (picture.recipe.name.isEmpty())
        return QStringLiteral("has no recipe");
    return {};
}

} // namespace

bool parseDescriptionList(const QString& text, DescriptionList& list, QString& error)
{
    if (isDesignList(text))
        return parseDesignList(text, list, error);
    list = DescriptionList();
    QSet<QString> names;
    PictureDescription current;
    bool open = false;

    // Closes the pending block, if there is one. Before the first header nothing is open and the
    // call simply succeeds.
    auto finish = [&]() -> bool {
        if (!open)
            return true;
        const QString problem = checkPicture(current);
        if (!problem.isEmpty()) {
            // The number goes in first and both texts together in one call, so a "%3" inside the
            // name is not taken for a placeholder.
            error = QStringLiteral("line %1: [%2] %3").arg(current.line).arg(current.name, problem);
            return false;
        }
        list.pictures.append(current);
        open = false;
        return true;
    };

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int lineNumber = int(index) + 1;
        const QString line = lines[index].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']'))) {
                error = QStringLiteral("line %1: unclosed section header").arg(lineNumber);
                return false;
            }
            // Must run before current is overwritten, or the previous block would be lost
            // unchecked.
            if (!finish())
                return false;
            current = PictureDescription();
            current.name = line.mid(1, line.size() - 2).trimmed();
            current.line = lineNumber;
            if (current.name.isEmpty() || names.contains(current.name)) {
                error = QStringLiteral("line %1: empty or repeated name '%2'").arg(lineNumber).arg(current.name);
                return false;
            }
            names.insert(current.name);
            open = true;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!open || eq <= 0) {
            error = QStringLiteral("line %1: expected 'key = value' inside a section").arg(lineNumber);
            return false;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        bool ok = true;
        if (key == QStringLiteral("file")) {
            current.fileName = value;
        } else if (key == QStringLiteral("size")) {
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)\\s*x\\s*(\\d+)$")).match(value);
            ok = m.hasMatch();
            if (ok)
                current.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        } else if (key == QStringLiteral("states")) {
            // The word "rows" is only for the reader: "3" and "3 rows" mean the same.
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)(\\s+rows)?$")).match(value);
            ok = m.hasMatch();
            if (ok)
                current.states = m.captured(1).toInt();
        } else if (key == QStringLiteral("columns")) {
            ok = parseNumbers(value, current.columns);
        } else if (key == QStringLiteral("caps")) {
            ok = parseNumbers(value, current.caps);
        } else if (key == QStringLiteral("twin")) {
            ok = value == QStringLiteral("yes") || value == QStringLiteral("no");
            current.twin = value == QStringLiteral("yes");
        } else if (key == QStringLiteral("recipe")) {
            ok = parseRecipe(value, current.recipe);
        } else if (key == QStringLiteral("group")) {
            if (value == QStringLiteral("toolkit"))
                current.group = Group::Toolkit;
            else if (value == QStringLiteral("views"))
                current.group = Group::Views;
            else if (value == QStringLiteral("sound"))
                current.group = Group::Sound;
            else if (value == QStringLiteral("mainwindow"))
                current.group = Group::MainWindow;
            else
                ok = false;
        } else if (key == QStringLiteral("role")) {
            current.role = value;
        } else {
            error = QStringLiteral("line %1: unknown key '%2'").arg(lineNumber).arg(key);
            return false;
        }
        if (!ok) {
            error = QStringLiteral("line %1: bad value for '%2': %3").arg(lineNumber).arg(key, value);
            return false;
        }
    }
    // No header follows the last block, so it is closed here.
    if (!finish())
        return false;
    if (list.pictures.isEmpty()) {
        error = QStringLiteral("the list describes no picture");
        return false;
    }
    return true;
}

bool loadDescriptionList(const QString& path, DescriptionList& list, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    if (!parseDescriptionList(QString::fromUtf8(file.readAll()), list, error)) {
        error = path + QStringLiteral(": ") + error;
        return false;
    }
    return true;
}

} // namespace artgen
