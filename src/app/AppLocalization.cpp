// The application's language operations, forwarded to the Localization
// object of src/localization: the language goes through the data folder's
// transient file, and what loads becomes the language preference, the names
// the tournament queries show and the language of Qt's own texts.
#include "app/App.h"

#include "platform/text/QtTranslation.h"

void App::setLocalizationData()
{
    m_localization.setLocalizationData();
}

void App::loadLocalizationData(const QString& languageCode)
{
    const QString loaded = m_localization.loadLocalizationData(languageCode, dataFile(DBFile_Language));
    if (loaded.isEmpty())
        return;
    pref_CurrentLanguageID = loaded;
    m_tournament.teams = m_localization.teams;
    m_tournament.stages = m_localization.stages;
    m_tournament.locations = m_localization.locations;
    platform::useQtTranslation(m_localization.currentLanguageLocale);
}

QString App::getLocalizedString(const QString& key)
{
    return m_localization.getLocalizedString(key);
}
