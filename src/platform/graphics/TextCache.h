#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QTextLayout>

#include <memory>

namespace platform {

// The fonts the drawing surfaces use, each with its measures and with the
// texts it measured and shaped, kept from paint to paint: a caption measured
// at every paint of its button, or a label drawn twice for its shadow, is
// measured or shaped once. Main thread only, like the surfaces.
class TextCache {
public:
    class Font {
    public:
        explicit Font(const QFont& font);

        QFont font;
        int height = 0; // whole pixels, rounded up
        int ascent = 0;

        // The text's advance in the font (QFontMetricsF::horizontalAdvance).
        double advance(const QString& text) const;

        // One line of text shaped in the font, in the direction of its first
        // letter, as the painter of a picture (whose direction is automatic)
        // shapes the text it draws: drawn with its baseline at y it gives
        // the pixels of that painter's QPainter::drawText at y, starting at
        // its left edge.
        struct Line {
            QTextLayout layout;
            qreal ascent = 0; // from the layout's top to its baseline
            qreal advance = 0; // where the text that follows would start
            void draw(QPainter& painter, qreal x, qreal y) const;
        };
        std::shared_ptr<const Line> shaped(const QString& text) const;

    private:
        mutable QHash<QString, std::shared_ptr<const Line>> m_lines;
    };

    // The application font with the family (unless empty, "System" or
    // "SmallSystem"), the pixel size (unless 0) and the styles. The fonts
    // are made anew when the application font changes.
    static const Font& font(const QString& family, int pixelSize, bool bold, bool italic, bool underline);
};

} // namespace platform
