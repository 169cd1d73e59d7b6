#pragma once

// The program's icon for the desktop: a football on a mown pitch, drawn with
// shapes in a 256-unit square, written into an icon theme folder at every
// size the desktop asks for and as a scalable picture.

#include <QImage>
#include <QPainter>
#include <QString>
#include <QVector>

namespace artgen {

// The square sizes, in pixels, of the icon's PNG files.
const QVector<int>& appIconSizes();

// Paints the icon into the square 0..256 of the painter's coordinates.
void drawAppIcon(QPainter& painter);

// The icon as a square picture of the given size.
QImage renderAppIcon(int pixels);

// Writes <folder>/hicolor/<n>x<n>/apps/<name>.png for every size and
// <folder>/hicolor/scalable/apps/<name>.svg.
bool writeAppIcons(const QString& folder, const QString& name, QString& error);

} // namespace artgen
