#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Qt's own texts (the standard buttons of a dialog, a text field's context
// menu, a web page's context menu) in the language of a locale name such as
// "de", "es_AR" or "zh_TW", from the catalogues installed with Qt: the
// locale's own, else its language's ("es_AR" takes Spanish). For Qt's base
// texts that is its catalogue of them (qtbase_<locale>), else Qt's older
// catalogue of all its texts (qt_<locale>, which Debian keeps for Swedish
// and Slovenian); beside it the web engine's (qtwebengine_<locale>).
// English, Qt's own language, needs none, and a language Qt has no
// catalogue for stays English. Each call replaces the catalogues of the
// call before, which the widgets show from then on; the same language again
// changes nothing. Answers the files in use, none for English.
QStringList useQtTranslation(const QString& localeName);

} // namespace platform
