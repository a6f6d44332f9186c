/*
 * Declares a dialog form whose widgets are public members, so that the dialog class inheriting it
 * can use them by name. The pointers have no defined value until setupUi has run.
 */
#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Ui {

// The form of the image parameters dialog, laid out in code.
class ImageLinkEditDialogBase
{
public:
    QGroupBox *fileNameGB;
    QLineEdit *fileNameLE;
    QCheckBox *fileContainedCB;
    QPushButton *saveFilePB;
    QPushButton *browsePB;
    QGroupBox *groupBox;
    // Captions and values alternate: each caption is followed by the label that shows its value.
    QLabel *label_2, *nameTL, *label, *geometryTL, *label_3, *formatTL, *label_5, *sizeTL;
    QFrame *frame;
    QLabel *previewPixmapLabel;
    QGroupBox *groupBox1;
    QLabel *textLabel2, *textLabel3;
    QSpinBox *heightSB, *widthSB;
    QCheckBox *maintainAspectRatioCB;
    QLabel *alignmentTL;
    QComboBox *alignmentCB;
    QLabel *borderSizeTL;
    QSpinBox *borderSizeSB;
    QPushButton *copyImageToClipboardPB;
    QDialogButtonBox *buttonBox;

    void setupUi(QDialog *dialog);
    // Follows the widget pointers, so it must not be called before setupUi has created them.
    void retranslateUi(QDialog *dialog);
};

} // namespace Ui
