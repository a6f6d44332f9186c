#pragma once

#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace Velto::UIUtil {
class ToolButtonMenu;
}

namespace Velto::FindMan {

// The find bar of a window: a text box filled from the shared recent texts, and a search button whose
// menu finds all, the next or the previous match, clears the box and sets the two search options. The
// button's face is the last kind of search, so a click repeats it. It sends the search mode as bits:
// 1 whole words, 2 case sensitive, 4 forward, 8 all matches.
class FinderToolBar : public QToolBar
{
    Q_OBJECT

public:
    enum How
    {
        WholeWords = 1,
        CaseSensitive = 2,
        Forward = 4,
        All = 8
    };

    FinderToolBar(QWidget *parent, const QString &title, bool withClose, int iconSize);
    ~FinderToolBar() override;

    // The Find All entry and the text box; Find Next and Find Previous stay usable.
    void setFindEnabled(bool enabled);

    QComboBox *textBox() const { return m_textBox; }
    QToolButton *searchButton() const;
    QToolButton *closeButton() const { return m_closeButton; }
    QAction *findAllAction() const { return m_findAll; }
    QAction *findNextAction() const { return m_findNext; }
    QAction *findPreviousAction() const { return m_findPrevious; }
    QAction *clearAction() const { return m_clear; }
    QAction *caseSensitiveAction() const { return m_caseSensitive; }
    QAction *wholeWordsAction() const { return m_wholeWords; }

signals:
    void findClicked(const QString &what, int how);
    void clearClicked();

public slots:
    void findAll();
    void findNext();
    void findPrevious();
    // Empties this bar's own box only; the shared list keeps its texts.
    void clear();
    void hideToolBar();
    void setFocus();
    void handleStringsChanged(const QStringList &strings);

private:
    void search(QAction *used, int direction);

    QPointer<UIUtil::ToolButtonMenu> m_searchButton;
    QPointer<QAction> m_findAll;
    QPointer<QAction> m_findNext;
    QPointer<QAction> m_findPrevious;
    QPointer<QAction> m_clear;
    QPointer<QAction> m_caseSensitive;
    QPointer<QAction> m_wholeWords;
    QPointer<QComboBox> m_textBox;
    QPointer<QToolButton> m_closeButton;
    bool m_withClose;
    int m_iconSize;
};

} // namespace Velto::FindMan
