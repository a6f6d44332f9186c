/*
 * Builds the dialog's widgets and layouts in code and sets their texts. The grid has four columns:
 * the file group runs across the top, picture facts and parameters stand one above the other at
 * the left, the preview takes the height of both at the right, and the buttons sit below it.
 * setupUi ends with retranslateUi, which needs the widgets to exist and can be called again by
 * itself to renew the texts.
 */
#include "widgets/links/imagelinkeditdialogbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Ui {

void ImageLinkEditDialogBase::setupUi(QDialog *dialog)
{
    dialog->resize(573, 457);
    auto *grid = new QGridLayout(dialog);

    fileNameGB = new QGroupBox(dialog);
    auto *fileLayout = new QVBoxLayout(fileNameGB);
    fileNameLE = new QLineEdit(fileNameGB);
    fileLayout->addWidget(fileNameLE);
    // Made without a parent; addLayout below puts it inside the group's layout, which then owns
    // it.
    auto *fileRow = new QHBoxLayout;
    fileContainedCB = new QCheckBox(fileNameGB);
    saveFilePB = new QPushButton(fileNameGB);
    browsePB = new QPushButton(fileNameGB);
    fileRow->addWidget(fileContainedCB);
    // The stretch takes the spare width, keeping the check box at the left and the buttons at the
    // right.
    fileRow->addStretch();
    fileRow->addWidget(saveFilePB);
    fileRow->addWidget(browsePB);
    fileLayout->addLayout(fileRow);
    // The fixed height keeps this group from growing with the dialog, so extra height goes to the
    // rows that hold the preview.
    fileNameGB->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    grid->addWidget(fileNameGB, 0, 0, 1, 4);

    groupBox = new QGroupBox(dialog);
    auto *info = new QGridLayout(groupBox);
    // Holds the addresses of the member pointers, so the loop can assign the members themselves.
    // Each pair is a caption and the value beside it, and its position in the table is its row.
    QLabel **pairs[][2]
        = { { &label_2, &nameTL }, { &label, &geometryTL }, { &label_3, &formatTL }, { &label_5, &sizeTL } };
    for (int row = 0; row < 4; ++row) {
        *pairs[row][0] = new QLabel(groupBox);
        *pairs[row][1] = new QLabel(groupBox);
        info->addWidget(*pairs[row][0], row, 0);
        info->addWidget(*pairs[row][1], row, 1);
    }
    grid->addWidget(groupBox, 1, 0, 1, 2);

    frame = new QFrame(dialog);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(4);
    frame->setMinimumSize(256, 256);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *frameLayout = new QVBoxLayout(frame);
    previewPixmapLabel = new QLabel(frame);
    // The label is forced up to this size at once, so the picture scaled to it has 234 by 234
    // pixels to fit in even before the dialog is first shown. The frame's minimum of 256 leaves 22
    // pixels each way for border and margins.
    previewPixmapLabel->setMinimumSize(234, 234);
    previewPixmapLabel->setFrameShape(QFrame::Box);
    previewPixmapLabel->setAlignment(Qt::AlignCenter);
    frameLayout->addWidget(previewPixmapLabel);
    // Starts in row 1 and spans two rows, beside both groups at the left. Those take columns 0 and
    // 1, so column 2 is covered by the file group alone.
    grid->addWidget(frame, 1, 3, 2, 1);

    groupBox1 = new QGroupBox(dialog);
    auto *parameters = new QGridLayout(groupBox1);
    textLabel2 = new QLabel(groupBox1);
    heightSB = new QSpinBox(groupBox1);
    // A QSpinBox stops at 99 unless told otherwise, which would cut a height of 800 down to 99.
    // The lower end of 0 also catches the -1 the dialog passes when there is no picture.
    heightSB->setRange(0, 99999);
    textLabel3 = new QLabel(groupBox1);
    widthSB = new QSpinBox(groupBox1);
    widthSB->setRange(0, 99999);
    // The mnemonic in this label moves the focus to the height box. The label between the boxes is
    // a plain "x" without a mnemonic and needs no buddy.
    textLabel2->setBuddy(heightSB);
    parameters->addWidget(textLabel2, 0, 0);
    parameters->addWidget(heightSB, 0, 1);
    parameters->addWidget(textLabel3, 0, 2);
    parameters->addWidget(widthSB, 0, 3);
    maintainAspectRatioCB = new QCheckBox(groupBox1);
    parameters->addWidget(maintainAspectRatioCB, 1, 0, 1, 4);
    alignmentTL = new QLabel(groupBox1);
    alignmentCB = new QComboBox(groupBox1);
    alignmentTL->setBuddy(alignmentCB);
    parameters->addWidget(alignmentTL, 2, 0);
    parameters->addWidget(alignmentCB, 2, 1, 1, 3);
    borderSizeTL = new QLabel(groupBox1);
    borderSizeSB = new QSpinBox(groupBox1);
    borderSizeSB->setRange(0, 99);
    borderSizeTL->setBuddy(borderSizeSB);
    parameters->addWidget(borderSizeTL, 3, 0);
    parameters->addWidget(borderSizeSB, 3, 1);
    copyImageToClipboardPB = new QPushButton(groupBox1);
    parameters->addWidget(copyImageToClipboardPB, 4, 0, 1, 4);
    grid->addWidget(groupBox1, 2, 0, 1, 2);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    grid->addWidget(buttonBox, 3, 3);

    // Each call places its second widget right after its first, so the calls must run in chain
    // order; a new control has to be linked to both of its neighbours. Hidden widgets are passed
    // over by the Tab key.
    QWidget::setTabOrder(fileNameLE, fileContainedCB);
    QWidget::setTabOrder(fileContainedCB, saveFilePB);
    QWidget::setTabOrder(saveFilePB, browsePB);
    QWidget::setTabOrder(browsePB, heightSB);
    QWidget::setTabOrder(heightSB, widthSB);
    QWidget::setTabOrder(widthSB, maintainAspectRatioCB);
    QWidget::setTabOrder(maintainAspectRatioCB, alignmentCB);
    QWidget::setTabOrder(alignmentCB, borderSizeSB);
    QWidget::setTabOrder(borderSizeSB, copyImageToClipboardPB);

    retranslateUi(dialog);
}

void ImageLinkEditDialogBase::retranslateUi(QDialog *dialog)
{
    // This class is no QObject and has no tr() of its own. The context must match the one
    // ImageLinkEditDialog names when it sets the Browse text again.
    auto tr = [](const char *text) { return QCoreApplication::translate("ImageLinkEditDialogBase", text); };
    dialog->setWindowTitle(tr("Image Parameters"));
    fileNameGB->setTitle(tr("&Filename"));
    fileContainedCB->setText(tr("Document &contains the image"));
    // Set after the text, because setText on a button replaces its shortcut with the one from the
    // "&" in the text. The same order holds for the two buttons below.
    fileContainedCB->setShortcut(QKeySequence(tr("Alt+C")));
    saveFilePB->setText(tr("&Save..."));
    saveFilePB->setShortcut(QKeySequence(tr("Alt+S")));
    browsePB->setText(tr("&Browse..."));
    browsePB->setShortcut(QKeySequence(tr("Alt+B")));
    groupBox->setTitle(tr("Image Information"));
    label_2->setText(tr("Name:"));
    label->setText(tr("Geometry:"));
    label_3->setText(tr("Format:"));
    label_5->setText(tr("Size:"));
    // Another call resets these values to "unknown", also when a picture is shown, until the
    // dialog is refilled from its client.
    for (QLabel *value : { nameTL, geometryTL, formatTL, sizeTL })
        value->setText(tr("unknown"));
    groupBox1->setTitle(tr("Image Parameters"));
    textLabel2->setText(tr("V&isible Size:"));
    textLabel3->setText(tr("x"));
    maintainAspectRatioCB->setText(tr("Maintain aspect ratio"));
    alignmentTL->setText(tr("A&lignment:"));
    borderSizeTL->setText(tr("B&order size:"));
    copyImageToClipboardPB->setText(tr("&Copy to Clipboard"));
}

} // namespace Ui
