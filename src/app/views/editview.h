#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>

class QMenu;
class QMimeData;
class QObject;
class QWidget;

namespace Velto::UIUtil {
class PieMenu;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::EditMan {

class EditView;

// A state query's answer: the value, and whether the whole selection shares it.
struct FontState
{
    QFont font;
    bool valid = true;
};
struct ColorState
{
    QColor color;
    bool valid = true;
};
// The character format the edit buttons show, each value as its own query below answers it.
struct TextFormat
{
    QString family;
    int pointSize = -1;
    int bold = 0;
    int italic = 0;
    int underline = 0;
    ColorState textColor;
};

// What a view needs of its window's edit manager. The manager lives in a module above the views'
// shell, so the container hands it out through this interface.
class EditManagerIF
{
public:
    // The paste entry of a pie or context menu, offered only when the view accepts edits, can paste
    // at the menu's place and the clipboard holds data it takes.
    virtual void addPieMenuEntries(EditView *view, UIUtil::PieMenu *menu, bool viewRefusesEdits) = 0;
    virtual void addContextMenuEntries(EditView *view, QMenu *menu, bool viewRefusesEdits) = 0;
    // Bold, italic, underline, the size steps, the colours and the font dialog, each while enabled;
    // the style entries are checked from `font`.
    virtual void addFormatMenuEntries(QMenu *menu, int iconSize, const QFont &font) = 0;

protected:
    // Never deleted through the interface.
    ~EditManagerIF() = default;
};

// What the edit manager asks of the focused view: the clipboard, deletion and character and
// paragraph format. Every operation answers "cannot" or does nothing unless a view overrides it.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager. A view that is a QObject emits selectionChanged(), textChanged(),
// cursorPositionChanged() or stateChanged() (those it has) when the answers may have changed.
class EditView
{
public:
    explicit EditView(VeltoBase::Container *container);
    virtual ~EditView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    // The entries the window's edit manager offers in the view's context menu and pie menu, told
    // whether the view refuses edits, and in its selection (format) menu.
    void addEditMenuEntries(QMenu *menu, bool readOnly);
    void addEditPieMenuItems(UIUtil::PieMenu *menu, bool readOnly);
    void addFormatMenuEntries(QMenu *menu, int iconSize, const QFont &font);

    // True asks for endFontDialog() once the font dialog has closed, accepted or not.
    virtual bool beginFontDialog() { return false; }
    virtual void endFontDialog() { }

    // Clipboard and selection.
    virtual bool canCopy() { return false; }
    virtual void editCopy() { }
    virtual bool canPaste() { return false; }
    virtual void editPaste() { }
    virtual bool canPasteAtPos() { return false; }
    // At the place the view remembered when its context or pie menu opened.
    virtual void editPasteAtPos() { }
    virtual bool canCut() { return false; }
    virtual void editCut() { }
    virtual bool canDelete() { return false; }
    virtual void editDelete() { }
    virtual bool canExpand() { return false; }
    virtual void editExpand() { }
    virtual bool canShrink() { return false; }
    virtual void editShrink() { }
    virtual bool canSelectAll() { return false; }
    virtual void editSelectAll() { }
    // False disables copy, cut, delete, expand and shrink whatever their own queries say.
    virtual bool hasSelection() { return false; }
    // Asked once per clipboard change; the answer is kept until the next one.
    virtual bool canPasteMimeData(const QMimeData *) { return false; }

    // Character format of the selection. The integer queries answer -1 for no uniform value; the
    // parameterless setters pass true.
    virtual bool canSetTextBackgroundColor() { return false; }
    virtual bool canFormatText() { return false; }
    virtual FontState currentFont() { return {}; }
    // Empty for mixed families.
    virtual QString currentFontFamily() { return QString(); }
    virtual int currentFontPointSize() { return -1; }
    virtual ColorState currentTextColor() { return { QColor(Qt::black), true }; }
    virtual ColorState currentTextBackgroundColor() { return { QColor(Qt::transparent), true }; }
    virtual int currentFontBold() { return 0; }
    virtual int currentFontItalic() { return 0; }
    virtual int currentFontUnderline() { return 0; }
    // All the queries above the buttons show, at once: a view whose queries each walk a large
    // selection answers them in one walk.
    virtual TextFormat currentTextFormat();
    virtual void setCurrentFont(const QFont &) { }
    virtual void setFontFamily(const QString &) { }
    virtual void setFontBold() { setFontBold(true); }
    virtual void setFontBold(bool) { }
    virtual void setFontItalic() { setFontItalic(true); }
    virtual void setFontItalic(bool) { }
    virtual void setFontUnderline() { setFontUnderline(true); }
    virtual void setFontUnderline(bool) { }
    virtual void setFontPointSize(int) { }
    virtual void setTextColor(const QColor &) { }
    virtual void setTextBackgroundColor(const QColor &) { }
    virtual void resetTextBackgroundColor() { }
    virtual void increaseFontSize() { }
    virtual void decreaseFontSize() { }

    // The selection covers the whole text of the edited idea: only then a family, size or
    // highlighter change is offered for the ideas underneath it.
    virtual bool isEntireContentSelected() { return false; }
    virtual void setFontForIdeasUnderneath(const QFont &) { }
    virtual void setFontFamilyForIdeasUnderneath(const QString &) { }
    virtual void setFontPointSizeForIdeasUnderneath(int) { }
    virtual void resetTextBackgroundColorForIdeasUnderneath() { }

    // Vertical text alignment: 0 normal, 1 superscript, 2 subscript.
    virtual bool canSetSuperscriptSubscript() { return false; }
    virtual int textVerticalAlignment() { return 0; }
    virtual void setTextVerticalAlignment(int) { }
    // Paragraph alignment as Qt alignment flags (centre is 0x84).
    virtual bool canSetVerticalAlignment() { return false; }
    virtual bool canSetHorizontalAlignment() { return false; }
    virtual Qt::Alignment alignment() { return Qt::Alignment(); }
    virtual void setAlignment(Qt::Alignment) { }
    // List styles are the rich-text list styles, -1 disc to -8 upper roman; 0 for none.
    virtual bool canSetListStyle() { return false; }
    virtual void setListStyle(int) { }
    virtual void setStandardStyle() { }
    virtual int listStyle() { return 0; }

    // Notes in the text.
    virtual bool canEditNotes() { return false; }
    virtual void addNote() { }
    virtual bool canGoToNextNote() { return false; }
    virtual void goToNextNote() { }
    virtual bool canGoToPreviousNote() { return false; }
    virtual void goToPreviousNote() { }

    // Marks of paragraphs and line ends in the text.
    virtual bool canShowParagraphStructure() { return false; }
    virtual void setShowParagraphStructure(bool) { }
    virtual bool showParagraphStructure() { return false; }

private:
    EditManagerIF *editManager() const;

    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::EditMan
