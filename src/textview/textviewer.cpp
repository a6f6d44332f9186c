#include "textview/textviewer.h"

namespace Velto::TView {

TextViewer::TextViewer(QWidget *parent, UIUtil::ResourceContainer *resources)
    : TextEditUI::TextEditRC(parent, resources)
{
    setLineWidth(4);
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setReadOnly(true);
    using Rc = TextEditUI::TextEditRC;
    connect(this, qOverload<const QString &>(&Rc::anchorClicked), this, &TextViewer::ideaAnchorClicked);
    connect(this, qOverload<const QString &>(&Rc::anchorDoubleClicked), this, &TextViewer::ideaAnchorClicked);
    // The editor opens a hyperlink clicked in read-only text itself; only the editable single click
    // is passed on, so that a link never opens twice.
    connect(this, qOverload<const QString &>(&Rc::hyperlinkClicked), this, &TextViewer::hyperlinkActivated);
}

void TextViewer::focusInEvent(QFocusEvent *event)
{
    TextEditUI::TextEditRC::focusInEvent(event);
    emit gotFocus();
}

void TextViewer::focusOutEvent(QFocusEvent *event)
{
    TextEditUI::TextEditRC::focusOutEvent(event);
    emit lostFocus();
}

} // namespace Velto::TView
