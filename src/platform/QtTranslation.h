#pragma once

#include <QString>

namespace platform {

// Qt's own texts (the standard buttons of a dialog, a text field's context
// menu) in the language of a locale name such as "de", "es_AR" or "zh_TW",
// from the translations installed with Qt: the locale's own file, else its
// language's ("es_AR" takes Spanish). English, Qt's own language, needs
// none, and a language Qt has no translation for stays English. Each call
// replaces the translation of the call before, which the widgets show from
// then on; the same translation again changes nothing. Answers the file in
// use, empty for English.
QString useQtTranslation(const QString& localeName);

} // namespace platform
