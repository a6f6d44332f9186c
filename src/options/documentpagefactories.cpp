/*
 * Offers two pages for a document's settings, Image Refs and Website Export, through one factory
 * each. registerDocumentPages hands createDocumentPageFactories to the settings manager, and the
 * factories are made when that function is called. Two file-wide pointers remember the living
 * factories, which keeps a repeated call from making doubles. A factory supplies the title, icon
 * and feature check, and builds its page from the document.
 */
#include "options/documentpagefactories.h"

#include "app/settings/settingsuimanager.h"
#include "foundation/features/featuremanager.h"
#include "icons/pixmapdatabase.h"
#include "options/imagestylesettingsdialog.h"
#include "options/websitesettingsdialog.h"

#include <QCoreApplication>

namespace Velto {

namespace {

constexpr int addImagesFeature = 115;
constexpr int websiteSettingsFeature = 38;

// Cleared by the factories' destructors, so that a later registration makes new ones.
ImageStyleSettingsUI::ImageStyleSettingsSubDialogFactory *imageStyleFactory = nullptr;
WebsiteSettingsUI::WebsiteSettingsSubDialogFactory *websiteFactory = nullptr;

// Gives a null pixmap when there is no pixmap database, so a page can still be listed without its
// icon.
QPixmap documentPagePixmap(const char *name)
{
    IconDB::PixmapDatabase *pixmaps = IconDB::PixmapDatabaseImpl::Instance();
    return pixmaps ? pixmaps->pixmap(QLatin1String(name)) : QPixmap();
}

} // namespace

namespace ImageStyleSettingsUI {

ImageStyleSettingsSubDialogFactory::ImageStyleSettingsSubDialogFactory() = default;

ImageStyleSettingsSubDialogFactory::~ImageStyleSettingsSubDialogFactory()
{
    // Compares before clearing, so that destroying some other instance does not make the file
    // forget the factory it remembers.
    if (imageStyleFactory == this)
        imageStyleFactory = nullptr;
}

QString ImageStyleSettingsSubDialogFactory::title() const
{
    return QCoreApplication::translate(
        "Velto::ImageStyleSettingsUI::ImageStyleSettingsSubDialogFactory", "Image Refs");
}

QPixmap ImageStyleSettingsSubDialogFactory::pixmap() const
{
    return documentPagePixmap("imageref");
}

bool ImageStyleSettingsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(addImagesFeature);
}

VeltoUtil::SettingsSubDialog *ImageStyleSettingsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *, QObject *document, QWidget *parent)
{
    return new ImageStyleSettingsDialog(document, parent);
}

// Null because the page works on the document: createPage ignores its container argument and
// passes on only the document and the parent.
UIUtil::SettingsContainer *ImageStyleSettingsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *, Util::VariableDefTable *)
{
    return nullptr;
}

} // namespace ImageStyleSettingsUI

namespace WebsiteSettingsUI {

WebsiteSettingsSubDialogFactory::WebsiteSettingsSubDialogFactory() = default;

WebsiteSettingsSubDialogFactory::~WebsiteSettingsSubDialogFactory()
{
    if (websiteFactory == this)
        websiteFactory = nullptr;
}

QString WebsiteSettingsSubDialogFactory::title() const
{
    return QCoreApplication::translate(
        "Velto::WebsiteSettingsUI::WebsiteSettingsSubDialogFactory", "Website Export");
}

QPixmap WebsiteSettingsSubDialogFactory::pixmap() const
{
    return documentPagePixmap("UploadToWeb");
}

bool WebsiteSettingsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(websiteSettingsFeature);
}

VeltoUtil::SettingsSubDialog *WebsiteSettingsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *, QObject *document, QWidget *parent)
{
    auto *page = new WebsiteSettingsDialog(document, parent);
    page->setObjectName(QString());
    return page;
}

// As with the image page, there is no container to make, since createPage builds the page from the
// document.
UIUtil::SettingsContainer *WebsiteSettingsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *, Util::VariableDefTable *)
{
    return nullptr;
}

} // namespace WebsiteSettingsUI

namespace OptionsUI {

void createDocumentPageFactories()
{
    // The singleton registry deletes them at shut-down.
    if (!imageStyleFactory)
        imageStyleFactory = new ImageStyleSettingsUI::ImageStyleSettingsSubDialogFactory;
    // Each pointer is tested by itself, so if just one factory has been destroyed, a further call
    // replaces that one and keeps the other.
    if (!websiteFactory)
        websiteFactory = new WebsiteSettingsUI::WebsiteSettingsSubDialogFactory;
}

void registerDocumentPages()
{
    SettingsUI::SettingsUIManager::addPageFactoryCreator(createDocumentPageFactories);
}

} // namespace OptionsUI

} // namespace Velto
