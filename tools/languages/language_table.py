"""The built-in interface languages, in the order of the options page's menu.

Shared by the data checker and the build step that embeds the language files.
Each entry: language code (also the file name data/languages/<code>.plist),
the language's own name and its English name, exactly as the menu shows them,
and the locale whose translations of Qt's own texts (dialog buttons, a text
field's context menu) go with the language, as Qt names it (language or
language_TERRITORY; Portuguese is Zodada's Portuguese, Qt's pt_BR).
"""

LANGUAGES = (
    ("en", "English", "English", "en"),
    ("bs", "Bosanski", "Bosnian", "bs"),
    ("cs", "Česky", "Czech", "cs"),
    ("da", "Dansk", "Danish", "da"),
    ("de", "Deutsch", "German", "de"),
    ("es", "Español", "Spanish", "es"),
    ("esm", "Español - Mexico", "Spanish - Mexico", "es_MX"),
    ("esa", "Español - Argentina", "Spanish - AR", "es_AR"),
    ("fr", "Français", "French", "fr"),
    ("hr", "Hrvatski", "Croatian", "hr"),
    ("hu", "Magyar", "Hungarian", "hu"),
    ("it", "Italiano", "Italian", "it"),
    ("nl", "Nederlands", "Dutch", "nl"),
    ("nb", "Norsk", "Norwegian Bokmål", "nb"),
    ("pl", "Polski", "Polish", "pl"),
    ("pt", "Português", "Portuguese/Zodadaian", "pt_BR"),
    ("ro", "Română", "Romanian", "ro"),
    ("sr", "Српски", "Serbian", "sr"),
    ("sk", "Slovenčina", "Slovak", "sk"),
    ("sl", "Slovenščina", "Slovenian", "sl"),
    ("fi", "suomi", "Finnish", "fi"),
    ("sv", "Svenska", "Swedish", "sv"),
    ("tr", "Türkçe", "Turkish", "tr"),
    ("vi", "Việt", "Vietnamese", "vi"),
    ("el", "Ελληνικά", "Greek", "el"),
    ("bg", "Български", "Bulgarian", "bg"),
    ("ru", "Русский", "Russian", "ru"),
    ("uk", "Українська", "Ukrainian", "uk"),
    ("ka", "ქართული", "Georgian", "ka"),
    ("hy", "Հայերեն", "Armenian", "hy"),
    ("he", "עברית", "Hebrew", "he"),
    ("ar", "العربية", "Arabic", "ar"),
    ("fa", "پارسی", "Persian-Farsi", "fa"),
    ("zh", "中文(简体)", "Chinese Simplified", "zh_CN"),
    ("zht", "中文(繁體)", "Chinese Traditional", "zh_TW"),
)

DEFAULT_LANGUAGE = "en"
