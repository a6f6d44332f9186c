#pragma once

#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace Velto::TextEditOptionsUI {

class TextEditSettingsContainer;

namespace Ui {
// The page's controls under the object names that scripts and tests find them by.
struct TextEditOptionsDialogBase
{
    QGroupBox *groupBox7_2;
    QLabel *textLabel1_4;
    QSpinBox *initialTextEditWidthSpinBox;
    QLabel *textLabel2_4;
    QSpinBox *initialTextEditHeightSpinBox;
    QGroupBox *toolbarsShownGroupBox;
    QCheckBox *textEditShowFileToolbar;
    QCheckBox *textEditShowVAlignToolbar;
    QCheckBox *textEditShowEditToolbar;
    QCheckBox *textEditShowLinksToolbar;
    QCheckBox *textEditShowStyleToolbar;
    QCheckBox *textEditShowExtraToolbar;
    QCheckBox *textEditShowFindToolbar;
    QCheckBox *textEditShowUndoToolbar;
    QCheckBox *textEditShowFontToolbar;
    QCheckBox *textEditShowFormatToolbar;
    QGroupBox *buttonSizeGB;
    QRadioButton *smallButtonSizeRB;
    QRadioButton *mediumButtonSizeRB;
    QRadioButton *largeButtonSizeRB;
    QCheckBox *textEditUseMenuBarCheckBox;
    QGroupBox *toolBarPositionBG;
    QRadioButton *textEditToolBarsAtTopRB;
    QRadioButton *textEditToolBarsAtBottomRB;
    QGroupBox *groupBox;
    QCheckBox *textEditAutoBulletListCB;

    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);
};
} // namespace Ui

// The "Text Editor" page of the options dialog. The widgets are the page's state; hidden and disabled
// ones are loaded and applied like the others, so their values go back as they came.
class TextEditOptionsDialog : public QWidget,
                              public Ui::TextEditOptionsDialogBase,
                              public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    TextEditOptionsDialog(UIUtil::SettingsContainer *container, QObject *document, QWidget *parent);
    ~TextEditOptionsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *container) override;
    void readSettings(Document::DocumentSettings *) override { }
    void loadValues() override;
    void writeSettings(Document::DocumentSettings *) override { }
    void apply() override;
    void resetToDefaults() override;
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 0; }

private:
    TextEditSettingsContainer *m_options = nullptr;
};

// The page's factory: page 18 of the options dialog, always offered.
class TextEditOptionsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    TextEditOptionsSubDialogFactory();
    ~TextEditOptionsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override { return true; }
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 18; }
    bool isOptionsPage() const override { return true; }

    // Makes the factory unless it exists.
    static void create();
};

// Has the settings manager make the factory with the other pages. Once at start-up.
void registerTextEditOptionsPage();

} // namespace Velto::TextEditOptionsUI
