// The buttons that open the product's web pages and mail address in the
// browser: the mobile edition, the makers' logo and links, and the page
// for adding a language.
#include "mainwindow/Window7.h"

#include "mainwindow/MainWindowContext.h"
#include "mainwindow/Window7Support.h"
#include "platform/network/UrlOpener.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/buttons/TAK_UI_Button.h"

using window7::iconOf;

void Window7::TAK_UI_Button1_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(icon_add_squared, icon_add_squared2x));
}

void Window7::TAK_UI_Button1_action(TAK_UI_Button&)
{
    platform::openUrl(MainWindowContext::current().links.url_addLanguage);
}

void Window7::ButtonIOSVersion_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(ios_version, ios_version2x));
}

void Window7::ButtonIOSVersion_action(TAK_UI_Button&)
{
    platform::openUrl(MainWindowContext::current().links.url_ZarvoiOSSitePage);
}

void Window7::ButtonMORVEL_logo_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(morvel_logo_e, morvel_logo_e2x));
}

void Window7::ButtonMORVEL_logo_action(TAK_UI_Button&)
{
    platform::openUrl(MainWindowContext::current().links.url_ZarvoSitePage);
}

// The two names are crossed with their addresses: the credit line
// (ButtonMORVEL_site) writes to the makers, the makers' name
// (ButtonMORVEL_email) opens their home page.
void Window7::ButtonMORVEL_site_action(TAK_UI_Button&)
{
    platform::openUrl(MainWindowContext::current().links.url_MorvelMailTo);
}

void Window7::ButtonMORVEL_email_action(TAK_UI_Button&)
{
    platform::openUrl(MainWindowContext::current().links.url_MorvelHomePage);
}
