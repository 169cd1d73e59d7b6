#pragma once

#include <QString>

// The addresses the main window's buttons open: the maker's and the
// product's pages, and the share pages of three social networks with the
// message a tweet carries. The application sets them at start.
struct WebLinks {
    QString url_addLanguage;
    QString url_MorvelHomePage;
    QString url_MorvelMailTo;
    QString url_ZarvoSitePage;
    QString url_ZarvoiOSSitePage;
    QString url_FBShare;
    QString url_FBPage;
    QString url_TWTweet;
    QString url_TWPage;
    QString url_GPShare;
    QString url_GPPage;
    QString msg_TWTweet;
};
