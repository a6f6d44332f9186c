#pragma once

#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"

#include <QColor>
#include <QList>
#include <QSize>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Velto::ScribbleOptionsUI {

class ScribbleSettingsContainer;

namespace Ui {
// The page's controls under the object names that scripts and tests find them by.
struct ScribbleOptionsDialogBase
{
    QGroupBox *groupBox24;
    QLabel *textLabel1;
    QComboBox *colorComboBox;
    QPushButton *colorPalettePushButton;
    QLabel *textLabel2;
    QSpinBox *penWidthSpinBox;
    QLabel *textLabel4;
    QLabel *textLabel2_2;
    QSpinBox *eraserWidthSpinBox;
    QLabel *textLabel4_2;
    QGroupBox *groupBox25;
    QLabel *textLabel3;
    QLabel *backgroundColorPixmapLabel;
    QPushButton *chooseBackgroundColorPushButton;
    QCheckBox *transparentBackgroundCheckBox;
    QGroupBox *initialSizeGroupBox;
    QLabel *textLabel1_4;
    QSpinBox *initialCanvasWidthSpinBox;
    QLabel *textLabel2_4;
    QSpinBox *initialCanvasHeightSpinBox;
    QGroupBox *maximumSizeGroupBox;
    QLabel *textLabel1_4_2;
    QSpinBox *maximumCanvasWidthSpinBox;
    QLabel *textLabel2_4_2;
    QSpinBox *maximumCanvasHeightSpinBox;
    QGroupBox *groupBox5;
    QLineEdit *folderNameLE;
    QPushButton *browseFolderPB;

    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);
};
} // namespace Ui

// The "Painter" page of the options dialog: pen and eraser widths, the pen palette and the entry the
// pencil starts with, the background colour and the icons folder. The stored canvas sizes and
// transparency flag are carried through hidden controls and written only when they change.
class ScribbleOptionsDialog : public QWidget,
                              public Ui::ScribbleOptionsDialogBase,
                              public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    ScribbleOptionsDialog(UIUtil::SettingsContainer *container, QObject *document, QWidget *parent,
        const char *name = nullptr, Qt::WindowFlags flags = {});
    ~ScribbleOptionsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *container) override;
    void readSettings(Document::DocumentSettings *) override { }
    void loadValues() override;
    void writeSettings(Document::DocumentSettings *) override { }
    void apply() override;
    // Keeps the folder; the controls are refilled by the next loadValues().
    void resetToDefaults() override;
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 0; }

    QList<QColor> palette() const { return m_palette; }
    int colorIndex() const { return m_colorIndex; }
    QColor backgroundColor() const { return m_background; }

public slots:
    void editColorPaletteClicked();
    void chooseBackgroundColorClicked();
    // The entry the user chose in the list.
    void colorActivated(int index);
    void browseFolderNameClicked();

private:
    struct Shown
    {
        int penWidth = 0;
        int eraserWidth = 0;
        QSize initialSize;
        QSize maximumSize;
        bool transparent = false;
        QString folder;
    };

    void fillColorComboBox();
    void showBackgroundColor();

    ScribbleSettingsContainer *m_settings = nullptr;
    QList<QColor> m_palette;
    int m_colorIndex = 1;
    int m_storedColorIndex = 1;
    QColor m_background;
    Shown m_shown;
};

// The page's factory: offered with feature 63, as page 11 of the options dialog.
class ScribbleOptionsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    ScribbleOptionsSubDialogFactory();
    ~ScribbleOptionsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 11; }
    bool isOptionsPage() const override { return true; }

    // Makes the factory unless it exists.
    static void create();
};

// The settings, their container in the application environment and the page's factory. Once at
// start-up.
void registerScribbleOptions();

} // namespace Velto::ScribbleOptionsUI
