#pragma once

#include "docman/print/printdialogs.h"
#include "ui_pagesetupdialogbase.h"

#include <QDialog>
#include <QPointer>

class QAbstractButton;

namespace Velto::UIUtil {
class PrintSettings;
}

namespace Velto::PrintMan {

// Edits the page set-up of the document behind the focused print view: paper, orientation, the four
// margins and their unit. The form is a working copy; the settings are written only by Apply or OK,
// so a unit switch or an abandoned edit never touches the document. One non-modal instance serves the
// process; the printing engine re-parents and rebinds it and re-renders an open preview on changed().
class PageSetupDialog : public QDialog, public PageSetupDialogIF, public Ui::PageSetupDialogBase
{
    Q_OBJECT

public:
    explicit PageSetupDialog(QWidget *parent = nullptr);
    ~PageSetupDialog() override;

    QWidget *dialogWidget() override { return this; }
    // Binds the dialog to the settings and fills the form from them; null keeps the form as it is.
    void setPrintSettings(UIUtil::PrintSettings *settings) override;
    UIUtil::PrintSettings *printSettings() const;
    // Binds the view's settings; a null view changes nothing.
    void setPrintView(PrintView *view) override;

    // The unit the margin fields are expressed in: 0 inches, 1 centimetres, -1 none.
    int currentUnit() const { return m_currentUnit; }

    // Writes the form into the bound settings and emits changed(); nothing without settings.
    void apply();

signals:
    void changed();
    void showHelpPage(const QString &page);

private slots:
    void buttonClicked(QAbstractButton *button);
    void unitMeasureChanged(int index);

private:
    QList<QDoubleSpinBox *> marginFields() const;
    void showUnitText();

    QPointer<UIUtil::PrintSettings> m_settings;
    int m_currentUnit = -1;
};

} // namespace Velto::PrintMan
