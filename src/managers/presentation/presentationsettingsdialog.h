#pragma once

#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace Velto::Document {
class PresentationStyle;
}

namespace Velto::PresentationSettingsUI {

// The "Presenter" page of a document's settings: how the window, the map and the control panel
// behave in a presentation. The page edits a copy of the document's presentation style; the document
// changes only when the dialog applies the page. Values the page does not show (loop, the click
// action, the 3D boxes where 3D is not offered) go back as they came.
class PresentationSettingsDialog : public QWidget, public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    PresentationSettingsDialog(QObject *document, QWidget *parent = nullptr);
    ~PresentationSettingsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *) override { }
    void readSettings(Document::DocumentSettings *settings) override;
    void loadValues() override;
    void writeSettings(Document::DocumentSettings *settings) override;
    void apply() override;
    void resetToDefaults() override;
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 8; }
    bool setCurrentSubPage(int) override { return false; }

    const Document::PresentationStyle *workingStyle() const { return m_style; }

    QTabWidget *tabs;
    QCheckBox *useFullScreenCB;
    QCheckBox *fitMapIntoWindowCB;
    QRadioButton *splitMapTextRB;
    QRadioButton *splitTextMapRB;
    QRadioButton *splitMapOverTextRB;
    QRadioButton *splitTextOverMapRB;
    QCheckBox *use3DTiltCB;
    QCheckBox *useRotationCB;
    QCheckBox *animateRotationCB;
    QLabel *animationTimeTextLabel;
    QSpinBox *animationTimeSpinBox;
    QCheckBox *highlightCurrentIdeaCB;
    QGroupBox *highlightCurrentIdeaGroupBox;
    QLabel *highlightCurrentIdeaColorPixmapLabel;
    QSpinBox *highlightCurrentIdeaLineWidthSpinBox;
    QCheckBox *grabMouseControlCB;
    QGroupBox *controlPanelGB;
    QRadioButton *controlPanelRB[4];
    QRadioButton *iconSizeRB[5];
    QCheckBox *automaticModeCB;
    QGroupBox *automaticParametersGroupBox;
    QSpinBox *waitOnIdeaSpinBox;
    QCheckBox *loopCB;

public slots:
    void automaticClicked();
    void mouseControlClicked();
    void highlightCurrentIdeaClicked();
    void rotationClicked();
    void chooseHighlightCurrentIdeaColorClicked();

private:
    Document::PresentationStyle *documentStyle() const;
    void showValues();
    void collectValues();
    void showColor();

    Document::PresentationStyle *m_style;
};

// Offers the "Presenter" page in variants with the presenter.
class PresentationSettingsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    PresentationSettingsSubDialogFactory();
    ~PresentationSettingsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 5; }
    bool isOptionsPage() const override { return false; }
};

// Makes the page's factory once per process; the settings manager runs it when it connects.
void registerSettingsPage();

} // namespace Velto::PresentationSettingsUI
