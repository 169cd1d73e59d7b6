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

enum class Group { Toolkit, Views, Sound, MainWindow };

QString groupName(Group group);

// A drawing recipe and its parameters, as written after "recipe =".
struct Recipe {
    QString name;
    QMap<QString, QString> params;

    QString text(const QString& key, const QString& fallback = {}) const;
    double number(const QString& key, double fallback) const;
    QColor colour(const QString& key, const QColor& fallback) const;
};

struct PictureDescription {
    QString name;            // accessor name: the file name without extension and "@"
    QString fileName;        // file of the normal picture
    QSize size;              // pixel size of the normal picture
    int states { 1 };        // equal slices stacked top to bottom
    QVector<int> columns;    // column bands from left to right (empty: one band)
    QVector<int> caps;       // top and bottom cap heights the consumers keep (information)
    bool twin { false };     // a double-resolution file exists as well
    Recipe recipe;
    Group group { Group::Toolkit };
    QString role;            // what the picture is for, in a few words
    int line { 0 };          // line of the section header in the description list

    QSize stateSize() const { return { size.width(), size.height() / states }; }
    QString twinName() const { return name + QStringLiteral("2x"); }
    QString twinFileName() const;
    bool isJpeg() const;
};

struct DescriptionList {
    QVector<PictureDescription> pictures;

    // Every file the list makes, normal pictures and twins, in list order.
    int fileCount() const;
};

// Parses the description list. On failure returns false and sets error to a
// message that names the line.
bool parseDescriptionList(const QString& text, DescriptionList& list, QString& error);
bool loadDescriptionList(const QString& path, DescriptionList& list, QString& error);

// The accessor name of a file: its name without extension, "@" and "-".
QString accessorNameOfFile(const QString& fileName);

} // namespace artgen
