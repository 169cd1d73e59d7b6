#pragma once

// The readable description of every interface picture: what the file is
// called, how large it is, how its states and bands are laid out and which
// drawing recipe makes its pixels.

#include <QColor>
#include <QMap>
#include <QSize>
#include <QString>
#include <QVector>

namespace artgen {

enum class Group { Toolkit, Views, Sound, MainWindow, Flags, Symbols };

QString groupName(Group group);

// The accessor name of a file: its name without extension, "@" and "-".
QString accessorNameOfFile(const QString& fileName);

// A drawing recipe and its parameters, as written after "recipe =".
struct Recipe {
    QString name;
    QMap<QString, QString> params;

    QString text(const QString& key, const QString& fallback = {}) const;
    double number(const QString& key, double fallback) const;
    QColor colour(const QString& key, const QColor& fallback) const;
};

// Reads "name key=value key=value ..." into a recipe; false when the name is
// missing or a parameter has no "=".
bool parseRecipe(const QString& value, Recipe& recipe);

struct PictureDescription {
    QString name;            // accessor name: the file name without extension and "@"
    QString fileName;        // file of the normal picture
    QSize size;              // pixel size of the normal picture
    int states { 1 };        // equal slices stacked top to bottom
    QVector<int> columns;    // column bands from left to right (empty: one band)
    QVector<int> caps;       // top and bottom cap heights the consumers keep (information)
    bool twin { false };     // a double-resolution file exists as well
    QString twinMarker { QStringLiteral("@2x") }; // put before the extension of the twin's file name
    Recipe recipe;
    QVector<Recipe> layers;  // the shapes of a flag or symbol, drawn in order by the "layers" recipe
    QString key;             // team code or symbol stem of a flag or symbol ("" for artwork)
    QString sizeCode;        // picture size code of a flag or symbol ("S", "M", "L")
    Group group { Group::Toolkit };
    QString role;            // what the picture is for, in a few words
    int line { 0 };          // line of the section header in the description list

    QSize stateSize() const { return { size.width(), size.height() / states }; }
    QString twinName() const { return accessorNameOfFile(twinFileName()); }
    QString twinFileName() const;
    bool isJpeg() const;
};

// What a list describes: the interface artwork, the team flags or the
// event, role and statistic symbols. Each kind has an inventory of its own.
enum class ListKind { Artwork, Flags, Symbols };

struct DescriptionList {
    ListKind kind { ListKind::Artwork };
    QVector<PictureDescription> pictures;

    // Every file the list makes, normal pictures and twins, in list order.
    int fileCount() const;
};

// Parses the description list. A list whose first block is [flags] or
// [symbols] is a design list (see DesignList.h); any other is a list of
// artwork blocks. On failure returns false and sets error to a message that
// names the line.
bool parseDescriptionList(const QString& text, DescriptionList& list, QString& error);
bool loadDescriptionList(const QString& path, DescriptionList& list, QString& error);

} // namespace artgen
