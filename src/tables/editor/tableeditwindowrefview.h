#pragma once

#include "app/views/ideanodetexteditrefview.h"

#include <QObject>
#include <QPointer>

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::TableEditUI {

class TableEditMainWidget;

// The reference view of a table idea's editor window: while the window has the focus it is the focused
// view of the container's reference manager. Its target is the table idea, which takes no references,
// so the window's "Add &Ref..." stays disabled and nothing is ever inserted. It belongs to the window.
class TableEditWindowRefView : public QObject, public RefMan::IdeaNodeTextEditRefView
{
    Q_OBJECT

public:
    TableEditWindowRefView(
        TableEditMainWidget *window, Document::IdeaNode *idea, VeltoBase::Container *container);
    ~TableEditWindowRefView() override;

    Document::IdeaNode *targetIdea() override;
    void referenceHook() override { }
    void insertReference(Document::IdeaNode *) override { }
    int cursorPosition() override { return -1; }
    void setCursorPosition(int) override { }

private:
    QPointer<Document::IdeaNode> m_idea;
};

} // namespace Velto::TableEditUI
