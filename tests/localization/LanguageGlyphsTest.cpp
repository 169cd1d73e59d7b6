// Every text of every built-in language renders with the installed fonts:
// no character is drawn as the missing-glyph box. The process sees only the
// fonts the program depends on (fonts.conf beside this file).
#include "LocalizationTestSupport.h"
#include "TestSupport.h"

#include "localization/LanguageDataTable.h"
#include "localization/Localization.h"
#include "plist/plistDict.h"

#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cstdlib>

using localizationtest::kTreeKeys;
using localizationtest::readLanguage;
using localizationtest::textsOf;

namespace {

// Set before main() makes the QApplication, so that Qt's font database sees
// the restricted configuration from its start.
[[maybe_unused]] const bool kOnlyTheProgramsFonts = [] {
    ::setenv("FONTCONFIG_FILE", VEREVU_LOCALIZATION_FONTS_CONF, 1);
    return true;
}();

struct Rendering {
    bool drewSomething = false;
    QStringList fontsWithMissingGlyphs;
};

// Lays the text out as the program's drawing does (the application font, in
// regular and bold) and draws it into a picture.
Rendering render(const QString& text, const QFont& font)
{
    Rendering result;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();

    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0)
                result.fontsWithMissingGlyphs << run.rawFont().familyName();
        }
    }

    QImage picture(qCeil(line.naturalTextWidth()) + 4, qCeil(line.height()) + 4, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        layout.draw(&painter, QPointF(2, 2));
    }
    for (int y = 0; y < picture.height() && !result.drewSomething; ++y)
        for (int x = 0; x < picture.width() && !result.drewSomething; ++x)
            result.drewSomething = qAlpha(picture.pixel(x, y)) != 0;
    return result;
}

// The characters of a text that no font of the fallback chain has.
QString missingCharacters(const QString& text, const QFont& font)
{
    QString missing;
    for (const uint codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1);
        if (!render(character, font).fontsWithMissingGlyphs.isEmpty())
            missing += QStringLiteral(" U+%1").arg(codePoint, 4, 16, QLatin1Char('0')).toUpper();
    }
    return missing;
}

} // namespace

TEST(LanguageGlyphs, EveryTextOfEveryLanguageHasItsGlyphs)
{
    Localization languages;
    languages.setLocalizationData();
    testsupport::TempFolder scratch;

    QFont regular = QApplication::font();
    regular.setPixelSize(13);
    QFont bold = regular;
    bold.setBold(true);

    // The check itself sees a missing glyph (an unassigned code point).
    ASSERT_FALSE(render(QStringLiteral("a\u0378b"), regular).fontsWithMissingGlyphs.isEmpty());

    int checked = 0;
    for (const auto& [code, entry] : *languages.LanguageDataDict) {
        SCOPED_TRACE(code.toStdString());
        QStringList texts = {entry.menuText()};
        const Localization::Node root = readLanguage(entry, scratch.path());
        ASSERT_TRUE(root);
        for (const char* key : kTreeKeys) {
            for (const std::string& text : textsOf(root->child(key)))
                texts << QString::fromStdString(text);
        }

        for (const QString& text : texts) {
            // A value may end its line inside the element; lines are drawn one by one.
            for (const QString& textLine : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                for (const QFont& font : {regular, bold}) {
                    const Rendering rendering = render(textLine, font);
                    EXPECT_TRUE(rendering.fontsWithMissingGlyphs.isEmpty())
                        << '"' << textLine.toStdString() << "\" bold=" << font.bold() << " misses"
                        << missingCharacters(textLine, font).toStdString() << " in "
                        << rendering.fontsWithMissingGlyphs.join(QStringLiteral(", ")).toStdString();
                    if (!textLine.trimmed().isEmpty()) {
                        EXPECT_TRUE(rendering.drewSomething) << '"' << textLine.toStdString() << '"';
                    }
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, languages.LanguageDataDict->count() * 2 * 100);
}
