#pragma once

#include "app/views/phrasebankview.h"

class QTextEdit;

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::PhraseBankMan {

// A phrase view over one text idea edited in a QTextEdit: phrases go in at the editor's cursor, and
// the group last browsed is kept in the idea.
class IdeaNodeTextEditPhraseBankView : public PhraseBankView
{
public:
    explicit IdeaNodeTextEditPhraseBankView(VeltoBase::Container *container);
    ~IdeaNodeTextEditPhraseBankView() override;

    bool canInsertPhrase() const override;
    // Replaces the editor's selection, if any; false for an idea that is gone or not a text idea.
    bool insertPhrase(const QString &phrase, const QString &phrasePath) override;
    // Undoable.
    void setPhrasePath(const QString &path) override;
    QString phrasePath() const override;

    // May be null.
    virtual QTextEdit *textEdit() const = 0;
    // After a phrase went into the editor.
    virtual void phraseInserted() = 0;
    // May be null.
    virtual Document::IdeaNode *ideaNode() const = 0;

private:
    // The edited idea when it is a text idea still in its document.
    Document::IdeaNode *liveTextIdea() const;
};

} // namespace Velto::PhraseBankMan
