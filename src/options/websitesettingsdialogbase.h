#pragma once

// The form of the "Website Export" page, written by hand in the shape of a designer form: the widgets
// as named members, setupUi() builds them into a widget and retranslateUi() sets their texts.

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace Ui {

class WebsiteSettingsDialogBase
{
public:
    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);

    QTabWidget *tabWidget = nullptr;

    QWidget *generalTab = nullptr;
    QGroupBox *imageParametersGroup = nullptr;
    QLabel *widthLabel = nullptr;
    QSpinBox *imageWidthSpinBox = nullptr;
    QLabel *widthUnitLabel = nullptr;
    QLabel *heightLabel = nullptr;
    QSpinBox *imageHeightSpinBox = nullptr;
    QLabel *heightUnitLabel = nullptr;
    QLabel *qualityLabel = nullptr;
    QSpinBox *imageQualitySpinBox = nullptr;
    QLabel *qualityUnitLabel = nullptr;
    QCheckBox *framesCheckBox = nullptr;
    QCheckBox *openWindowCheckBox = nullptr;

    QWidget *linksTab = nullptr;
    QCheckBox *copyImagesCheckBox = nullptr;
    QCheckBox *copyFilesCheckBox = nullptr;

    QWidget *headerFooterTab = nullptr;
    QCheckBox *includeIdeaTitleCheckBox = nullptr;
    QCheckBox *addLinksCheckBox = nullptr;
    QCheckBox *includeHeaderCheckBox = nullptr;
    QPushButton *editHeaderPushButton = nullptr;
    QCheckBox *includeFooterCheckBox = nullptr;
    QPushButton *editFooterPushButton = nullptr;

    QWidget *extraOptionsTab = nullptr;
    QCheckBox *generateXMLCheckBox = nullptr;
    QCheckBox *generateASCIIFileNamesCB = nullptr;
};

} // namespace Ui
