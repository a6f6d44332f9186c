#pragma once

#include "app/viewman/managedfocusview.h"
#include "app/views/editview.h"
#include "textview/ideaeditors/ideaeditorwidget.h"

namespace Velto::TextEditUI {
class TextEdit;
}

namespace Velto::TView {

// The heading number left of an idea's title ("2.1"), in the title's font and colour. It can be
// selected and copied, not edited, and is exactly as wide as its label.
class IdeaHeadingIdView : public IdeaEditorWidget, public EditMan::EditView, public ViewMan::ManagedFocusView
{
    Q_OBJECT

public:
    IdeaHeadingIdView(QWidget *parent, QObject *container, QObject *docContainer, Document::Node *rootNode,
        const QUuid &ideaId, int layer);
    ~IdeaHeadingIdView() override;

    // The label's text edit is made when first asked for, or by ensureContent() while the label
    // shows; until then a stand-in of the label's size.
    QTextEdit *textEdit() const override;
    void ensureContent();
    bool hasPendingContent() const;
    bool usesIdeaColors() const override { return true; }
    bool isShown() const override;

    // EditView
    bool canCopy() override { return true; }
    void editCopy() override;
    bool canSelectAll() override { return true; }
    void editSelectAll() override;
    bool hasSelection() override;
    bool canShowParagraphStructure() override { return true; }
    void setShowParagraphStructure(bool on) override { showParagraphStructureOf(idea(), on); }
    bool showParagraphStructure() override { return paragraphStructureShown(idea()); }

signals:
    void selectionChanged();
    void selectionChanged(bool hasSelection);

public slots:
    void setSafe() override { }
    void refresh() override;
    void handleOnActivated() override;
    void handleOnDeactivated() override;
    void handleIdeaNodeLevelChanged(const QUuid &, int layer, int) override;
    void handleIdeaNodePriorityChanged(const QUuid &, int layer, int) override;
    void handleIdeaNodeHeadingIdChanged(const QUuid &, int, const QString &) override { refresh(); }
    void handleIdeaNodeShowTitleInTextViewChanged(const QUuid &, int, bool) override { refresh(); }
    void handleDrawableNodeTextColorChanged(const QUuid &, const QColor &) override { refresh(); }
    void handleDrawableNodeFillColorChanged(const QUuid &, const QColor &) override { refresh(); }

protected:
    void focusInEvent(QFocusEvent *event) override;

private slots:
    void refreshFromStyle() { refresh(); }

private:
    QString shownLabel() const;

    QPointer<TextEditUI::TextEdit> m_edit;
    bool m_contentWanted = false;
};

} // namespace Velto::TView
