#pragma once

#include "textedit/texteditrc.h"

namespace Velto::TView {

// The read-only rich-text viewer inside the text view: the program's rich-text editor without a spell
// checker, showing the document's page with the images of its resource store. It reports its focus
// and the links clicked in it; in a read-only editor a single click arrives as the editor's
// double-click pair, which the viewer passes on as a click.
class TextViewer : public TextEditUI::TextEditRC
{
    Q_OBJECT

public:
    TextViewer(QWidget *parent, UIUtil::ResourceContainer *resources);

signals:
    void gotFocus();
    void lostFocus();
    // A link to an idea ("#{…}") was clicked.
    void ideaAnchorClicked(const QString &href);
    // Any other link.
    void hyperlinkActivated(const QString &href);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace Velto::TView
