#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace Velto::VeltoWidgets {

// A fixed-height drop-down list for tool bars, with a small caption underneath that shows only while
// tool buttons show their text labels ("usestextlabel"), so that it matches the buttons around it.
// It takes no keyboard focus, so a choice leaves the focus in the view the command acts on. The item
// interface is forwarded to the embedded combo box.
class ComboBox : public QWidget
{
    Q_OBJECT

public:
    // `size` is the tool-bar icon size in pixels: the box's height and icon size.
    ComboBox(const QString &caption, int size, QWidget *parent);

    // The caption, or an empty text once it has been deleted.
    QString labelText() const;
    QComboBox *comboBox() const { return m_comboBox; }

    virtual void insertItem(const QString &text, int index);
    virtual void insertItem(const QPixmap &pixmap, int index);
    virtual void changeItem(const QPixmap &pixmap, const QVariant &data, int index);
    virtual void changeItem(const QPixmap &pixmap, const QString &text, int index);
    virtual void changeItem(const QString &text, int index);
    virtual void changeItem(const QPixmap &pixmap, int index);
    // Appended items.
    virtual void insertItem(const QPixmap &pixmap, const QString &text, const QVariant &data);
    virtual void insertItem(const QPixmap &pixmap, const QVariant &data);
    virtual void insertItem(const QString &text);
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
    virtual void setFont(const QFont &font);
    virtual void setDuplicatesEnabled(bool on);
    virtual void setAutoCompletion(bool on);
    virtual void setCurrentText(const QString &text);
    virtual void setEditable(bool on);
    virtual bool editable() const;
    virtual void setInsertPolicy(int policy);
    // The first item whose whole text equals `text`; -1 when none.
    virtual int findItem(const QString &text, bool caseSensitive) const;
    virtual int currentItem() const;
    virtual QString currentText() const;
    virtual QVariant currentData() const;
    virtual QFont font() const;
    virtual int count() const;
    virtual QString text(int index) const;
    virtual QVariant itemData(int index, int role) const;

public slots:
    void usesLabelsToggled(bool on);

signals:
    void activated(int index);
    void activated(const QString &text);
    void currentTextEdited(const QString &text);

private:
    QIcon scaledIcon(const QPixmap &pixmap);

    QPointer<QLabel> m_label;
    QPointer<QComboBox> m_comboBox;
};

// Latin-1 texts of a null-terminated or counted C string array, as ComboBox::insertStrList reads them.
QStringList latin1Strings(const char **strings, int count);

} // namespace Velto::VeltoWidgets
