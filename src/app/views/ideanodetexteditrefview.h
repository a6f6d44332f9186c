#pragma once

#include "app/views/refview.h"

namespace Velto::RefMan {

// The reference answers shared by the editors of one idea (the idea text and table editor windows and
// the text view's body editor): a text idea as target takes references to any idea of its document and
// new bibliographic references; an editor of another kind of idea offers nothing. The editor supplies
// its cursor and writes the reference.
class IdeaNodeTextEditRefView : public RefView
{
public:
    explicit IdeaNodeTextEditRefView(VeltoBase::Container *container);
    ~IdeaNodeTextEditRefView() override;

    bool canAddTextReference() override;
    bool canAddBibReference() override;
    bool canNewBibReference() override;
    // Both look the idea up in the target's document and insert a reference to it at the cursor.
    void addTextReference(const QUuid &idea) override;
    void addBibReference(const QUuid &reference) override;
    // A reference idea below the bibliography idea of the target's tree (made when missing), titled
    // "[Reference Title]" or the first free "[Reference Title (n)]", as one undo step; then a reference
    // to it goes in at the cursor and the idea opens for editing. A null id when impossible.
    QUuid newBibReference() override;

    // Called before and after a new reference idea is made.
    virtual void referenceHook() = 0;
    // Writes a reference to the idea at the cursor.
    virtual void insertReference(Document::IdeaNode *idea) = 0;
    // The cursor position in the edited text; -1 for an editor without one.
    virtual int cursorPosition() = 0;
    virtual void setCursorPosition(int position) = 0;

private:
    // The target idea when it is a text idea of a document; null otherwise.
    Document::IdeaNode *textTarget();
    void insertReferenceTo(const QUuid &idea);
};

} // namespace Velto::RefMan
