#include "app/widgetset/fontcombobox.h"

#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"
#include "app/widgetset/combobox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Velto::VeltoWidgets {

FontComboBox::FontComboBox(const QString &caption, int size, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);

    m_fontComboBox = new QFontComboBox(this);
    m_fontComboBox->setEditable(false);
    m_fontComboBox->setIconSize(QSize(size, size));
    layout->addWidget(m_fontComboBox);
    m_fontComboBox->setMinimumHeight(size);
    m_fontComboBox->setMaximumHeight(size);
    m_fontComboBox->setMaximumWidth(int(m_fontComboBox->width() * 0.8));
    m_fontComboBox->show();
    connect(m_fontComboBox, QOverload<int>::of(&QComboBox::activated), this,
        QOverload<int>::of(&FontComboBox::activated));
    connect(m_fontComboBox, &QComboBox::textActivated, this,
        QOverload<const QString &>::of(&FontComboBox::activated));
    connect(
        m_fontComboBox, &QFontComboBox::currentFontChanged, this, &FontComboBox::handleCurrentFontChanged);
    m_fontComboBox->setFocusPolicy(Qt::NoFocus);
    if (QLineEdit *edit = m_fontComboBox->lineEdit())
        edit->setFocusPolicy(Qt::NoFocus);
    if (QAbstractItemView *view = m_fontComboBox->view())
        view->setFocusPolicy(Qt::NoFocus);
    m_fontComboBox->setEditable(false);

    m_label = new QLabel(this);
    layout->addWidget(m_label);
    m_label->setText(caption);
    m_label->setAlignment(Qt::AlignCenter);

    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    m_label->setVisible(env->usesTextLabel());
    if (OptionsUI::OptionsSignaller *signaller = env->signaller())
        connect(signaller, &OptionsUI::OptionsSignaller::usesTextLabelChanged, this,
            &FontComboBox::usesLabelsToggled);
}

QString FontComboBox::labelText() const
{
    return m_label ? m_label->text() : QString();
}

void FontComboBox::usesLabelsToggled(bool on)
{
    if (!m_label)
        return;
    m_label->setVisible(on);
    updateGeometry();
}

void FontComboBox::setCurrentFont(const QFont &font)
{
    m_fontComboBox->setCurrentFont(font);
}

void FontComboBox::handleCurrentFontChanged(const QFont &font)
{
    emit currentFontChanged(font);
}

void FontComboBox::insertItem(const QPixmap &pixmap, const QString &text, int index)
{
    m_fontComboBox->insertItem(index, QIcon(pixmap), text);
    m_fontComboBox->setMaximumWidth(pixmap.width() + 24);
}

void FontComboBox::insertItem(const QString &text, int index)
{
    m_fontComboBox->insertItem(index, text);
}

void FontComboBox::insertItem(const QPixmap &pixmap, int index)
{
    insertItem(pixmap, QString(), index);
}

void FontComboBox::insertItemSilently(const QPixmap &pixmap, const QString &text, int index)
{
    const bool blocked = m_fontComboBox->blockSignals(true);
    insertItem(pixmap, text, index);
    m_fontComboBox->blockSignals(blocked);
}

void FontComboBox::insertItemSilently(const QString &text, int index)
{
    const bool blocked = m_fontComboBox->blockSignals(true);
    insertItem(text, index);
    m_fontComboBox->blockSignals(blocked);
}

void FontComboBox::insertItemSilently(const QPixmap &pixmap, int index)
{
    insertItemSilently(pixmap, QString(), index);
}

void FontComboBox::changeItem(const QString &text, int index)
{
    m_fontComboBox->setItemText(index, text);
}

void FontComboBox::changeItem(const QPixmap &pixmap, int index)
{
    m_fontComboBox->setItemIcon(index, QIcon(pixmap));
}

void FontComboBox::insertStringList(const QStringList &list, int index)
{
    m_fontComboBox->insertItems(index, list);
}

void FontComboBox::insertStrList(const char **strings, int count, int index)
{
    if (strings)
        m_fontComboBox->insertItems(index, latin1Strings(strings, count));
}

void FontComboBox::removeItem(int index)
{
    m_fontComboBox->removeItem(index);
}

void FontComboBox::setCurrentItem(int index)
{
    m_fontComboBox->setCurrentIndex(index);
}

void FontComboBox::setCurrentItemSilently(int index)
{
    const bool blocked = m_fontComboBox->blockSignals(true);
    m_fontComboBox->setCurrentIndex(index);
    m_fontComboBox->blockSignals(blocked);
}

void FontComboBox::setSizeLimit(int count)
{
    m_fontComboBox->setMaxVisibleItems(count);
}

void FontComboBox::clear()
{
    m_fontComboBox->clear();
}

void FontComboBox::setFont(const QFont &font)
{
    m_fontComboBox->setFont(font);
}

void FontComboBox::setDuplicatesEnabled(bool on)
{
    m_fontComboBox->setDuplicatesEnabled(on);
}

void FontComboBox::setAutoCompletion(bool on)
{
    if (QLineEdit *edit = m_fontComboBox->lineEdit()) {
        if (!on)
            edit->setCompleter(nullptr);
        else if (!edit->completer())
            edit->setCompleter(new QCompleter(m_fontComboBox->model(), edit));
    }
}

void FontComboBox::setCurrentText(const QString &text)
{
    const int index = m_fontComboBox->currentIndex();
    if (index >= 0)
        m_fontComboBox->setItemText(index, text);
}

int FontComboBox::findItem(const QString &text, bool caseSensitive) const
{
    return m_fontComboBox->findText(text, caseSensitive ? Qt::MatchCaseSensitive : Qt::MatchExactly);
}

int FontComboBox::currentItem() const
{
    return m_fontComboBox->currentIndex();
}

QString FontComboBox::currentText() const
{
    return m_fontComboBox->currentText();
}

QFont FontComboBox::font() const
{
    return m_fontComboBox->font();
}

int FontComboBox::count() const
{
    return m_fontComboBox->count();
}

QString FontComboBox::text(int index) const
{
    return m_fontComboBox->itemText(index);
}

} // namespace Velto::VeltoWidgets
