#include "app/widgetset/combobox.h"

#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Velto::VeltoWidgets {

QStringList latin1Strings(const char **strings, int count)
{
    QStringList list;
    if (!strings)
        return list;
    for (int i = 0; count > 0 ? i < count : strings[i] != nullptr; ++i) {
        if (strings[i])
            list.append(QString::fromLatin1(strings[i]));
    }
    return list;
}

ComboBox::ComboBox(const QString &caption, int size, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);

    m_comboBox = new QComboBox(this);
    m_comboBox->setIconSize(QSize(size, size));
    layout->addWidget(m_comboBox);
    m_comboBox->setMinimumHeight(size);
    m_comboBox->setMaximumHeight(size);
    m_comboBox->show();
    connect(m_comboBox, QOverload<int>::of(&QComboBox::activated), this,
        QOverload<int>::of(&ComboBox::activated));
    connect(
        m_comboBox, &QComboBox::textActivated, this, QOverload<const QString &>::of(&ComboBox::activated));
    m_comboBox->setFocusPolicy(Qt::NoFocus);
    m_comboBox->setEditable(false);

    m_label = new QLabel(this);
    layout->addWidget(m_label);
    m_label->setText(caption);
    m_label->setAlignment(Qt::AlignCenter);

    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    usesLabelsToggled(env->usesTextLabel());
    m_label->setFont(m_comboBox->font());
    if (OptionsUI::OptionsSignaller *signaller = env->signaller())
        connect(signaller, &OptionsUI::OptionsSignaller::usesTextLabelChanged, this,
            &ComboBox::usesLabelsToggled);
}

void ComboBox::usesLabelsToggled(bool on)
{
    if (!m_label)
        return;
    m_label->setVisible(on);
    updateGeometry();
}

QString ComboBox::labelText() const
{
    return m_label ? m_label->text() : QString();
}

QIcon ComboBox::scaledIcon(const QPixmap &pixmap)
{
    m_comboBox->setMaximumWidth(pixmap.width() + 24);
    return QIcon(pixmap.scaled(m_comboBox->iconSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void ComboBox::insertItem(const QString &text, int index)
{
    m_comboBox->insertItem(index, text);
}

void ComboBox::insertItem(const QPixmap &pixmap, int index)
{
    m_comboBox->insertItem(index, scaledIcon(pixmap), QString());
}

void ComboBox::changeItem(const QPixmap &pixmap, const QVariant &data, int index)
{
    m_comboBox->setItemIcon(index, QIcon(pixmap));
    m_comboBox->setItemData(index, data, Qt::UserRole);
}

void ComboBox::changeItem(const QPixmap &pixmap, const QString &text, int index)
{
    m_comboBox->setItemIcon(index, QIcon(pixmap));
    m_comboBox->setItemText(index, text);
}

void ComboBox::changeItem(const QString &text, int index)
{
    m_comboBox->setItemText(index, text);
}

void ComboBox::changeItem(const QPixmap &pixmap, int index)
{
    m_comboBox->setItemIcon(index, QIcon(pixmap));
}

void ComboBox::insertItem(const QPixmap &pixmap, const QString &text, const QVariant &data)
{
    const QIcon icon = scaledIcon(pixmap);
    m_comboBox->addItem(icon, text, data);
}

void ComboBox::insertItem(const QPixmap &pixmap, const QVariant &data)
{
    const QIcon icon = scaledIcon(pixmap);
    m_comboBox->addItem(icon, QString(), data);
}

void ComboBox::insertItem(const QString &text)
{
    m_comboBox->addItem(text);
}

void ComboBox::insertStringList(const QStringList &list, int index)
{
    m_comboBox->insertItems(index, list);
}

void ComboBox::insertStrList(const char **strings, int count, int index)
{
    if (strings)
        m_comboBox->insertItems(index, latin1Strings(strings, count));
}

void ComboBox::removeItem(int index)
{
    m_comboBox->removeItem(index);
}

void ComboBox::setCurrentItem(int index)
{
    m_comboBox->setCurrentIndex(index);
}

void ComboBox::setCurrentItemSilently(int index)
{
    const bool blocked = m_comboBox->blockSignals(true);
    m_comboBox->setCurrentIndex(index);
    m_comboBox->blockSignals(blocked);
}

void ComboBox::setSizeLimit(int count)
{
    m_comboBox->setMaxVisibleItems(count);
}

void ComboBox::clear()
{
    m_comboBox->clear();
}

void ComboBox::setFont(const QFont &font)
{
    m_comboBox->setFont(font);
    if (m_label)
        m_label->setFont(font);
}

void ComboBox::setDuplicatesEnabled(bool on)
{
    m_comboBox->setDuplicatesEnabled(on);
}

void ComboBox::setAutoCompletion(bool on)
{
    // The toolkit's completion lives in the line edit of an editable box.
    if (QLineEdit *edit = m_comboBox->lineEdit()) {
        if (!on)
            edit->setCompleter(nullptr);
        else if (!edit->completer())
            edit->setCompleter(new QCompleter(m_comboBox->model(), edit));
    }
}

void ComboBox::setCurrentText(const QString &text)
{
    const int index = m_comboBox->currentIndex();
    if (index >= 0)
        m_comboBox->setItemText(index, text);
}

void ComboBox::setEditable(bool on)
{
    m_comboBox->setEditable(on);
    if (on) {
        connect(m_comboBox->lineEdit(), &QLineEdit::textEdited, this, &ComboBox::currentTextEdited);
        m_comboBox->setFocusPolicy(Qt::ClickFocus);
    } else {
        m_comboBox->setFocusPolicy(Qt::NoFocus);
    }
}

bool ComboBox::editable() const
{
    return m_comboBox->isEditable();
}

void ComboBox::setInsertPolicy(int policy)
{
    m_comboBox->setInsertPolicy(QComboBox::InsertPolicy(policy));
}

int ComboBox::findItem(const QString &text, bool caseSensitive) const
{
    return m_comboBox->findText(text, caseSensitive ? Qt::MatchCaseSensitive : Qt::MatchExactly);
}

int ComboBox::currentItem() const
{
    return m_comboBox->currentIndex();
}

QString ComboBox::currentText() const
{
    return m_comboBox->currentText();
}

QVariant ComboBox::currentData() const
{
    return m_comboBox->currentData(Qt::UserRole);
}

QFont ComboBox::font() const
{
    return m_comboBox->font();
}

int ComboBox::count() const
{
    return m_comboBox->count();
}

QString ComboBox::text(int index) const
{
    return m_comboBox->itemText(index);
}

QVariant ComboBox::itemData(int index, int role) const
{
    return m_comboBox->itemData(index, role);
}

} // namespace Velto::VeltoWidgets
