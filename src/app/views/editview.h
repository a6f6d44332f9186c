#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>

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

// What the edit manager asks of the focused view: the clipboard, deletion and character format.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class EditView
{
public:
    explicit EditView(VeltoBase::Container *container);
    virtual ~EditView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    // The entries the manager offers in the context menu (pie menu) of the view, told whether the
    // view refuses edits; none until the manager contributes its own.
    virtual void addEditMenuEntries(QMenu *menu, bool readOnly);
    virtual void addEditPieMenuItems(UIUtil::PieMenu *menu, bool readOnly);

    // Clipboard and selection. Each default answers "cannot" or does nothing, so a view overrides
    // only what it supports.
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
    virtual bool canPasteMimeData(const QMimeData *) { return false; }

    // Character format of the selection. The integer queries answer -1 for no uniform value; the
    // parameterless setters pass true.
    virtual bool canFormatText() { return false; }
    virtual FontState currentFont() { return {}; }
    virtual QString currentFontFamily() { return QString(); }
    virtual int currentFontPointSize() { return -1; }
    virtual ColorState currentTextColor() { return { QColor(Qt::black), true }; }
    virtual int currentFontBold() { return 0; }
    virtual int currentFontItalic() { return 0; }
    virtual int currentFontUnderline() { return 0; }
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
    virtual void increaseFontSize() { }
    virtual void decreaseFontSize() { }

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::EditMan
