/*
 * Supplies one page of a settings dialog: its title, its icon, whether it is on offer and the
 * widget that edits the document. Feature 144 decides whether the page is offered and is asked
 * again on each isEnabled call. createFactory keeps at most one registered instance, held by a
 * file-level pointer that the instance itself clears when destroyed.
 */
#include "textview/settings/tviewsettingssubdialogfactory.h"

#include "foundation/features/featuremanager.h"
#include "icons/pixmapdatabase.h"
#include "textview/settings/tviewsettingsdialog.h"

#include <QCoreApplication>

namespace Velto::TViewSettingsUI {

namespace {

constexpr int editTextViewFeature = 144;

// Cleared by the factory's destructor, so that a later registration makes a new one.
TViewSettingsSubDialogFactory *textViewFactory = nullptr;

} // namespace

TViewSettingsSubDialogFactory::TViewSettingsSubDialogFactory() = default;

TViewSettingsSubDialogFactory::~TViewSettingsSubDialogFactory()
{
    // A factory made without createFactory must not clear the pointer to the registered one when
    // it goes.
    if (textViewFactory == this)
        textViewFactory = nullptr;
}

QString TViewSettingsSubDialogFactory::title() const
{
    return QCoreApplication::translate("Velto::TViewSettingsUI::TViewSettingsSubDialogFactory", "Text View");
}

QPixmap TViewSettingsSubDialogFactory::pixmap() const
{
    return IconDB::PixmapDatabaseImpl::Instance()->pixmap(QStringLiteral("TextView"));
}

bool TViewSettingsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(editTextViewFeature);
}

VeltoUtil::SettingsSubDialog *TViewSettingsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *, QObject *document, QWidget *parent)
{
    // The dialog works on the document directly, in line with createSettingsContainer, which
    // returns null.
    return new TViewSettingsDialog(document, parent);
}

UIUtil::SettingsContainer *TViewSettingsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *, Util::VariableDefTable *)
{
    return nullptr;
}

void createFactory()
{
    if (!textViewFactory)
        textViewFactory = new TViewSettingsSubDialogFactory;
}

} // namespace Velto::TViewSettingsUI
