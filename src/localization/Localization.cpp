// Loading of the interface language and the lookup of its texts.
#include "app/App.h"

void App::loadLocalizationData(const QString&)
{
    pref_CurrentLanguageID = defaultLanguageID;
}

QString App::getLocalizedString(const QString& key)
{
    return key;
}
