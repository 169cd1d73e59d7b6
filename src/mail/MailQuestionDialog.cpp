#include "mail/MailQuestionDialog.h"

#include "mail/MailQuestion.h"
#include "platform/text/UntrustedText.h"
#include "platform/windows/CaptionButton.h"
#include "platform/windows/LineBoxText.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace mail {

using platform::LineBoxText;

namespace {

// The share of the screen's available height that the rows and the body
// may take before they scroll: together with the message, the summary and
// the buttons, the dialog stays within the screen.
constexpr double kRowsScreenShare = 0.4;
constexpr double kBodyScreenShare = 0.3;

// The widest the form is, in average characters.
constexpr int kFormWidthChars = 80;

// A scroll area that asks for the height of its content at the form's
// width, up to a share of the screen's available height, and scrolls the
// rest: a long list or body never pushes the buttons off the screen.
class ShareOfScreenArea : public QScrollArea {
public:
    ShareOfScreenArea(QWidget* content, int contentWidth, double screenShare, QWidget* parent)
        : QScrollArea(parent)
        , m_contentWidth(contentWidth)
        , m_screenShare(screenShare)
    {
        // At the form's width from the start: the content is measured as
        // it is set, and a long text takes long to lay out at a narrow
        // width.
        resize(formWidth(), height());
        viewport()->resize(m_contentWidth, viewport()->height());
        content->resize(m_contentWidth, content->height());
        setWidgetResizable(true);
        setWidget(content);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The area is read with the mouse wheel and the scroll bar; the
        // keyboard stays on the buttons.
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override
    {
        const int contentHeight = widget()->heightForWidth(m_contentWidth);
        return {formWidth(), std::min(contentHeight + 2 * frameWidth(), mostHeight())};
    }

    QSize minimumSizeHint() const override
    {
        // A few lines at least, when there are as many.
        const int few = 4 * fontMetrics().height();
        return {fontMetrics().averageCharWidth() * 20, std::min(sizeHint().height(), few)};
    }

private:
    int formWidth() const { return m_contentWidth + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(); }

    int mostHeight() const
    {
        const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
        return shown ? int(shown->availableGeometry().height() * m_screenShare) : 300;
    }

    int m_contentWidth;
    double m_screenShare;
};

LineBoxText* lineBoxText(const QStringList& paragraphs, const char* name, QWidget* parent,
                         Qt::LayoutDirection direction = Qt::LayoutDirectionAuto)
{
    auto* text = new LineBoxText(paragraphs, direction, parent);
    text->setObjectName(QLatin1String(name));
    return text;
}

// The address as its row shows it: the part before the "@", the "@" and the
// domain, each part isolated (U+2066 LEFT-TO-RIGHT ISOLATE ... U+2069 POP
// DIRECTIONAL ISOLATE) on a line that runs from the left. Whatever their
// letters, digits and right-to-left letters of one side never reorder
// with the "@" or across it: "בנק@24.co.il" shows the domain 24.co.il
// after the "@", not "24@בנק.co.il". Within a part, its letters stand in
// their own order, the parts' own characters escaped where they do not
// show as themselves (no isolate of the page's passes).
QString addressLine(const MailRecipient& recipient)
{
    const QChar isolate(0x2066);
    const QChar popIsolate(0x2069);
    return isolate + shownMailText(recipient.localPart) + popIsolate + QLatin1Char('@') + isolate +
           shownMailText(recipient.domain) + popIsolate;
}

// The rows: the recipients of each kind (Bcc, Cc, To), then the header
// fields.
QWidget* formRows(const MailContent& content, int labelWidth)
{
    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("verevu_mail_row_list"));
    auto* grid = new QGridLayout(rows);
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(rows->fontMetrics().height() / 3);
    int row = 0;
    const auto label = [&](LineBoxText* text) {
        // As wide as its text, up to a share of the row: a long name breaks
        // within it.
        text->setMinimumWidth(std::min(text->sizeHint().width(), labelWidth));
        text->setMaximumWidth(labelWidth);
        grid->addWidget(text, row, 0, Qt::AlignTop);
    };
    for (const MailRecipientRow& each : recipientRows(content)) {
        label(lineBoxText({QLatin1String(each.kind)}, "verevu_mail_kind", rows));
        grid->addWidget(lineBoxText({addressLine(*each.recipient)}, "verevu_mail_address", rows, Qt::LeftToRight),
                        row++, 1);
    }
    for (const MailField& field : content.headers) {
        label(lineBoxText({shownMailText(field.name)}, "verevu_mail_field_name", rows, Qt::LeftToRight));
        grid->addWidget(lineBoxText({shownProse(field.value)}, "verevu_mail_field_value", rows), row++, 1);
    }
    grid->setRowStretch(row, 1);
    return rows;
}

// The bodies' lines, each body after its name.
QStringList bodyParagraphs(const MailContent& content)
{
    QStringList paragraphs;
    for (const MailField& body : content.bodies) {
        paragraphs.append(shownMailText(body.name) + QLatin1Char(':'));
        for (const QString& line : mailBodyLines(body.value))
            paragraphs.append(shownProse(line));
    }
    return paragraphs;
}

QStyle::StandardPixmap pixmapOf(platform::DialogIcon icon)
{
    switch (icon) {
    case platform::DialogIcon::Caution: return QStyle::SP_MessageBoxWarning;
    case platform::DialogIcon::Stop: return QStyle::SP_MessageBoxCritical;
    case platform::DialogIcon::Note:
    case platform::DialogIcon::None: break;
    }
    return QStyle::SP_MessageBoxInformation;
}

} // namespace

MailQuestionDialog::MailQuestionDialog(const platform::MessageDialog& dialog, const MailContent& content,
                                       QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("verevu_mail_question"));
    setModal(true);
    const QString title = platform::withoutBidiControls(dialog.title);
    setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : platform::boundedText(title, platform::kDialogTextMaxChars));

    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const int screenWidth = shown ? shown->availableGeometry().width() : 800;
    const int contentWidth = std::min(fontMetrics().averageCharWidth() * kFormWidthChars, screenWidth * 8 / 10);

    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    layout->addLayout(head);
    if (dialog.icon != platform::DialogIcon::None) {
        auto* icon = new QLabel(this);
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(pixmapOf(dialog.icon), nullptr, this).pixmap(size, size));
        head->addWidget(icon, 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    head->addLayout(texts, 1);
    auto* message = new QLabel(platform::boundedText(platform::withoutBidiControls(dialog.message), platform::kDialogTextMaxChars), this);
    message->setObjectName(QStringLiteral("verevu_mail_message"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    texts->addWidget(message);
    // How many of each kind, above the rows: in view whatever the rows hold.
    auto* summary = new QLabel(mailSummary(content), this);
    summary->setObjectName(QStringLiteral("verevu_mail_summary"));
    summary->setTextFormat(Qt::PlainText);
    texts->addWidget(summary);

    auto* rows = new ShareOfScreenArea(formRows(content, contentWidth / 4), contentWidth, kRowsScreenShare, this);
    rows->setObjectName(QStringLiteral("verevu_mail_rows"));
    layout->addWidget(rows);
    if (!content.bodies.isEmpty()) {
        auto* body = lineBoxText(bodyParagraphs(content), "verevu_mail_body", nullptr);
        auto* area = new ShareOfScreenArea(body, contentWidth, kBodyScreenShare, this);
        area->setObjectName(QStringLiteral("verevu_mail_body_area"));
        layout->addWidget(area);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    layout->addLayout(buttons);
    const auto addButton = [&](const QString& caption) {
        auto* button = new platform::CaptionButton(platform::shownCaption(caption), this);
        // Only the default button answers Return: a button that had the
        // focus does not become the default.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, button] { m_clicked = button; });
        return button;
    };
    platform::CaptionButton* action = addButton(dialog.actionCaption);
    m_action = action;
    connect(action, &QPushButton::clicked, this, &QDialog::accept);
    platform::CaptionButton* cancel = nullptr;
    if (dialog.cancelVisible) {
        cancel = addButton(dialog.cancelCaption.isEmpty()
                               ? QCoreApplication::translate("QPlatformTheme", "Cancel")
                               : dialog.cancelCaption);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    platform::CaptionButton* byDefault = cancel && dialog.cancelIsDefault ? cancel : action;
    byDefault->setDefault(true);
    byDefault->setFocus();
    // The size the form asks for, within the screen (a window that sizes
    // itself on showing would take at most two thirds of the screen's
    // width, and the rows would scroll for want of it).
    ensurePolished();
    layout->activate();
    QSize wanted = sizeHint();
    if (layout->hasHeightForWidth())
        wanted.setHeight(std::max(wanted.height(), layout->totalHeightForWidth(wanted.width())));
    resize(shown ? wanted.boundedTo(shown->availableGeometry().size()) : wanted);
}

platform::DialogButton showMailQuestion(const platform::MessageDialog& dialog, const MailContent& content)
{
    platform::MessageDialog described = dialog;
    described.explanation = mailDescription(content);
    described.explanationMaxChars = -1;
    return platform::showMessageDialog(
        described, [&dialog, &content](QWidget* parent) {
            return std::make_unique<MailQuestionDialog>(dialog, content, parent);
        });
}

} // namespace mail
