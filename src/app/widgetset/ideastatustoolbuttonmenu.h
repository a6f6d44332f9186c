#pragma once

#include "app/widgetset/coloractions.h"
#include "app/widgetset/toolbuttonmenus.h"

namespace Velto::Document {
class IdeaMapStyle;
}

namespace Velto::IdeaStatusMan {

// A drop-down button of a document's status markers: entry i stands for status i, which is what
// `clicked(int)` reports and what the face is set from.
class IdeaStatusToolButtonMenu : public VeltoWidgets::PixmapVectorToolButtonMenu
{
    Q_OBJECT

public:
    IdeaStatusToolButtonMenu(QWidget *parent, Document::IdeaMapStyle *source);

    // Rebuilds the entries from the style's status texts and marker names; as many entries as both
    // lists have. A marker without a picture keeps its place and text. Null does nothing.
    void setSource(Document::IdeaMapStyle *style);
    void clear();

public slots:
    // Marker edits show on the next rebuild.
    void handleIdeaStatusMarkerChanged(int index, const QString &text, const QString &fileName);
};

} // namespace Velto::IdeaStatusMan
