/*
 * Expands a compact list of designs into one PictureDescription per design and size.
 * parseDescriptionList asks isDesignList whether a text belongs here and, if so, passes it to
 * parseDesignList. That function first reads all lines into Design records and the defaults of the
 * header block, then fills each design's gaps from the defaults and repeats it for every size.
 * Layers are checked as they are read, against the parameters that layerShapeParameters names,
 * while markers for single sizes wait until the lines are all read.
 */
#include "DesignList.h"

#include <QRegularExpression>
#include <QSet>

namespace artgen {

namespace {

// Shared by isDesignList and parseDesignList, so that both agree on what a header is. The lazy
// capture leaves out blanks inside the brackets: "[ ALG ]" gives "ALG". "[]" matches too, with an
// empty name, which the name check refuses for a design.
const QRegularExpression& sectionPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\[\\s*([^\\]]*?)\\s*\\]$"));
    return pattern;
}

struct SizeEntry {
    QString code;
    QSize size;
};

// Reads "L 48 x 32, M 36 x 24" into L 48x32 and M 36x24, in that order, which is also the order of
// each design's pictures. A code is one capital letter. Earlier entries are dropped first, so a
// second "sizes" line replaces the first.
bool parseSizes(const QString& value, QVector<SizeEntry>& sizes)
{
    sizes.clear();
    static const QRegularExpression entry(QStringLiteral("^([A-Z])\\s+(\\d+)\\s*x\\s*(\\d+)$"));
    const QStringList parts = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QSet<QString> seen;
    for (const QString& part : parts) {
        const QRegularExpressionMatch m = entry.match(part.trimmed());
        // A repeated code would give two pictures the same file name.
        if (!m.hasMatch() || seen.contains(m.captured(1)))
            return false;
        const QSize size(m.captured(2).toInt(), m.captured(3).toInt());
        // Refuses zero, which is also what toInt returns for a number too large for int.
        if (size.width() < 1 || size.height() < 1)
            return false;
        seen.insert(m.captured(1));
        sizes.append({ m.captured(1), size });
    }
    return !sizes.isEmpty();
}

bool validFormat(const QString& value)
{
    return value == QStringLiteral("gif") || value == QStringLiteral("png");
}

// "none" is a valid choice for a design or the whole list, but the "twin-" keys refuse it
// separately.
bool validTwinMarker(const QString& value)
{
    return value == QStringLiteral("@2x") || value == QStringLiteral("@2X") || value == QStringLiteral("none");
}

// Checks a layer against the shapes and their parameters.
QString checkLayer(const Recipe& layer)
{
    // The pointer is null for an unknown shape, so it must be tested before the parameters are
    // looked up.
    const QStringList* known = layerShapeParameters(layer.name);
    if (!known)
        return QStringLiteral("unknown shape '%1'").arg(layer.name);
    // "in" is accepted with every shape, whether or not its own list names it. Only parameter
    // names are checked here, not their values.
    for (auto it = layer.params.constBegin(); it != layer.params.constEnd(); ++it)
        if (it.key() != QStringLiteral("in") && !known->contains(it.key()))
            return QStringLiteral("shape '%1' takes no parameter '%2'").arg(layer.name, it.key());
    return {};
}

// A design as written, before the defaults are applied. An empty format or twin means that the
// header's value holds; twinBySize maps a size code to its own marker.
struct Design {
    QString name;
    QString role;
    QString format;
    QString twin;
    QMap<QString, QString> twinBySize;
    QVector<Recipe> layers;
    int line { 0 };
};

} // namespace

// The first line that is neither blank nor a comment decides, and nothing after it is looked at.
// Any other header, or stray text, gives false, and the artwork parser then deals with the text.
bool isDesignList(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch m = sectionPattern().match(line);
        return m.hasMatch() && (m.captured(1) == QStringLiteral("flags") || m.captured(1) == QStringLiteral("symbols"));
    }
    return false;
}

// At least one letter or digit must follow the prefix, so a bare "kEvent" has no family, and
// neither has "kRole_GK" because of its underscore. parseDesignList uses the empty family to
// refuse a symbol's name.
SymbolFamily symbolFamilyOf(const QString& stem)
{
    static const QRegularExpression pattern(QStringLiteral("^k(Event|Role|Stat)([A-Za-z0-9]+)$"));
    const QRegularExpressionMatch m = pattern.match(stem);
    if (!m.hasMatch())
        return {};
    if (m.captured(1) == QStringLiteral("Event"))
        return { QStringLiteral("event"), m.captured(2) };
    if (m.captured(1) == QStringLiteral("Role"))
        return { QStringLiteral("role"), m.captured(2) };
    return { QStringLiteral("stat"), stem };
}

bool parseDesignList(const QString& text, DescriptionList& list, QString& error)
{
    list = DescriptionList();
    QVector<SizeEntry> sizes;
    QString defaultFormat = QStringLiteral("png");
    QString defaultTwin = QStringLiteral("@2x");
    QVector<Design> designs;
    QSet<QString> names;
    bool inHeader = false;
    bool sawHeader = false;
    static const QRegularExpression namePattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));

    // Always returns false, so a caller can set the message and leave in one statement. The
    // message goes in last, so a percent sign in it is left alone.
    auto fail = [&](int lineNumber, const QString& message) {
        error = QStringLiteral("line %1: %2").arg(lineNumber).arg(message);
        return false;
    };

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int lineNumber = int(index) + 1;
        const QString line = lines[index].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const QRegularExpressionMatch m = sectionPattern().match(line);
            if (!m.hasMatch())
                return fail(lineNumber, QStringLiteral("unclosed section header"));
            const QString name = m.captured(1);
            if (!sawHeader) {
                // The first header gives the kind of the list and is no design. Coming from
                // parseDescriptionList it can only be "flags" or "symbols", so one comparison
                // settles it.
                list.kind = name == QStringLiteral("flags") ? ListKind::Flags : ListKind::Symbols;
                sawHeader = inHeader = true;
                continue;
            }
            // The second header ends the header block for good. From here "format" and "twin"
            // belong to a design, and "sizes" is an unknown key.
            inHeader = false;
            if (!namePattern.match(name).hasMatch() || names.contains(name))
                return fail(lineNumber, QStringLiteral("empty, unusable or repeated name '%1'").arg(name));
            if (list.kind == ListKind::Symbols && symbolFamilyOf(name).family.isEmpty())
                return fail(lineNumber, QStringLiteral("a symbol's name begins with kEvent, kRole or kStat: '%1'").arg(name));
            names.insert(name);
            Design design;
            design.name = name;
            design.line = lineNumber;
            designs.append(design);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!sawHeader || eq <= 0)
            return fail(lineNumber, QStringLiteral("expected 'key = value' inside a section"));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (inHeader) {
            if (key == QStringLiteral("sizes")) {
                if (!parseSizes(value, sizes))
                    return fail(lineNumber, QStringLiteral("bad sizes: %1").arg(value));
            } else if (key == QStringLiteral("format")) {
                if (!validFormat(value))
                    return fail(lineNumber, QStringLiteral("bad format: %1").arg(value));
                defaultFormat = value;
            } else if (key == QStringLiteral("twin")) {
                if (!validTwinMarker(value))
                    return fail(lineNumber, QStringLiteral("bad twin marker: %1").arg(value));
                defaultTwin = value;
            } else {
                return fail(lineNumber, QStringLiteral("unknown key '%1'").arg(key));
            }
            continue;
        }
        // There is a design by now, since inHeader is cleared only on the way to appending one or
        // failing. The reference must not outlive this pass: a later append may move the elements.
        Design& design = designs.last();
        if (key == QStringLiteral("layer")) {
            Recipe layer;
            if (!parseRecipe(value, layer))
                return fail(lineNumber, QStringLiteral("bad layer: %1").arg(value));
            const QString problem = checkLayer(layer);
            if (!problem.isEmpty())
                return fail(lineNumber, problem);
            design.layers.append(layer);
        } else if (key == QStringLiteral("role") || key == QStringLiteral("country")) {
            design.role = value;
        } else if (key == QStringLiteral("format")) {
            if (!validFormat(value))
                return fail(lineNumber, QStringLiteral("bad format: %1").arg(value));
            design.format = value;
        } else if (key == QStringLiteral("twin")) {
            if (!validTwinMarker(value))
                return fail(lineNumber, QStringLiteral("bad twin marker: %1").arg(value));
            design.twin = value;
        } else if (key.startsWith(QStringLiteral("twin-"))) {
            // A single size can change the marker but not drop its twin, because whether twins
            // exist is decided for the design as a whole.
            if (!validTwinMarker(value) || value == QStringLiteral("none"))
                return fail(lineNumber, QStringLiteral("bad twin marker: %1").arg(value));
            // Skips the five characters of "twin-", so "twin-M" is stored under "M". Whether the
            // list has such a size is checked after the last line.
            design.twinBySize.insert(key.mid(5), value);
        } else {
            return fail(lineNumber, QStringLiteral("unknown key '%1'").arg(key));
        }
    }
    if (!sawHeader)
        return fail(1, QStringLiteral("a design list begins with [flags] or [symbols]"));
    if (sizes.isEmpty())
        return fail(1, QStringLiteral("the list gives no sizes"));
    if (designs.isEmpty()) {
        error = QStringLiteral("the list describes no picture");
        return false;
    }

    for (const Design& design : designs) {
        if (design.layers.isEmpty())
            return fail(design.line, QStringLiteral("[%1] has no layer").arg(design.name));
        // Without this check a mistyped size code would go unnoticed, since the loop below looks
        // up only codes the list has.
        for (auto it = design.twinBySize.constBegin(); it != design.twinBySize.constEnd(); ++it) {
            bool known = false;
            for (const SizeEntry& size : sizes)
                known = known || size.code == it.key();
            if (!known)
                return fail(design.line, QStringLiteral("[%1] names a twin of the unknown size '%2'").arg(design.name, it.key()));
        }
        const QString format = design.format.isEmpty() ? defaultFormat : design.format;
        const QString twin = design.twin.isEmpty() ? defaultTwin : design.twin;
        // The markers would have no effect here, so the contradiction is reported. It is tested on
        // the resolved value, so a "none" from the header counts as well.
        if (twin == QStringLiteral("none") && !design.twinBySize.isEmpty())
            return fail(design.line, QStringLiteral("[%1] has no twins but names a twin marker").arg(design.name));
        for (const SizeEntry& size : sizes) {
            PictureDescription picture;
            picture.name = design.name + QLatin1Char('_') + size.code;
            picture.fileName = picture.name + QLatin1Char('.') + format;
            picture.size = size.size;
            picture.twin = twin != QStringLiteral("none");
            // The size's own marker wins over that of the design or list. Without twins the marker
            // keeps its initial value, which then means nothing.
            if (picture.twin)
                picture.twinMarker = design.twinBySize.value(size.code, twin);
            // These pictures do not pass through checkPicture; name, format and size were checked
            // while reading. States and columns keep their initial values, one state and one band.
            picture.recipe.name = QStringLiteral("layers");
            picture.layers = design.layers;
            picture.key = design.name;
            picture.sizeCode = size.code;
            picture.group = list.kind == ListKind::Flags ? Group::Flags : Group::Symbols;
            picture.role = design.role;
            picture.line = design.line;
            list.pictures.append(picture);
        }
    }
    return true;
}

} // namespace artgen
