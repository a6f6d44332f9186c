#pragma once

#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace Velto::TableEditOptionsUI {

class TableEditSettingsContainer;

namespace Ui {
// The page's controls under the object names that scripts and tests find them by.
struct TableEditOptionsDialogBase
{
    QGroupBox *groupBox7_2;
    QLabel *textLabel1_4;
    QSpinBox *initialTableEditWidthSpinBox;
    QLabel *textLabel2_4;
    QSpinBox *initialTableEditHeightSpinBox;
    QGroupBox *toolbarsShownGroupBox;
    QCheckBox *tableEditShowFileToolbar;
    QCheckBox *tableEditShowEditToolbar;
    QCheckBox *tableEditShowLinksToolbar;
    QCheckBox *tableEditShowStyleToolbar;
    QCheckBox *tableEditShowExtraToolbar;
    QCheckBox *tableEditShowFindToolbar;
    QCheckBox *tableEditShowUndoToolbar;
    QCheckBox *tableEditShowFontToolbar;
    QCheckBox *tableEditShowFormatToolbar;
    QCheckBox *tableEditShowVAlignToolbar;
    QGroupBox *buttonSizeGB;
    QRadioButton *smallButtonSizeRB;
    QRadioButton *mediumButtonSizeRB;
    QRadioButton *largeButtonSizeRB;
    QCheckBox *tableEditUseMenuBarCheckBox;
    QGroupBox *toolBarPositionBG;
    QRadioButton *tableEditToolBarsAtTopRB;
    QRadioButton *tableEditToolBarsAtBottomRB;

    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);
};
} // namespace Ui

// The "Table Editor" page of the options dialog. The widgets are the page's state; hidden and disabled
// ones are loaded and applied like the others, so their values go back as they came.
class TableEditOptionsDialog : public QWidget,
                               public Ui::TableEditOptionsDialogBase,
                               public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    TableEditOptionsDialog(UIUtil::SettingsContainer *container, QObject *document, QWidget *parent);
    ~TableEditOptionsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *container) override;
    void readSettings(Document::DocumentSettings *) override { }
    void loadValues() override;
    void writeSettings(Document::DocumentSettings *) override { }
    void apply() override;
    // Resets the store; the controls show the defaults once the dialog loads the page again.
    void resetToDefaults() override;
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 0; }

private:
    TableEditSettingsContainer *m_options = nullptr;
};

// The page's factory: page 19 of the options dialog, always offered.
class TableEditOptionsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    TableEditOptionsSubDialogFactory();
    ~TableEditOptionsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override { return true; }
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 19; }
    bool isOptionsPage() const override { return true; }

    // Makes the factory unless it exists.
    static void create();
};

// Has the settings manager make the factory with the other pages. Once at start-up.
void registerTableEditOptionsPage();

} // namespace Velto::TableEditOptionsUI
