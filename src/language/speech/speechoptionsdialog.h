#pragma once

#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace Velto::SpeechLib {
class SpeechEngine;
}

namespace Velto::SpeechOptionsUI {

class SpeechSettingsContainer;

namespace Ui {
// The page's controls under the object names that scripts and tests find them by.
struct SpeechOptionsDialogBase
{
    QGroupBox *speechParametersGB;
    QLabel *voiceTL;
    QComboBox *voiceCB;
    QLabel *rateTL;
    QSlider *rateSlider;
    QGroupBox *tryItGB;
    QLineEdit *tryItLE;
    QPushButton *tryItPB;

    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);
};
} // namespace Ui

// The "Text-to-Speech" page of the options: the narration voice, and a line to try a voice with. The
// rate is stored and carried but not shown, since the service speaks at its own rate.
class SpeechOptionsDialog : public QWidget,
                            public Ui::SpeechOptionsDialogBase,
                            public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    SpeechOptionsDialog(UIUtil::SettingsContainer *container, QObject *document, QWidget *parent);
    ~SpeechOptionsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *container) override;
    void readSettings(Document::DocumentSettings *) override { }
    void loadValues() override;
    void writeSettings(Document::DocumentSettings *) override { }
    void apply() override;
    void resetToDefaults() override { }
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 0; }

    // The page's own engine, used only to try a voice.
    SpeechLib::SpeechEngine *engine() const;

public slots:
    void tryItClicked();

private:
    SpeechSettingsContainer *m_settings = nullptr;
    QPointer<SpeechLib::SpeechEngine> m_engine;
};

// Offers the page with text-to-speech, as page 10 of the program options.
class SpeechOptionsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    SpeechOptionsSubDialogFactory();
    ~SpeechOptionsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 10; }
    bool isOptionsPage() const override { return true; }

    // Makes the factory unless it exists.
    static void create();
};

// Has the settings manager make the factory with the other pages. Once at start-up.
void registerSpeechOptionsPage();

} // namespace Velto::SpeechOptionsUI
