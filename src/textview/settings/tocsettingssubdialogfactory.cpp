/*
 * Keeps one factory for the table-of-contents settings page and lets it build pages on request.
 * createFactory() makes the object and holds it in tocFactory; the object then answers for its
 * title, icon and availability and creates a new TOCSettingsDialog per createPage() call.
 */
#include "textview/settings/tocsettingssubdialogfactory.h"

#include "foundation/features/featuremanager.h"
#include "icons/pixmapdatabase.h"
#include "textview/settings/tocsettingsdialog.h"

#include <QCoreApplication>

namespace Velto::TOCSettingsUI {

namespace {

constexpr int addBibliographyFeature = 152;

// Cleared by the factory's destructor, so that a later registration makes a new one.
TOCSettingsSubDialogFactory *tocFactory = nullptr;

} // namespace

TOCSettingsSubDialogFactory::TOCSettingsSubDialogFactory() = default;

// Clears the pointer just when it names this object, so destroying another instance does not lose
// the kept one.
TOCSettingsSubDialogFactory::~TOCSettingsSubDialogFactory()
{
    if (tocFactory == this)
        tocFactory = nullptr;
}

QString TOCSettingsSubDialogFactory::title() const
{
    return QCoreApplication::translate(
        "Velto::TOCSettingsUI::TOCSettingsSubDialogFactory", "Table of Contents");
}

QPixmap TOCSettingsSubDialogFactory::pixmap() const
{
    return IconDB::PixmapDatabaseImpl::Instance()->pixmap(QStringLiteral("toc"));
}

bool TOCSettingsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(addBibliographyFeature);
}

// The page needs no settings container; `parent` owns the returned widget when it is not null.
VeltoUtil::SettingsSubDialog *TOCSettingsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *, QObject *document, QWidget *parent)
{
    return new TOCSettingsDialog(document, parent);
}

UIUtil::SettingsContainer *TOCSettingsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *, Util::VariableDefTable *)
{
    return nullptr;
}

void createFactory()
{
    if (!tocFactory)
        tocFactory = new TOCSettingsSubDialogFactory;
}

} // namespace Velto::TOCSettingsUI
