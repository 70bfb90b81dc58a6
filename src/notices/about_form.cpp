/*
 * Builds the modal About dialog without a window border: a drawn picture, the title and version,
 * credit lines with links, and buttons that open the maker's pages through the shell. The
 * constructor places everything in a bordered frame and fixes the window's width and height once
 * the layout is complete. On each showing, the version text is set again, the window is centred on
 * its owner and the Close button takes the focus. Parts whose address the build lacks are hidden
 * or made to look inert.
 */
#include "notices/about_form.h"

#include "notices/click_label.h"
#include "web/desktop.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPixmap ProductPicture() {
    QPixmap picture(360, 200);
    picture.fill(QColor("#1f4e79"));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, "Quillory");
    font.setPointSize(10);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, 70, 0, 0), Qt::AlignCenter,
                     "Find the listings that attract bids");
    return picture;
}

// Rich text with browser interaction makes the links clickable; a click emits linkActivated, which
// the constructor routes to the shell.
QLabel *CreditText(const QString &name, const QString &html, QWidget *parent) {
    auto *label = new QLabel(html, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return label;
}

} // namespace

// FramelessWindowHint removes the title bar and its close box, so the Close button and the
// keyboard are the ways out.
TNewAboutForm::TNewAboutForm(const MakerAddresses &addresses, const QString &appVersion,
                             Shell &shell, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), addresses_(addresses),
      appVersion_(appVersion), shell_(shell) {
    setObjectName("NewAboutForm");
    setWindowTitle("About Quillory");
    setModal(true);

    // Without a border, a frame shows where the window ends.
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);

    TitleLabel = new QLabel("Software Title: Quillory", frame);
    TitleLabel->setObjectName("TitleLabel");
    QFont titleFont = TitleLabel->font();
    titleFont.setBold(true);
    // The title is 1.3 times the label's default point size.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    TitleLabel->setFont(titleFont);
    TitleLabel->setAlignment(Qt::AlignCenter);
    // The text is set again on showing; here it gives the window its height.
    VersionLabel = new QLabel("Version: " + appVersion_, frame);
    VersionLabel->setObjectName("VersionLabel");
    VersionLabel->setAlignment(Qt::AlignCenter);
    Image1 = new ClickLabel(QString(), frame);
    Image1->setObjectName("Image1");
    Image1->setPixmap(ProductPicture());
    Image1->setAlignment(Qt::AlignCenter);
    // Without a home address, the picture keeps an arrow cursor and takes no Tab focus, so it does
    // not present itself as a link.
    const bool hasHome = !addresses_.MakerHomeAddress.isEmpty();
    if (!hasHome) {
        Image1->setCursor(Qt::ArrowCursor);
        Image1->setFocusPolicy(Qt::NoFocus);
    }

    QString maker = QStringLiteral("Quillory is made by Tarnwell");
    if (hasHome)
        maker = QStringLiteral("Quillory is made by <a href=\"%1\">Tarnwell</a>")
                    .arg(addresses_.MakerHomeAddress.toHtmlEscaped());
    CreditLabel = CreditText("CreditLabel", maker + QStringLiteral("."), frame);
    IconCreditLabel = CreditText("IconCreditLabel",
                                 QStringLiteral("Picture and icons drawn for Quillory with "
                                                "<a href=\"https://www.qt.io/\">Qt</a>."),
                                 frame);
    // Both credit labels send their links to ShellOpen rather than letting Qt open them.
    for (QLabel *label : {CreditLabel, IconCreditLabel})
        connect(label, &QLabel::linkActivated, this,
                [this](const QString &link) { ShellOpen(shell_, link); });

    ResourcesBtn = new QPushButton("Tarnwell", frame);
    ResourcesBtn->setObjectName("ResourcesBtn");
    // This button opens MakerHomeAddress (see ResourcesBtnClick), so its visibility follows that
    // address and not ResourcesPageAddress.
    ResourcesBtn->setVisible(hasHome);
    HelpBtn = new QPushButton("Help", frame);
    HelpBtn->setObjectName("HelpBtn");
    HelpBtn->setVisible(!addresses_.HelpPageAddress.isEmpty());
    CloseBtn = new QPushButton("Close", frame);
    CloseBtn->setObjectName("CloseBtn");
    // As the default button, Close answers Return anywhere in the dialog.
    CloseBtn->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ResourcesBtn);
    buttons->addWidget(HelpBtn);
    buttons->addWidget(CloseBtn);
    buttons->addStretch();

    auto *inner = new QVBoxLayout(frame);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->addWidget(TitleLabel);
    inner->addWidget(VersionLabel);
    inner->addSpacing(12);
    inner->addWidget(Image1);
    inner->addSpacing(12);
    inner->addWidget(CreditLabel);
    inner->addWidget(IconCreditLabel);
    inner->addSpacing(12);
    inner->addLayout(buttons);
    // Zero margins put the frame's border on the window's edge.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(Image1, &ClickLabel::clicked, this, &TNewAboutForm::Image1Click);
    connect(ResourcesBtn, &QPushButton::clicked, this, &TNewAboutForm::ResourcesBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TNewAboutForm::HelpBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TNewAboutForm::CloseBtnClick);
    // As tall as its content at the fixed width: no blank area below the credits.
    setFixedWidth(FormWidth);
    // Word-wrapped credit labels make the height depend on the width, so the height is taken for
    // FormWidth when the layout supports that, and from the size hint otherwise.
    setFixedHeight(layout->hasHeightForWidth() ? layout->totalHeightForWidth(FormWidth)
                                               : layout->totalSizeHint().height());
}

void TNewAboutForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FormShow();
}

// The version text is set again at each showing, and the focus goes to Close so that Space or
// Return dismisses the window.
void TNewAboutForm::FormShow() {
    VersionLabel->setText("Version: " + appVersion_);
    CentreOnWindow(this, parentWidget());
    CloseBtn->setFocus();
}

void TNewAboutForm::Image1Click() {
    ShellOpen(shell_, addresses_.MakerHomeAddress);
}

void TNewAboutForm::ResourcesBtnClick() {
    ShellOpen(shell_, addresses_.MakerHomeAddress);
}

void TNewAboutForm::HelpBtnClick() {
    ShellOpen(shell_, addresses_.HelpPageAddress);
}

// On a dialog shown with exec(), close() ends exec() as a rejection.
void TNewAboutForm::CloseBtnClick() {
    close();
}
