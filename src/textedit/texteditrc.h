#pragma once

#include "textedit/textedit.h"

#include <QPointer>
#include <QTextCursor>
#include <QUrl>

class QTimer;

namespace Velto::UIUtil {
class AnchorTag;
class ImgTag;
class ParagraphStructureHighlighter;
class ResourceContainer;
} // namespace Velto::UIUtil

namespace Velto::TextEditUI {

// The program's rich-text editor: a TextEdit whose text holds images (kept in the document's resource
// store), hyperlinks and notes (small pictures that carry a text). It turns dropped and pasted images
// and addresses into images and links, counts words, can mark the structure of paragraphs, reports
// clicks on links, images and notes after the double-click time (so that a double click cancels the
// single click), and treats a link as one unit under the keys. Subclasses say what may be edited and
// supply the edit dialogs through the hooks below.
class TextEditRC : public TextEdit
{
    Q_OBJECT

public:
    // A note is one line of at most this many characters.
    static constexpr int maxNoteLength = 1000;
    // A drop or paste inserts at most this many addresses.
    static constexpr int maxInsertedUrls = 100;
    // Local image files larger than this are inserted as links.
    static constexpr qint64 maxImageFileSize = 64 * 1024 * 1024;

    // Without resources no image or note can be inserted.
    explicit TextEditRC(QWidget *parent = nullptr, UIUtil::ResourceContainer *resources = nullptr);
    ~TextEditRC() override;

    UIUtil::ResourceContainer *resources() const { return m_resources; }
    // The store that images resolve from, for a view whose document is replaced.
    void setResources(UIUtil::ResourceContainer *resources) { m_resources = resources; }

    // The count follows typing a moment later (at most wordCountDelayMs after the first change), so a
    // key in a long text does not recount all of it.
    static constexpr int wordCountDelayMs = 250;
    void setWordCountEnabled(bool on);
    bool wordCountEnabled() const { return m_wordCountEnabled; }
    int wordCount() const { return m_wordCount; }
    // One word per run of letters, digits, marks and underscores.
    static int countWords(const QString &text);

    void setImagesEditable(bool on) { m_imagesEditable = on; }
    bool imagesEditable() const { return m_imagesEditable; }
    void setHyperlinksEditable(bool on) { m_hyperlinksEditable = on; }
    bool hyperlinksEditable() const { return m_hyperlinksEditable; }
    void setNotesEditable(bool on) { m_notesEditable = on; }
    bool notesEditable() const { return m_notesEditable; }
    void setBackgroundColorEntry(bool on) { m_backgroundColorEntry = on; }
    bool backgroundColorEntry() const { return m_backgroundColorEntry; }

    // The img tag text of the image just before the text cursor: src, whole-number size and the
    // paragraph's alignment; empty without an image.
    virtual QString imageTagAtCursor() const;
    // The note text of that image; null for any other image or none.
    virtual QString noteAtCursor() const;
    // The text shown for an href in tool tips.
    virtual QString hyperlinkDisplayText(const QString &href) const;

    // Stored in the resources under the name ("image" when empty), numbered " (1)", " (2)", ... while
    // the name is taken; as wide as the image but not wider than the editor. Nothing without resources
    // or when read-only.
    virtual void insertImage(const QImage &image, QTextCursor cursor, const QString &name);
    virtual void insertImageAt(const QImage &image, const QPoint &pos, const QString &name);
    virtual void insertImage(const QImage &image, const QString &name);
    // A readable local image file becomes an image named after the file; any other address a link
    // (href and text the address) followed by a non-breaking space.
    virtual void insertUrls(const QList<QUrl> &urls);
    virtual void insertUrls(const QStringList &urls);
    virtual void insertUrl(const QUrl &url, QTextCursor cursor);
    virtual void insertUrlAt(const QUrl &url, const QPoint &pos);
    virtual void insertUrl(const QUrl &url);
    // Asks for a note text ("Edit Note") and inserts it.
    virtual void askAndInsertNote(QTextCursor cursor);
    virtual void askAndInsertNoteAt(const QPoint &pos);
    virtual void askAndInsertNote();
    virtual void insertNote(const QString &text, QTextCursor cursor);
    virtual void insertNoteAt(const QString &text, const QPoint &pos);
    virtual void insertNote(const QString &text);

    // Hooks of subclasses.
    virtual bool canChangeBackgroundColor() const { return false; }
    virtual void setBackgroundColor(const QColor &color);
    virtual UIUtil::ImgTag editImageTag(const UIUtil::ImgTag &tag);
    virtual UIUtil::AnchorTag editAnchorTag(const UIUtil::AnchorTag &tag);
    // Asks for a note text, starting with text; the entered text when accepted, else text.
    virtual QString editNoteText(const QString &text);
    virtual bool canEditImages() const { return false; }
    virtual bool canEditHyperlinks() const { return false; }
    virtual bool canHaveNotes() const { return true; }

    // The cursor with the whole link (or image) at or just before cursor selected; unchanged when
    // there is none.
    QTextCursor selectHyperlink(const QTextCursor &cursor) const;
    QTextCursor selectImage(const QTextCursor &cursor) const;

    QMenu *buildContextMenu(const QPoint &pos) override;

    // The single-shot timer that reports the last click after 1.2 double-click intervals.
    QTimer *clickTimer() const { return m_clickTimer; }

public slots:
    // Counts now.
    void updateWordCount();
    void setEnableParagraphStructureHighlighter(bool on);
    bool paragraphStructureHighlighterEnabled() const;
    void setParagraphStructureHighlighterStyle(int style);
    void setParagraphStructureHighlighterElementColor(int element, const QColor &color);

signals:
    void anchorClicked(const QTextCursor &cursor, const QString &href);
    void anchorDoubleClicked(const QTextCursor &cursor, const QString &href);
    void anchorClicked(const QString &href);
    void anchorDoubleClicked(const QString &href);
    void hyperlinkClicked(const QTextCursor &cursor, const QString &href);
    void hyperlinkDoubleClicked(const QTextCursor &cursor, const QString &href);
    void hyperlinkClicked(const QString &href);
    void hyperlinkDoubleClicked(const QString &href);
    void imageClicked(const QTextCursor &cursor, const QString &tag);
    void imageClicked(const QString &tag);
    void imageDoubleClicked(const QTextCursor &cursor, const QString &tag);
    void imageDoubleClicked(const QString &tag);
    void noteClicked(const QTextCursor &cursor, const QString &note);
    void noteClicked(const QString &note);
    void noteDoubleClicked(const QTextCursor &cursor, const QString &note);
    void noteDoubleClicked(const QString &note);
    void clicked(const QTextCursor &cursor);
    void doubleClicked(const QTextCursor &cursor);
    void insertNoteClicked();
    void changeBackgroundColorClicked();
    void wordCountChanged(int count);
    void paragraphStructureHighlighterEnabledChanged(bool on);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void emitClicked();
    void emitDoubleClicked();
    void emitAnchorClicked();
    void emitAnchorDoubleClicked();
    void handleAnchorDoubleClicked();
    void emitImageClicked();
    void handleImageDoubleClicked();
    void editImageClicked();
    void editHyperlinkClicked();
    void deleteHyperlinkClicked();
    void emitNoteClicked();
    void editNoteClicked();
    void handleNoteDoubleClicked();
    void handleInsertNoteClicked();
    void updateToolTips();
    void handleChangeBackgroundColorClicked();
    void runPendingClick();

private:
    // Qt writes a horizontal rule's paragraph as a bare rule, dropping any text in it: a cursor in
    // such a paragraph goes on in a new paragraph after it, taking the text after it along.
    void leaveHorizontalRule();
    using ClickSlot = void (TextEditRC::*)();
    void scheduleClick(ClickSlot slot);
    // The cursor just after the character under a viewport position (an image there is "before" it),
    // or the nearest cursor when no character is hit.
    QTextCursor cursorAfterCharacterAt(const QPoint &pos) const;
    static QString imageTagBefore(const QTextCursor &cursor);
    static QString noteBefore(const QTextCursor &cursor);
    void copyToSelectionClipboard(const QTextCursor &cursor);
    void emitLinkPair(bool doubleClick, const QString &href);
    void replaceNote(QTextCursor cursor, const QString &text);

    int m_wordCount = 0;
    bool m_wordCountEnabled = false;
    QTimer *m_wordCountTimer;
    QPointer<UIUtil::ParagraphStructureHighlighter> m_highlighter;
    UIUtil::ResourceContainer *m_resources;
    bool m_doubleClickPending = false;
    QTextCursor m_contextCursor;
    QString m_clickedHyperlink;
    QString m_clickedImage;
    QString m_clickedNote;
    bool m_imagesEditable = true;
    bool m_hyperlinksEditable = true;
    bool m_notesEditable = false;
    bool m_backgroundColorEntry = false;
    QTimer *m_clickTimer;
    QPoint m_pressPos;
    ClickSlot m_pendingClick = nullptr;
};

} // namespace Velto::TextEditUI
