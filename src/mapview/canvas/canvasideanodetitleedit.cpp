// The idea item's side of in-place title editing.

#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasideatitleedit.h"
#include "mapview/canvas/canvasideatitletextedit.h"
#include "mapview/view/mmviewoptionscontainer.h"

namespace Velto::MMView {

CanvasTitleEdit *CanvasIdeaNode::titleEdit() const
{
    return m_extras ? m_extras->titleEdit.data() : nullptr;
}

void CanvasIdeaNode::createTitleEdit()
{
    if (titleEdit() || !idea())
        return;
    // Without the options the editor shows its plain background.
    const MMViewOptionsUI::MMViewOptionsContainer *options = MMViewOptionsUI::mmViewOptions();
    extras().titleEdit = new CanvasIdeaTitleEdit(
        this, options && options->ideaIconInBackground(), options ? options->ideaIconBrightness() : 0.0);
}

QFont CanvasIdeaNode::titleEditFont() const
{
    // The view already scales the editor with the map: a font grown by the zoom as well would show
    // the title at the square of the zoom.
    return CanvasItem::font();
}

void CanvasIdeaNode::updateTitleEdit()
{
    CanvasItem::updateTitleEdit();
    CanvasIdeaTitleEdit *edit = m_extras ? m_extras->titleEdit.data() : nullptr;
    if (!edit)
        return;
    edit->setTextFont(titleEditFont());
    Document::IdeaNode *n = idea();
    Document::DocumentSettings *settings = n ? n->documentSettings() : nullptr;
    if (Document::TextViewStyle *style = settings ? settings->textViewStyle() : nullptr) {
        edit->setColors(style->textViewBackgroundColor(), style->textViewSelectionBackgroundColor(),
            style->textViewSelectionTextColor());
        // On the text view's background the idea's own text colour may not show at all.
        edit->setTextColor(style->textViewTextColor());
    } else {
        edit->setBackgroundColor(fillColor());
        edit->setTextColor(textColor());
    }
    // The editor is a widget kept in a picture of its own size: an idea laid out far larger than any
    // screen (an endless word in a large font) is edited over its middle, at the largest size typing
    // grows an editor to.
    const QSizeF largest(CanvasIdeaTitleTextEdit::LargestSide, CanvasIdeaTitleTextEdit::LargestSide);
    const QSizeF size = itemRect().size().boundedTo(largest);
    edit->setMinimumSize(size);
    edit->setMaximumSize(size);
    QRectF place = itemRectForSize(shapeSize());
    if (place.width() > largest.width() || place.height() > largest.height()) {
        const QSizeF shown = place.size().boundedTo(largest);
        place = QRectF(place.center() - QPointF(shown.width(), shown.height()) / 2, shown);
    }
    edit->setEditGeometry(place);
}

ViewMan::TextJob *CanvasIdeaNode::openTitleEditForSpelling()
{
    ViewMan::TextJob *job = CanvasItem::openTitleEditForSpelling();
    if (CanvasIdeaTitleEdit *edit = m_extras ? m_extras->titleEdit.data() : nullptr)
        edit->textEdit()->expectUserPass(job);
    return job;
}

ViewMan::TextJob *CanvasIdeaNode::openTitleEditForSpeech()
{
    ViewMan::TextJob *job = CanvasItem::openTitleEditForSpeech();
    if (CanvasIdeaTitleEdit *edit = m_extras ? m_extras->titleEdit.data() : nullptr)
        edit->textEdit()->expectUserPass(job);
    return job;
}

} // namespace Velto::MMView
