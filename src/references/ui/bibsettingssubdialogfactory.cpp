/*
 * Describes the bibliography page to the settings dialog and creates it on request. One factory is
 * held in a file-level pointer, which registerSettingsPage() fills and the destructor clears.
 */
#include "references/ui/bibsettingssubdialogfactory.h"

#include "foundation/features/featuremanager.h"
#include "icons/pixmapdatabase.h"
#include "references/ui/bibsettingsdialog.h"

#include <QCoreApplication>

namespace Velto::BibSettingsUI {

namespace {

constexpr int addBibliographyFeature = 152;

// Cleared by the factory's destructor, so that a later registration makes a new one.
BibSettingsSubDialogFactory *bibFactory = nullptr;

} // namespace

BibSettingsSubDialogFactory::BibSettingsSubDialogFactory() = default;

BibSettingsSubDialogFactory::~BibSettingsSubDialogFactory()
{
    // Another instance may be destroyed without forgetting the registered one.
    if (bibFactory == this)
        bibFactory = nullptr;
}

QString BibSettingsSubDialogFactory::title() const
{
    return QCoreApplication::translate("Velto::BibSettingsUI::BibSettingsSubDialogFactory", "Bibliography");
}

QPixmap BibSettingsSubDialogFactory::pixmap() const
{
    return IconDB::PixmapDatabaseImpl::Instance()->pixmap(QStringLiteral("bibref"));
}

bool BibSettingsSubDialogFactory::isEnabled() const
{
    // Asked afresh on each call, so no earlier answer is kept here.
    return FeatureMan::FeatureManager::isFeatureEnabled(addBibliographyFeature);
}

VeltoUtil::SettingsSubDialog *BibSettingsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *, QObject *document, QWidget *parent)
{
    return new BibSettingsDialog(document, parent);
}

UIUtil::SettingsContainer *BibSettingsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *, Util::VariableDefTable *)
{
    // Null fits createPage(), which ignores its container argument and works from the document
    // alone.
    return nullptr;
}

void registerSettingsPage()
{
    // Repeated calls keep the existing factory, so the page is not registered twice.
    if (!bibFactory)
        bibFactory = new BibSettingsSubDialogFactory;
}

} // namespace Velto::BibSettingsUI
