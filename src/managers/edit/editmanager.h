#pragma once

#include "app/container/manager.h"
#include "app/views/editview.h"
#include "document/core/docguard.h"

#include <QHash>
#include <QPointer>
#include <QSet>

class QMenu;

namespace Velto::EditMan {

struct EditManagerUIWidgets;

// The edit manager of a document window: the Edit menu, the clipboard commands and the text-format
// tool bars. It follows which focused object is an EditView, turns each command into a call on that
// view and keeps its actions' enabled and checked states in step with the view's answers. Edits are
// refused while another manager holds the document lock.
class EditManager : public VeltoBase::Manager, public DocLib::DocGuard, public EditManagerIF
{
    Q_OBJECT

public:
    static constexpr int editMenuId = 1;
    static constexpr int editToolBarKey = 2;
    static constexpr int editResizeToolBarKey = 8;
    static constexpr int textEditToolBarKey = 10;
    static constexpr int ideaShapeSettingsToolBarKey = 11;
    static constexpr int editFontSettingsToolBarKey = 12;
    static constexpr int editStyleToolBarKey = 13;
    static constexpr int notesToolBarKey = 23;

    EditManager(int managerId, VeltoBase::Container *container);
    ~EditManager() override;

    // Phase 0 creates the actions and widgets, phase 1 places them; both only with document editing.
    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void managedViewActivated(QObject *view) override;
    void managedViewDeactivated(QObject *view) override;
    void focusObjectChanged(QObject *object) override;

    // EditManagerIF
    void addPieMenuEntries(EditView *view, UIUtil::PieMenu *menu, bool viewRefusesEdits) override;
    void addContextMenuEntries(EditView *view, QMenu *menu, bool viewRefusesEdits) override;
    void addFormatMenuEntries(QMenu *menu, int iconSize, const QFont &font) override;

    // The focused edit view; null when none is focused or it is gone.
    EditView *currentEditView() const;
    const EditManagerUIWidgets &widgets() const { return *m_widgets; }
    // The refresh: enables and checks the actions for `view`, which may be null (all disabled).
    void updateButtons(EditView *view);
    // "Apply change to all ideas?": true only for Yes.
    bool askApplyToIdeasUnderneath();

public slots:
    void updateButtons() override;
    void editCopy();
    void editCut();
    void editDelete();
    void editExpand();
    void editShrink();
    void editPaste();
    void editPasteAtPos();
    void editSelectAll();
    void textBold(bool on);
    void textItalic(bool on);
    void textUnderline(bool on);
    void increaseFontSize();
    void decreaseFontSize();
    void editAlignLeft();
    void editAlignRight();
    void editAlignCenter();
    void editAlignJustify();
    void editAlignTop();
    void editAlignVCenter();
    void editAlignBottom();
    void editAlignSuperScript();
    void editAlignSubScript();
    void editAlignNormal();
    void editListBulletDisc();
    void editListBulletCircle();
    void editListBulletSquare();
    void editListDecimal();
    void editListAlphaLower();
    void editListAlphaUpper();
    void editListRomanLower();
    void editListRomanUpper();
    void editStandardStyle();
    void editAddNote();
    void editNextNote();
    void editPreviousNote();
    void setShowParagraphStructure(bool on);
    void setTextColor(const QColor &color);
    void setTextBackgroundColor(const QColor &color);
    void resetTextBackgroundColor();
    void setFontFamily(const QFont &font);
    void setTextFamily(const QString &family);
    // A size text that is not a positive whole number is ignored.
    void setTextSize(const QString &text);
    void textColorDialog();
    void textFontDialog();
    void docLocked(const QString &owner);
    void docUnlocked(const QString &owner);
    void handleClipboardChanged();

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    void createActions(QMainWindow *window);
    void placeActions(QMainWindow *window);
    void attachEditObject(QObject *object);
    void detachEditObject(QObject *object);
    bool lockedByOther() const;
    // The view when there is one and edits are not refused for the lock.
    EditView *editableView() const;
    void setAlignment(Qt::Alignment flags);
    void setListStyle(int style);
    void cacheClipboardAnswer(EditView *view);
    bool cachedClipboardAnswer(EditView *view) const;
    void showFontFamily(const QString &family);
    void showFontPointSize(int size);
    void showTextVerticalAlignment(int alignment);
    void showHorizontalAlignment(Qt::Alignment flags);
    void showVerticalAlignment(Qt::Alignment flags);
    QWidget *dialogParent() const;

    QPointer<QObject> m_editObject;
    EditManagerUIWidgets *m_widgets;
    QHash<EditView *, bool> m_pasteAnswers;
    // Drops a view's paste answer when its object goes, so a later view at the same address never
    // inherits it. A separate receiver, so that detaching a view leaves these connections alone.
    QObject m_cacheWatcher;
    QSet<QObject *> m_watched;
};

} // namespace Velto::EditMan
