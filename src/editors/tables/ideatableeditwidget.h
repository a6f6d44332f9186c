#pragma once

#include "tables/editor/tableeditrcspell.h"

#include <QPointer>
#include <QUuid>

namespace Velto::BibRefLib {
class BibRefStruct;
}
namespace Velto::Document {
class DocumentObj;
class IdeaNode;
} // namespace Velto::Document

namespace Velto::DocUI {

// The table editor of one table idea, over the idea's own table. Copied ideas, records, pictures and
// web pages pasted into it become ideas of the map beside the edited idea, referred to in the current
// cell. Cells hold plain text, so a reference there is the idea's title in brackets.
class IdeaTableEditWidget : public TableEditUI::TableEditRCSpell
{
    Q_OBJECT

public:
    IdeaTableEditWidget(Document::DocumentObj *document, Document::IdeaNode *idea, QObject *spellChecker,
        QWidget *parent, UIUtil::ResourceContainer *resources, bool embedded);
    ~IdeaTableEditWidget() override;

    Document::IdeaNode *idea() const;
    bool isEmbedded() const { return m_embedded; }

    bool canPasteAt(const QMimeData *data, const TableLib::CellCoords &coords) override;
    void pasteAt(const QMimeData *data, const TableLib::CellCoords &coords) override;
    QString linkToolTip(const QString &target) override;
    using TableEditRCSpell::insertImage;
    void insertImage(const QImage &image, const TableLib::TableCursor &cell, const QString &name) override;

    // A reference idea for the record, linked to the bibliography (not collapsed), referred to in the
    // current cell.
    virtual void insertBibRefIdea(const BibRefLib::BibRefStruct &record);
    virtual void insertIdeaReference(Document::IdeaNode *idea);
    void insertIdeaReference(const QUuid &id, const QString &title);

    // Counting the words of every cell, reported through wordCountChanged; off by default. A burst of
    // changes (a paste, an undo) is counted once, after it.
    void setWordCountEnabled(bool on);
    int wordCount() const { return m_wordCount; }

public slots:
    void handleTextViewColorChanged(const QColor &color);
    void updateWordCount() override;

private:
    void countWords();
    bool pasteWebAddress(const QMimeData *data, const TableLib::CellCoords &coords);
    bool pasteInPastedLook(const QMimeData *data, const TableLib::CellCoords &coords);

    QPointer<Document::DocumentObj> m_document;
    QPointer<Document::IdeaNode> m_idea;
    bool m_embedded;
    bool m_wordCountEnabled = false;
    bool m_wordCountPending = false;
    int m_wordCount = 0;
};

} // namespace Velto::DocUI
