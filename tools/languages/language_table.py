"""The built-in interface languages, in the order of the options page's menu.

Shared by the data checker and the build step that embeds the language files.
Each entry: language code (also the file name data/languages/<code>.plist),
the language's own name and its English name, exactly as the menu shows them.
"""

LANGUAGES = (
    ("en", "English", "English"),
    ("bs", "Bosanski", "Bosnian"),
    ("cs", "Česky", "Czech"),
    ("da", "Dansk", "Danish"),
    ("de", "Deutsch", "German"),
    ("es", "Español", "Spanish"),
    ("esm", "Español - Mexico", "Spanish - Mexico"),
    ("esa", "Español - Argentina", "Spanish - AR"),
    ("fr", "Français", "French"),
    ("hr", "Hrvatski", "Croatian"),
    ("hu", "Magyar", "Hungarian"),
    ("it", "Italiano", "Italian"),
    ("nl", "Nederlands", "Dutch"),
    ("nb", "Norsk", "Norwegian Bokmål"),
    ("pl", "Polski", "Polish"),
    ("pt", "Português", "Portuguese/Zodadaian"),
    ("ro", "Română", "Romanian"),
    ("sr", "Српски", "Serbian"),
    ("sk", "Slovenčina", "Slovak"),
    ("sl", "Slovenščina", "Slovenian"),
    ("fi", "suomi", "Finnish"),
    ("sv", "Svenska", "Swedish"),
    ("tr", "Türkçe", "Turkish"),
    ("vi", "Việt", "Vietnamese"),
    ("el", "Ελληνικά", "Greek"),
    ("bg", "Български", "Bulgarian"),
    ("ru", "Русский", "Russian"),
    ("uk", "Українська", "Ukrainian"),
    ("ka", "ქართული", "Georgian"),
    ("hy", "Հայերեն", "Armenian"),
    ("he", "עברית", "Hebrew"),
    ("ar", "العربية", "Arabic"),
    ("fa", "پارسی", "Persian-Farsi"),
    ("zh", "中文(简体)", "Chinese Simplified"),
    ("zht", "中文(繁體)", "Chinese Traditional"),
)

DEFAULT_LANGUAGE = "en"
