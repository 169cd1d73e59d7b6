/*
 * Keeps the whole caption in m_caption and gives QPushButton only as much of it as fits: each
 * resize cuts the whole caption anew, so a button that grows shows more of it again. The size hint
 * is measured from the whole caption, since a hint taken from the cut text alone would ask for too
 * little room.
 */
#include "platform/windows/CaptionButton.h"

#include "platform/text/UntrustedText.h"

#include <QStyle>
#include <QStyleOptionButton>

namespace platform {

namespace {

QString withoutShortcutMarks(QString caption)
{
    // "A&B" becomes "A&&B", which Qt draws as "A&B"; a single "&" would make B a shortcut key.
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

QString shownCaption(const QString& caption)
{
    return boundedText(withoutBidiControls(caption), kDialogCaptionMaxChars);
}

CaptionButton::CaptionButton(const QString& caption, QWidget* parent)
    : QPushButton(withoutShortcutMarks(caption), parent)
    , m_caption(caption)
{
}

QSize CaptionButton::sizeHint() const
{
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = withoutShortcutMarks(m_caption);
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, text, this).expandedTo(QPushButton::sizeHint());
}

void CaptionButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    // Cut first and doubled afterwards, so that the cut cannot split an "&&" pair.
    const QString shown = withoutShortcutMarks(fontMetrics().elidedText(m_caption, Qt::ElideRight, room));
    if (shown != text())
        setText(shown);
}

} // namespace platform
