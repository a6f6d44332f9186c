/*
 * Offers the page for table references to the settings dialog through a factory.
 * registerSettingsPage() creates the factory when none is registered; the factory then answers for
 * title, icon and enabled state and builds a new page on each createPage() call.
 */
#include "tables/editor/tablestylesettingssubdialogfactory.h"

#include "foundation/features/featuremanager.h"
#include "icons/pixmapdatabase.h"
#include "tables/editor/tablestylesettingsdialog.h"

#include <QCoreApplication>

namespace Velto::TableStyleSettingsUI {

namespace {

constexpr int addTablesFeature = 114;

// Cleared by the factory's destructor, so that a later registration makes a new one.
TableStyleSettingsSubDialogFactory *tableStyleFactory = nullptr;

} // namespace

TableStyleSettingsSubDialogFactory::TableStyleSettingsSubDialogFactory() = default;

TableStyleSettingsSubDialogFactory::~TableStyleSettingsSubDialogFactory()
{
    // An instance other than the registered one must not clear the pointer when it is destroyed.
    if (tableStyleFactory == this)
        tableStyleFactory = nullptr;
}

QString TableStyleSettingsSubDialogFactory::title() const
{
    return QCoreApplication::translate(
        "Velto::TableStyleSettingsUI::TableStyleSettingsSubDialogFactory", "Table Refs");
}

QPixmap TableStyleSettingsSubDialogFactory::pixmap() const
{
    return IconDB::PixmapDatabaseImpl::Instance()->pixmap(QStringLiteral("tableref"));
}

bool TableStyleSettingsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(addTablesFeature);
}

// The container is ignored, since the page works on its own copy of the document's table style;
// document may be null.
VeltoUtil::SettingsSubDialog *TableStyleSettingsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *, QObject *document, QWidget *parent)
{
    return new TableStyleSettingsDialog(document, parent);
}

UIUtil::SettingsContainer *TableStyleSettingsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *, Util::VariableDefTable *)
{
    return nullptr;
}

void registerSettingsPage()
{
    // A second call while the registered factory lives changes nothing.
    if (!tableStyleFactory)
        tableStyleFactory = new TableStyleSettingsSubDialogFactory;
}

} // namespace Velto::TableStyleSettingsUI
