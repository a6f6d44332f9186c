#pragma once

// The table editor of a document's table: cells may carry links to ideas ("#" targets), hyperlinks,
// images and notes. This class reports clicks on them (the derived editor fills in what was clicked),
// keeps inserted images in the document's resource store, refuses to paste files and pictures into
// cells and offers hooks that derived editors fill with their link, image and note dialogs.

#include "tables/editor/tableedit.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QVariant>

class QImage;

namespace Velto::UIUtil {
class AnchorTag;
class ImgTag;
class ResourceContainer;
class XMLTag;
} // namespace Velto::UIUtil

namespace Velto::TableEditUI {

class TableEditRC : public TableEdit
{
    Q_OBJECT

public:
    // resources may be null: then no image can be inserted.
    TableEditRC(QWidget *parent, UIUtil::ResourceContainer *resources, bool cellBar);
    ~TableEditRC() override;

    UIUtil::ResourceContainer *resources() const { return m_resources; }

    // The clicked state, set by a derived editor before it calls the emitting slots.
    void setDoubleClickPending(bool pending) { m_doubleClickPending = pending; }
    bool isDoubleClickPending() const { return m_doubleClickPending; }
    void setClickedCell(const TableLib::TableCursor &cell) { m_clickedCell = cell; }
    TableLib::TableCursor clickedCell() const { return m_clickedCell; }
    void setClickedAnchor(const QString &target) { m_anchorTarget = target; }
    void setClickedImage(const QString &name) { m_imageName = name; }
    void setClickedNote(const QString &text) { m_noteText = text; }

    // Paste rules: nothing while read-only, and no data that carries addresses or pictures.
    bool canPaste(const QMimeData *data) override;
    bool canPasteFromClipboard() override;
    bool canPasteAt(const QMimeData *data, const TableLib::CellCoords &coords) override;
    void pasteAt(const QMimeData *data, const TableLib::CellCoords &coords) override;

    // The HTML of the image tag in a cell; none here.
    virtual QString imageTagAt(const TableLib::TableCursor &cell);
    // The note text of the image tag in a cell; empty when it holds no note.
    virtual QString noteAt(const TableLib::TableCursor &cell);
    virtual QString linkToolTip(const QString &target);
    // Stores the image in the resource store under name (or "image"), numbered to the first free name.
    // Nothing goes into the cell. Refused with a warning when the picture is too large.
    virtual void insertImage(const QImage &image, const TableLib::TableCursor &cell, const QString &name);
    virtual void insertImage(const QImage &image, const QPoint &unused);
    virtual void insertImage(const QImage &image);
    virtual void insertUrls(const QList<QUrl> &urls);
    virtual void insertFiles(const QStringList &paths);
    virtual void insertUrlAt(const QUrl &url, const TableLib::TableCursor &cell);
    virtual void insertUrlAt(const QUrl &url);
    virtual void insertUrl(const QUrl &url);
    virtual void removeHyperlinkAt(const TableLib::TableCursor &cell);
    virtual void removeHyperlinkAt();
    virtual void removeHyperlink();
    virtual void insertNoteAt(const QString &text, const TableLib::TableCursor &cell);
    virtual void insertNoteAt(const QString &text);
    virtual void insertNote(const QString &text);
    // The resource of that type under the address's text, or an invalid value.
    virtual QVariant loadResource(int type, const QUrl &name);
    // Whether the editor belongs to a table idea.
    virtual bool isIdeaTableEditor() const;
    virtual void setViewBackgroundColor(const QColor &color);
    virtual UIUtil::ImgTag editImageTag(const UIUtil::XMLTag &tag);
    virtual UIUtil::AnchorTag editAnchorTag(const UIUtil::XMLTag &tag);
    // The edited note; the old text when the user cancels.
    virtual QString editNote(const QString &text);
    virtual bool canEditImages() const;
    virtual bool canEditAnchors() const;
    virtual bool canEditNotes() const;

signals:
    void anchorClicked(Velto::TableLib::TableCursor cell, const QString &target);
    void anchorDoubleClicked(Velto::TableLib::TableCursor cell, const QString &target);
    void anchorClicked(const QString &target);
    void anchorDoubleClicked(const QString &target);
    void hyperlinkClicked(Velto::TableLib::TableCursor cell, const QString &target);
    void hyperlinkDoubleClicked(Velto::TableLib::TableCursor cell, const QString &target);
    void hyperlinkClicked(const QString &target);
    void hyperlinkDoubleClicked(const QString &target);
    void imageClicked(Velto::TableLib::TableCursor cell, const QString &name);
    void imageClicked(const QString &name);
    void imageDoubleClicked(Velto::TableLib::TableCursor cell, const QString &name);
    void imageDoubleClicked(const QString &name);
    void noteClicked(Velto::TableLib::TableCursor cell, const QString &text);
    void noteClicked(const QString &text);
    void noteDoubleClicked(Velto::TableLib::TableCursor cell, const QString &text);
    void noteDoubleClicked(const QString &text);
    void clicked(Velto::TableLib::TableCursor cell);
    void doubleClicked(Velto::TableLib::TableCursor cell);
    // Declared for derived editors; not emitted here.
    void insertNoteClicked();
    void changeBackgroundColorClicked();
    // Declared for derived editors; not emitted here.
    void wordCountChanged(int count);

public slots:
    void editPaste() override;
    virtual void updateWordCount();

protected slots:
    void emitClicked();
    void emitDoubleClicked();
    void emitAnchorClicked();
    void emitAnchorDoubleClicked();
    void handleAnchorDoubleClicked();
    void emitImageClicked();
    void handleImageDoubleClicked();
    virtual void editImageClicked();
    virtual void editHyperlinkClicked();
    virtual void deleteHyperlinkClicked();
    void emitNoteClicked();
    virtual void editNoteClicked();
    void handleNoteDoubleClicked();
    void handleInsertNoteClicked();
    virtual void updateToolTips();
    void handleChangeBackgroundColorClicked();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

    bool m_imageDoubleClick = true;
    bool m_linkDoubleClick = true;
    bool m_noteDoubleClick = false;

private:
    void emitAnchorDoubleClickSignals();

    UIUtil::ResourceContainer *m_resources;
    bool m_doubleClickPending = false;
    TableLib::TableCursor m_clickedCell;
    QString m_anchorTarget;
    QString m_imageName;
    QString m_noteText;
};

} // namespace Velto::TableEditUI
