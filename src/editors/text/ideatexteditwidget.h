#pragma once

#include "document/undo/operationhandle.h"
#include "textedit/texteditrc.h"

#include <QPointer>
#include <QUuid>

namespace Velto::BibRefLib {
class BibRefStruct;
}
namespace Velto::Document {
class DocumentObj;
class IdeaNode;
} // namespace Velto::Document
namespace Velto::TextEditOptionsUI {
class TextEditSettingsContainer;
}
namespace Velto::UIUtil {
class TextDocumentRC;
}

namespace Velto::DocUI {

// The rich-text editor of one text idea, in its window or as the idea's body in the text view. It edits
// a document that shares its text with the idea, so every edit reaches the idea as an undo step of the
// map. Copied ideas, records, pictures, web pages and quotations pasted or dropped into it become ideas
// of the map beside the edited idea, with references to them ("[Title]" links to "#{uuid}") in the text.
class IdeaTextEditWidget : public TextEditUI::TextEditRC
{
    Q_OBJECT

public:
    // The spell checker is not used here: spelling comes through the installed job factory.
    IdeaTextEditWidget(Document::DocumentObj *document, Document::IdeaNode *idea, QObject *spellChecker,
        QWidget *parent, UIUtil::ResourceContainer *resources, bool embedded);
    ~IdeaTextEditWidget() override;

    Document::IdeaNode *idea() const;
    Document::DocumentObj *ideaDocument() const;
    bool isEmbedded() const { return m_embedded; }

    QString hyperlinkDisplayText(const QString &href) const override;
    bool canChangeBackgroundColor() const override { return true; }
    bool canEditImages() const override { return true; }
    bool canEditHyperlinks() const override { return true; }
    UIUtil::ImgTag editImageTag(const UIUtil::ImgTag &tag) override;
    UIUtil::AnchorTag editAnchorTag(const UIUtil::AnchorTag &tag) override;
    // An image idea linked from the edited idea, referred to at the cursor; the base's inline image when
    // image ideas are off or the idea is gone.
    using TextEditRC::insertImage;
    void insertImage(const QImage &image, QTextCursor cursor, const QString &name) override;

    // A reference idea for the record, referred to at the cursor, linked to the bibliography and
    // collapsed.
    virtual void insertBibRefIdea(const BibRefLib::BibRefStruct &record);
    virtual void insertIdeaReference(Document::IdeaNode *idea);
    virtual void insertIdeaReference(const QUuid &id, const QString &title);
    // An animation idea from the bytes, as insertImage does for pictures.
    virtual void insertMovie(const QByteArray &bytes, QTextCursor cursor, const QString &name);

public slots:
    void handleTextViewColorChanged(const QColor &color);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Paste and drop rules in order; the first that applies wins.
    void applyPasteRules(const QMimeData *source);
    bool pasteNodeData(const QMimeData *source);
    bool pasteWebAddress(const QMimeData *source);
    bool pasteQuotation(const QMimeData *source);
    void applyParagraphStructure();

    QPointer<Document::DocumentObj> m_document;
    QPointer<Document::IdeaNode> m_idea;
    QPointer<QTextDocument> m_textDocument;
    bool m_embedded;
    VeltoUtil::OperationHandle m_pasteStep;
};

// The text-editor options as the application holds them; null without an application environment.
TextEditOptionsUI::TextEditSettingsContainer *ideaTextEditOptions();
// The width editor windows start at ("texteditinitialwidth"); 600 without options.
int initialEditorWidth();

} // namespace Velto::DocUI
