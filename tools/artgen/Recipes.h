#pragma once

// Drawing recipes: each one paints one state of a picture with QPainter
// shapes, in the picture's own (1x) coordinates. The painter is already
// scaled for a twin, so the same recipe draws the double-resolution file at
// twice the detail instead of enlarging pixels.

#include "Description.h"

#include <QMap>
#include <QPainter>
#include <QSizeF>

namespace artgen {

struct DrawContext {
    const PictureDescription& picture;
    int state { 1 };   // counted from 1, top slice first
    QSizeF size;       // size of one state, in 1x pixels
    qreal scale { 1 }; // 1 for the normal file, 2 for its twin

    const Recipe& recipe() const { return picture.recipe; }
    qreal width() const { return size.width(); }
    qreal height() const { return size.height(); }
    // One device pixel, for hairlines that stay crisp on the twin.
    qreal hair() const { return 1.0 / scale; }
    // Start and width of column band i (0 when the band does not exist).
    qreal columnStart(int index) const;
    qreal columnWidth(int index) const;
};

using RecipeFunction = void (*)(QPainter&, const DrawContext&);

// Every known recipe by name.
const QMap<QString, RecipeFunction>& recipeRegistry();

void registerToolkitRecipes(QMap<QString, RecipeFunction>& registry);
void registerViewRecipes(QMap<QString, RecipeFunction>& registry);
void registerIconRecipes(QMap<QString, RecipeFunction>& registry);
void registerBarRecipes(QMap<QString, RecipeFunction>& registry);
void registerLayerRecipes(QMap<QString, RecipeFunction>& registry);

} // namespace artgen
