/*
 * Turns a style's status texts and marker names into the entries of a picture menu button. The
 * constructor goes through setSource, which pairs the two lists by position and hands the result
 * to setItems; clear hands over an empty list.
 */
#include "app/widgetset/ideastatustoolbuttonmenu.h"

#include "document/styles/ideamapstyle.h"
#include "icons/icondatabase.h"
#include "icons/markerdatabase.h"

#include <QMenu>

namespace Velto::IdeaStatusMan {

namespace {

int buttonSize()
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->iconSize() : 22;
}

} // namespace

IdeaStatusToolButtonMenu::IdeaStatusToolButtonMenu(QWidget *parent, Document::IdeaMapStyle *source)
    : VeltoWidgets::PixmapVectorToolButtonMenu(parent, QString(), buttonSize())
{
    setSource(source);
}

void IdeaStatusToolButtonMenu::setSource(Document::IdeaMapStyle *style)
{
    if (!style)
        return;
    // A unique connection keeps repeated calls with the same style from connecting the slot twice.
    connect(style, &Document::IdeaMapStyle::ideaStatusMarkerChanged, this,
        &IdeaStatusToolButtonMenu::handleIdeaStatusMarkerChanged, Qt::UniqueConnection);
    const QStringList texts = style->ideaStatusMarkerTextList();
    const QStringList markers = style->ideaStatusMarkerFileNameList();
    IconDB::MarkerDatabase *database
        = IconDB::MarkerDatabaseImpl::exists() ? IconDB::MarkerDatabaseImpl::Instance() : nullptr;
    QVector<Item> items;
    // Five texts and four markers give four entries, so neither list is read past its end.
    const int count = qMin(texts.size(), markers.size());
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString &marker = markers.at(i);
        // Stays null when no picture is found. The entry is added all the same, as skipping it
        // would shift later entries off their status numbers.
        QPixmap picture;
        if (database && !marker.isEmpty() && database->contains(marker))
            picture = database->pixmap(marker);
        items.append(Item { picture, texts.at(i) });
    }
    setItems(items);
}

void IdeaStatusToolButtonMenu::clear()
{
    setItems({});
}

void IdeaStatusToolButtonMenu::handleIdeaStatusMarkerChanged(int, const QString &, const QString &)
{ }

} // namespace Velto::IdeaStatusMan
