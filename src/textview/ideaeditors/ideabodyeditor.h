#pragma once

#include "app/container/container.h"
#include "app/opman/opstackuicontainer.h"
#include "app/viewman/managedfocusview.h"
#include "app/views/editview.h"
#include "app/views/ideanodetexteditdictionaryview.h"
#include "app/views/ideanodetexteditphrasebankview.h"
#include "app/views/ideanodetexteditrefview.h"
#include "app/views/realcameraview.h"
#include "app/views/tableview.h"
#include "textview/ideaeditors/ideaeditorwidget.h"

namespace Velto::DocUI {
class HyperlinkIdeaEdit;
class IdeaBibRefEdit;
class IdeaBibView;
class IdeaImageEdit;
class IdeaLOIView;
class IdeaLOTView;
class IdeaTableEditWidget;
class IdeaTextEditWidget;
class IdeaTOCView;
} // namespace Velto::DocUI

namespace Velto::TView {

// The body of one idea in the editable text view, in the editor widget of the idea's kind: a rich-text
// editor for a text idea, the table editor, the hyperlink, reference and image editors and the views of
// the generated lists. Each widget writes its edits to the idea itself. Generated lists shown as text
// are read-only: what was typed there would be lost at the next regeneration.
class IdeaBodyEditor : public IdeaEditorWidget,
                       public EditMan::EditView,
                       public RefMan::IdeaNodeTextEditRefView,
                       public PhraseBankMan::IdeaNodeTextEditPhraseBankView,
                       public SpellMan::IdeaNodeTextEditDictionaryView,
                       public OpMan::OpStackUIContainer,
                       public RealCameraMan::RealCameraView,
                       public TableMan::TableView,
                       public ViewMan::ManagedFocusView
{
    Q_OBJECT

public:
    IdeaBodyEditor(QWidget *parent, QObject *container, QObject *docContainer, Document::Node *rootNode,
        const QUuid &ideaId, int layer);
    ~IdeaBodyEditor() override;

    // The text widget of a text body is made when first asked for (and by ensureContent()), so that a
    // long document opens without laying out every body's text at once.
    QTextEdit *textEdit() const override;
    // The text widget as far as it is made; never makes it.
    QTextEdit *builtTextEdit() const;
    // Whether the body is or will be a text widget.
    bool hasTextBody() const;
    // Makes the body's widget when it is still waiting.
    void ensureContent();
    bool isShown() const override;
    void setLayer(int layer) override;
    // The widget the body was built with; null for a kind without one.
    QWidget *bodyWidget() const;
    int builtType() const { return m_builtType; }
    DocUI::IdeaTextEditWidget *textWidget() const;
    DocUI::IdeaTableEditWidget *tableWidget() const;
    void resetTextBackgroundColorOfText();

    // EditView
    bool canCopy() override { return true; }
    bool canPaste() override;
    bool canCut() override;
    bool canDelete() override;
    bool canExpand() override { return true; }
    void editExpand() override { increaseFontSize(); }
    bool canShrink() override { return true; }
    void editShrink() override { decreaseFontSize(); }
    bool canSelectAll() override;
    bool hasSelection() override;
    bool canPasteMimeData(const QMimeData *mime) override;
    bool canSetTextBackgroundColor() override;
    bool canFormatText() override;
    EditMan::FontState currentFont() override;
    QString currentFontFamily() override;
    int currentFontPointSize() override;
    EditMan::ColorState currentTextColor() override;
    int currentFontBold() override;
    int currentFontItalic() override;
    int currentFontUnderline() override;
    void setCurrentFont(const QFont &font) override;
    void setFontFamily(const QString &family) override;
    using EditMan::EditView::setFontBold;
    using EditMan::EditView::setFontItalic;
    using EditMan::EditView::setFontUnderline;
    void setFontBold(bool bold) override;
    void setFontItalic(bool italic) override;
    void setFontUnderline(bool underline) override;
    void setFontPointSize(int size) override;
    void setTextColor(const QColor &color) override;
    void setTextBackgroundColor(const QColor &color) override;
    void resetTextBackgroundColor() override;
    void increaseFontSize() override;
    void decreaseFontSize() override;
    bool isEntireContentSelected() override;
    bool canSetHorizontalAlignment() override;
    Qt::Alignment alignment() override;
    void setAlignment(Qt::Alignment flags) override;
    bool canSetListStyle() override;
    void setListStyle(int style) override;
    int listStyle() override;
    bool canEditNotes() override;
    void addNote() override;
    bool canShowParagraphStructure() override { return isText(); }
    void setShowParagraphStructure(bool on) override { showParagraphStructureOf(idea(), on); }
    bool showParagraphStructure() override { return paragraphStructureShown(idea()); }

    // The reference, phrase and dictionary adapters work on the text widget of a text idea.
    Document::IdeaNode *targetIdea() override { return idea(); }
    void referenceHook() override { setSafe(); }
    void insertReference(Document::IdeaNode *target) override;
    int cursorPosition() override;
    void setCursorPosition(int position) override;
    Document::IdeaNode *ideaNode() const override { return idea(); }
    void phraseInserted() override { setSafe(); }
    void wordInserted() override { setSafe(); }

    // RealCameraView: a photo goes in at the text's cursor.
    bool canAddImage() override;
    void addImage(const QImage &image) override;

    // TableView: the commands of a table body; every query is false for any other body.
    bool canAddRow() override;
    bool canRemoveRow() override;
    bool canMoveRowUp() override;
    bool canMoveRowDown() override;
    bool canAddColumn() override;
    bool canRemoveColumn() override;
    bool canMoveColumnLeft() override;
    bool canMoveColumnRight() override;
    bool canEditCellProperties() override;
    bool canEditTableProperties() override;
    void addRow() override;
    void removeRow() override;
    void moveRowUp() override;
    void moveRowDown() override;
    void addColumn() override;
    void removeColumn() override;
    void moveColumnLeft() override;
    void moveColumnRight() override;
    void cellProperties() override;
    void tableProperties() override;

    // OpStackContainer: the document's stack.
    VeltoUtil::OperationStack *opStack() override;
    void connectStack() override { }
    void checkConsistency(bool force) override;
    void clearStack() override;

signals:
    void selectionChanged();
    void textChanged();
    void cursorPositionChanged();
    void anchorClicked(const QString &href);
    void anchorClicked(const QUuid &id);
    void anchorDoubleClicked(const QUuid &id);
    void resetAllTextBackgroundColor();
    void selectionChanged(bool hasSelection);

public slots:
    void setSafe() override { }
    void refresh() override;
    void showActualContent() override { ensureContent(); }
    void editCopy() override;
    void editPaste() override;
    void editCut() override;
    void editDelete() override;
    void editSelectAll() override;
    void handleOnDeactivated() override;
    void handleIdeaNodeContentsChanged() override { refresh(); }
    void handleIdeaNodeTypeConverted() override;
    void handleIdeaNodeEditBodyTextAction(const QUuid &, int) override;

protected:
    void focusInEvent(QFocusEvent *event) override;

private slots:
    void handleCursorPositionChanged();
    void handleChangeBackgroundColorClicked();

private:
    // Runs a command of the table editor of a table body; nothing for any other body.
    template <typename Command> void onTable(Command command);
    template <typename Query> bool askTable(Query query);
    void deferTextWidget(bool readOnly);
    void buildTextWidget(bool readOnly);
    void buildTableWidget();
    void clearBody();
    bool isText() const;
    bool isTable() const;

    QPointer<DocUI::IdeaTextEditWidget> m_textWidget;
    QPointer<DocUI::IdeaTableEditWidget> m_tableWidget;
    int m_builtType = -1;
    bool m_textPending = false;
    bool m_pendingReadOnly = false;
    QPointer<DocUI::HyperlinkIdeaEdit> m_hyperlinkWidget;
    QPointer<DocUI::IdeaBibRefEdit> m_referenceWidget;
    QPointer<DocUI::IdeaBibView> m_bibliographyView;
    QPointer<DocUI::IdeaTOCView> m_tocView;
    QPointer<DocUI::IdeaImageEdit> m_imageWidget;
    QPointer<DocUI::IdeaLOIView> m_loiView;
    QPointer<DocUI::IdeaLOTView> m_lotView;
};

} // namespace Velto::TView
