/*
 * Moves a document's page set-up between its PrintSettings and the form. setPrintSettings binds
 * the settings and fills every field from them; from then on the edits live in the widgets until
 * apply writes them back and emits changed. m_currentUnit records the unit the margin numbers are
 * expressed in, so it has to change together with those numbers. A new unit is converted in the
 * form alone and reaches the settings with the next apply.
 */
#include "docman/print/pagesetupdialog.h"

#include "app/print/printview.h"
#include "foundation/features/featuremanager.h"
#include "foundation/gui/printsettings.h"

#include <QAbstractButton>
#include <QPagedPaintDevice>

namespace Velto::PrintMan {

namespace {

// The feature that offers the help viewer.
constexpr int pageSetupHelpViewerFeature = 164;
constexpr double pageSetupCmPerInch = 2.54;

} // namespace

PageSetupDialog::PageSetupDialog(QWidget *parent)
    : QDialog(parent)
{
    // Creates the widgets, so it has to run before anything below touches buttonBox or
    // leftMarginUnitCB.
    setupUi(this);
    setModal(false);
    if (!FeatureMan::FeatureManager::isFeatureEnabled(pageSetupHelpViewerFeature)) {
        // removeButton only takes the button out of the box and leaves ownership to the caller,
        // hence the explicit delete.
        if (QPushButton *help = buttonBox->button(QDialogButtonBox::Help)) {
            buttonBox->removeButton(help);
            delete help;
        }
    }
    // The combo box is watched through activated, which Qt emits for a user's choice only. Filling
    // the form with setCurrentIndex therefore does not run the unit conversion on freshly loaded
    // margins.
    connect(buttonBox, &QDialogButtonBox::clicked, this, &PageSetupDialog::buttonClicked);
    connect(leftMarginUnitCB, QOverload<int>::of(&QComboBox::activated), this,
        &PageSetupDialog::unitMeasureChanged);
}

PageSetupDialog::~PageSetupDialog() = default;

UIUtil::PrintSettings *PageSetupDialog::printSettings() const
{
    return m_settings;
}

void PageSetupDialog::setPrintSettings(UIUtil::PrintSettings *settings)
{
    // Stored before the null test, so a null argument also unbinds: the form keeps its values, but
    // apply then has nothing to write to.
    m_settings = settings;
    if (!settings)
        return;

    // The list is rebuilt on each call, because the dialog is bound again and again during its
    // life and would otherwise collect duplicate names.
    paperSizeComboBox->clear();
    // Legal stays in the table only so that files naming it keep it; it is not offered here.
    const QString legal = UIUtil::PrintSettings::paperSizeToKey(QPagedPaintDevice::Legal);
    for (const QString &name : UIUtil::PrintSettings::paperSizeNames()) {
        if (name != legal)
            paperSizeComboBox->addItem(name);
    }
    // A paper without a name here (custom, Legal) leaves no item current.
    paperSizeComboBox->setCurrentIndex(
        paperSizeComboBox->findText(UIUtil::PrintSettings::paperSizeToKey(settings->paperSize())));

    if (settings->pageOrientation() == Global::Enums::Portrait)
        portraitButton->setChecked(true);
    else
        landscapeButton->setChecked(true);

    // The unit value doubles as the index into the combo box, so the order of the two entries must
    // match the enum: 0 is inches, 1 is centimetres. Another stored unit becomes -1, which leaves
    // no entry current and the unit labels empty.
    const int unit = settings->printUnitMeasure();
    m_currentUnit = unit == Global::Enums::UnitInch || unit == Global::Enums::UnitCm ? unit : -1;
    leftMarginUnitCB->clear();
    leftMarginUnitCB->addItems({ tr("inches"), tr("cms") });
    leftMarginUnitCB->setCurrentIndex(m_currentUnit);
    showUnitText();

    // Loaded after m_currentUnit is settled, as the numbers are in that unit. A spin box rounds to
    // its decimals and clamps to its range, so apply may store a slightly different number than
    // was read here.
    leftMarginFSB->setValue(settings->marginLeft());
    rightMarginFSB->setValue(settings->marginRight());
    topMarginFSB->setValue(settings->marginTop());
    bottomMarginFSB->setValue(settings->marginBottom());
}

void PageSetupDialog::setPrintView(PrintView *view)
{
    if (view)
        setPrintSettings(view->printSettings());
}

// Only the left margin has a unit selector; the labels of the other three repeat its text.
void PageSetupDialog::showUnitText()
{
    const QString text = leftMarginUnitCB->currentText();
    rightMarginUnitTL->setText(text);
    topMarginUnitTL->setText(text);
    bottomMarginUnitTL->setText(text);
}

QList<QDoubleSpinBox *> PageSetupDialog::marginFields() const
{
    return { leftMarginFSB, rightMarginFSB, topMarginFSB, bottomMarginFSB };
}

void PageSetupDialog::unitMeasureChanged(int index)
{
    showUnitText();
    // activated also fires when the current entry is picked again, and then there is nothing to
    // convert.
    if (index == m_currentUnit)
        return;
    double factor = 1.0;
    if (m_currentUnit == Global::Enums::UnitInch && index == Global::Enums::UnitCm)
        factor = pageSetupCmPerInch;
    else if (m_currentUnit == Global::Enums::UnitCm && index == Global::Enums::UnitInch)
        factor = 1.0 / pageSetupCmPerInch;
    // Changed only after the factor has been chosen, since the choice depends on the old unit.
    m_currentUnit = index;
    // From the shown (rounded) values, as the user sees them.
    for (QDoubleSpinBox *field : marginFields())
        field->setValue(field->value() * factor);
}

void PageSetupDialog::apply()
{
    // m_settings is a QPointer, so this is also null when the settings object has been destroyed
    // since it was bound.
    UIUtil::PrintSettings *settings = m_settings;
    if (!settings)
        return;
    // No paper current (custom or unknown paper shown): the stored paper stays. Storing the id of
    // unknown names instead would leave every later print without a page size.
    const int paper = UIUtil::PrintSettings::paperSizeFromKey(paperSizeComboBox->currentText());
    if (paper != UIUtil::PrintSettings::unknownPaperSize)
        settings->setPaperSize(QPagedPaintDevice::PageSize(paper));
    settings->setPageOrientation(
        portraitButton->isChecked() ? Global::Enums::Portrait : Global::Enums::Landscape);
    settings->setMarginLeft(leftMarginFSB->value());
    settings->setMarginRight(rightMarginFSB->value());
    settings->setMarginTop(topMarginFSB->value());
    settings->setMarginBottom(bottomMarginFSB->value());
    // With -1 the settings keep their stored unit.
    if (m_currentUnit == Global::Enums::UnitInch || m_currentUnit == Global::Enums::UnitCm)
        settings->setPrintUnitMeasure(Global::Enums::UnitMeasure(m_currentUnit));
    // Emitted after the last setter, so a preview that renders again on this signal reads the
    // complete new set-up.
    emit changed();
}

// OK and Cancel hide the dialog instead of destroying it, as the same instance is used again.
// Hiding also ends the event loop if the dialog is being run modally. After Cancel the abandoned
// edits stay in the widgets until the next setPrintSettings overwrites them.
void PageSetupDialog::buttonClicked(QAbstractButton *button)
{
    switch (buttonBox->standardButton(button)) {
    case QDialogButtonBox::Ok:
        apply();
        hide();
        break;
    case QDialogButtonBox::Apply:
        apply();
        break;
    case QDialogButtonBox::Cancel:
        hide();
        break;
    case QDialogButtonBox::Help:
        // The page name goes through tr, so a translation can point to a page of its own.
        emit showHelpPage(tr("page_setup.html"));
        break;
    default:
        break;
    }
}

} // namespace Velto::PrintMan
