#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>

class QFontComboBox;
class QLabel;

namespace Velto::VeltoWidgets {

// The font-family chooser of the tool bars: like ComboBox, a fixed-height box with a caption that
// follows "usestextlabel" and no keyboard focus of its own.
class FontComboBox : public QWidget
{
    Q_OBJECT

public:
    FontComboBox(const QString &caption, int size, QWidget *parent);

    QFontComboBox *fontComboBox() const { return m_fontComboBox; }
    QString labelText() const;

    virtual void insertItem(const QPixmap &pixmap, const QString &text, int index);
    virtual void insertItem(const QString &text, int index);
    virtual void insertItem(const QPixmap &pixmap, int index);
    // As insertItem, with the chooser's signals blocked.
    virtual void insertItemSilently(const QPixmap &pixmap, const QString &text, int index);
    virtual void insertItemSilently(const QString &text, int index);
    virtual void insertItemSilently(const QPixmap &pixmap, int index);
    virtual void changeItem(const QString &text, int index);
    virtual void changeItem(const QPixmap &pixmap, int index);
    virtual void insertStringList(const QStringList &list, int index);
    virtual void insertStrList(const char **strings, int count, int index);
    virtual void removeItem(int index);
    virtual void setCurrentItem(int index);
    virtual void setCurrentItemSilently(int index);
    virtual void setSizeLimit(int count);
    virtual void clear();
    // The chooser's font only; the caption keeps its own.
    virtual void setFont(const QFont &font);
    virtual void setDuplicatesEnabled(bool on);
    virtual void setAutoCompletion(bool on);
    virtual void setCurrentText(const QString &text);
    virtual int findItem(const QString &text, bool caseSensitive) const;
    virtual int currentItem() const;
    virtual QString currentText() const;
    virtual QFont font() const;
    virtual int count() const;
    virtual QString text(int index) const;

public slots:
    void usesLabelsToggled(bool on);
    void setCurrentFont(const QFont &font);

signals:
    void activated(int index);
    void activated(const QString &text);
    void currentFontChanged(const QFont &font);

private slots:
    void handleCurrentFontChanged(const QFont &font);

private:
    QLabel *m_label = nullptr;
    QFontComboBox *m_fontComboBox = nullptr;
};

} // namespace Velto::VeltoWidgets
