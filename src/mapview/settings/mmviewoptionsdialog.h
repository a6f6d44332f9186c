#pragma once

#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"

#include "ui_mmviewoptionsdialogbase.h"

#include <QHash>
#include <QWidget>

namespace Velto::MMViewOptionsUI {

class MMViewOptionsContainer;

// The "Ideamap View" page of the options dialog: the permitted zoom range, the idea icon behind a title
// being edited, the size limit of dropped pictures and the hover time that links two ideas. It reads
// the application environment's options when made or reset and writes in apply() only the values
// whose control the user changed, so a stored value the controls cannot show is kept.
class MMViewOptionsDialog : public QWidget,
                            public Ui::MMViewOptionsDialogBase,
                            public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    MMViewOptionsDialog(UIUtil::SettingsContainer *container, QObject *document, QWidget *parent,
        const char *name = nullptr, Qt::WindowFlags flags = {});
    ~MMViewOptionsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *container) override;
    void readSettings(Document::DocumentSettings *) override { }
    // Loads the stored options and shows them.
    void loadValues() override;
    void writeSettings(Document::DocumentSettings *) override { }
    void apply() override;
    // Every option but the hover time goes back to its default; the page shows the result.
    void resetToDefaults() override;
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 0; }

    MMViewOptionsContainer *heldContainer() const { return m_container; }

private slots:
    void restrictIconSizeClicked();
    void ideaIconInBackgroundClicked();
    void linkByHoverTimeCBClicked();
    void linkByHoverTimeSliderValueChanged(int value);
    void minZoomChanged(double percent);
    void maxZoomChanged(double percent);

private:
    void showValues();
    bool touched(const QObject *control, double value) const;

    MMViewOptionsContainer *m_container = nullptr;
    // What showValues() put into each control.
    QHash<const QObject *, double> m_shown;
};

// Offers the page to the options dialog while the idea map can be edited.
class MMViewOptionsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    MMViewOptionsSubDialogFactory();
    ~MMViewOptionsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 2; }
    bool isOptionsPage() const override { return true; }

    // Makes the factory unless it exists.
    static void create();
};

// Has the settings manager make the page's factory with the other pages. Once at start-up.
void registerMMViewOptionsPage();

} // namespace Velto::MMViewOptionsUI
