#pragma once

#include "app/views/dictionaryview.h"

class QTextEdit;

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::SpellMan {

// The dictionary view of an editor of one idea's rich text: the selection is looked up, and the chosen
// word replaces it, while the idea is a text idea still in its document.
class IdeaNodeTextEditDictionaryView : public DictionaryView
{
public:
    explicit IdeaNodeTextEditDictionaryView(VeltoBase::Container *container);
    ~IdeaNodeTextEditDictionaryView() override;

    bool isTextIdea() const override;
    bool insertWord(const QString &word) override;
    QString selectedText() const override;

    virtual QTextEdit *textEdit() const = 0;
    // After a word was inserted.
    virtual void wordInserted() = 0;
    virtual Document::IdeaNode *ideaNode() const = 0;

private:
    bool editable() const;
};

} // namespace Velto::SpellMan
