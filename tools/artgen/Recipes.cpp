/*
 * Adds up a picture's column bands for the recipes and builds, on first use, the one table of
 * drawing functions by name.
 */
#include "Recipes.h"

namespace artgen {

qreal DrawContext::columnStart(int index) const
{
    qreal x = 0;
    // An index past the end gives the full width: columns 10 and 20, index 5, give 30.
    for (int i = 0; i < index && i < picture.columns.size(); ++i)
        x += picture.columns[i];
    return x;
}

qreal DrawContext::columnWidth(int index) const
{
    return index >= 0 && index < picture.columns.size() ? picture.columns[index] : 0;
}

const QMap<QString, RecipeFunction>& recipeRegistry()
{
    static const QMap<QString, RecipeFunction> registry = [] {
        QMap<QString, RecipeFunction> all;
        registerToolkitRecipes(all);
        registerViewRecipes(all);
        registerIconRecipes(all);
        registerBarRecipes(all);
        registerLayerRecipes(all);
        return all;
    }();
    return registry;
}

} // namespace artgen
