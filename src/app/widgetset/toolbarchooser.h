#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace Velto::VeltoWidgets {

// What the tool-bar choosers (ComboBox, FontComboBox) share: an embedded box of fixed height with a
// caption underneath that shows only while tool buttons show their text labels ("usestextlabel"),
// no keyboard focus, and the older list-box style item interface forwarded to the box.
class ToolBarChooser : public QWidget
{
    Q_OBJECT

public:
    // The caption, or an empty text once it has been deleted.
    QString labelText() const;

    virtual void changeItem(const QString &text, int index);
    virtual void insertStringList(const QStringList &list, int index);
    // Latin-1 texts: `count` entries, or up to the first null one when count is 0 or less. Null entries
    // are skipped.
    virtual void insertStrList(const char **strings, int count, int index);
    virtual void removeItem(int index);
    virtual void setCurrentItem(int index);
    // Selects the item without any signal of the box reaching anyone.
    virtual void setCurrentItemSilently(int index);
    virtual void setSizeLimit(int count);
    virtual void clear();
    virtual void setDuplicatesEnabled(bool on);
    virtual void setAutoCompletion(bool on);
    // Replaces the text of the current item.
    virtual void setCurrentText(const QString &text);
    // The first item whose whole text equals `text`; -1 when none.
    virtual int findItem(const QString &text, bool caseSensitive) const;
    virtual int currentItem() const;
    virtual QString currentText() const;
    virtual QFont font() const;
    virtual int count() const;
    virtual QString text(int index) const;

public slots:
    void usesLabelsToggled(bool on);

signals:
    void activated(int index);
    void activated(const QString &text);

protected:
    explicit ToolBarChooser(QWidget *parent);
    // Puts the box and the caption into the layout, fixes the box's height and takes the focus away;
    // the caption starts hidden or shown by the option and follows its changes.
    void setUpChooser(QComboBox *box, const QString &caption, int size);

    QPointer<QLabel> m_label;
    QPointer<QComboBox> m_box;
};

} // namespace Velto::VeltoWidgets
