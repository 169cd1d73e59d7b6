/*
 * Breaks a description list into one small text file per block. writeSplitDescriptions checks and
 * reads the list, splitDescriptionList cuts its text into name and content pairs, and each pair is
 * written to a file called after its name.
 */
#include "SplitList.h"

#include "Description.h"
#include "DesignList.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace artgen {

QList<QPair<QString, QString>> splitDescriptionList(const QString& text)
{
    // The blocks as the parsers see them: a trimmed line beginning with "["
    // opens one; comments and blank lines belong to none.
    QList<QPair<QString, QString>> blocks;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Takes the closing bracket to be the last character: "[ball]" yields "ball". The heading
        // line itself is also kept as the first line of the block.
        if (line.startsWith(QLatin1Char('[')))
            blocks.append({line.mid(1, line.size() - 2).trimmed(), QString()});
        if (!blocks.isEmpty())
            blocks.last().second += line + QLatin1Char('\n');
    }
    if (!isDesignList(text))
        return blocks;
    // A design is drawn in the sizes, format and twins of the list's header.
    QString header;
    // Designs are held back until the whole header is gathered, so each gets all of it wherever
    // its blocks stand. The header blocks yield no entry of their own.
    QList<QPair<QString, QString>> designs;
    for (const auto& [name, block] : blocks) {
        if (name == QLatin1String("flags") || name == QLatin1String("symbols"))
            header += block;
        else
            designs.append({name, block});
    }
    for (auto& design : designs)
        design.second = header + design.second;
    return designs;
}

bool writeSplitDescriptions(const QString& listPath, const QString& folder, QString& error)
{
    // Loaded only as a check: a list that does not load stops here, before any file is written.
    DescriptionList list;
    if (!loadDescriptionList(listPath, list, error))
        return false;
    QFile in(listPath);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(listPath);
        return false;
    }
    const QString text = QString::fromUtf8(in.readAll());
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    for (const auto& [name, description] : splitDescriptionList(text)) {
        const QString path = QDir(folder).filePath(name + QStringLiteral(".txt"));
        const QByteArray content = description.toUtf8();
        QFile existing(path);
        // An unchanged file is left alone and keeps its modification time.
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
            continue;
        // Closed before the save, because Windows may refuse to replace a file that is still open.
        existing.close();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
            error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
            return false;
        }
    }
    return true;
}

} // namespace artgen
