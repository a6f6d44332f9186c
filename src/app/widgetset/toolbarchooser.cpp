/*
 * Wraps a combo box and a caption in one widget and forwards item calls to the box. A derived
 * constructor creates the box and passes it to setUpChooser, which has to run before any item
 * method, since these use m_box unchecked. User choices come back through the two activated
 * signals, and the caption's visibility follows the application's text-label option.
 */
#include "app/widgetset/toolbarchooser.h"

#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"

#include <QCompleter>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Velto::VeltoWidgets {

ToolBarChooser::ToolBarChooser(QWidget *parent)
    : QWidget(parent)
{ }

// Meant to run once, from the derived constructor. It uses the AppEnv instance unchecked, so that
// must exist before a chooser is built.
void ToolBarChooser::setUpChooser(QComboBox *box, const QString &caption, int size)
{
    auto *layout = new QVBoxLayout(this);
    m_box = box;
    box->setIconSize(QSize(size, size));
    layout->addWidget(box);
    box->setMinimumHeight(size);
    box->setMaximumHeight(size);
    box->show();
    // QComboBox emits these only for a choice by the user, so setCurrentItem does not make the
    // chooser emit activated.
    connect(
        box, QOverload<int>::of(&QComboBox::activated), this, QOverload<int>::of(&ToolBarChooser::activated));
    connect(box, &QComboBox::textActivated, this, QOverload<const QString &>::of(&ToolBarChooser::activated));
    box->setFocusPolicy(Qt::NoFocus);

    m_label = new QLabel(this);
    layout->addWidget(m_label);
    m_label->setText(caption);
    m_label->setAlignment(Qt::AlignCenter);

    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    usesLabelsToggled(env->usesTextLabel());
    // Without a signaller the caption simply keeps the state set just above.
    if (OptionsUI::OptionsSignaller *signaller = env->signaller())
        connect(signaller, &OptionsUI::OptionsSignaller::usesTextLabelChanged, this,
            &ToolBarChooser::usesLabelsToggled);
}

void ToolBarChooser::usesLabelsToggled(bool on)
{
    if (!m_label)
        return;
    m_label->setVisible(on);
    // Showing or hiding the caption changes the size hint, and the surrounding layout has to learn
    // of it.
    updateGeometry();
}

QString ToolBarChooser::labelText() const
{
    return m_label ? m_label->text() : QString();
}

void ToolBarChooser::changeItem(const QString &text, int index)
{
    m_box->setItemText(index, text);
}

void ToolBarChooser::insertStringList(const QStringList &list, int index)
{
    m_box->insertItems(index, list);
}

void ToolBarChooser::insertStrList(const char **strings, int count, int index)
{
    if (!strings)
        return;
    QStringList list;
    // For { "a", null, "b" }, count 3 inserts "a" and "b", while count 0 stops at the null and
    // inserts only "a". With a count of 0 or less the array must therefore end in null.
    for (int i = 0; count > 0 ? i < count : strings[i] != nullptr; ++i) {
        if (strings[i])
            list.append(QString::fromLatin1(strings[i]));
    }
    m_box->insertItems(index, list);
}

void ToolBarChooser::removeItem(int index)
{
    m_box->removeItem(index);
}

void ToolBarChooser::setCurrentItem(int index)
{
    m_box->setCurrentIndex(index);
}

void ToolBarChooser::setCurrentItemSilently(int index)
{
    // Blocks the box itself, so code connected directly to it hears nothing either; the previous
    // block state is put back afterwards.
    const bool blocked = m_box->blockSignals(true);
    m_box->setCurrentIndex(index);
    m_box->blockSignals(blocked);
}

void ToolBarChooser::setSizeLimit(int count)
{
    // Limits the rows the open list shows at once, not how many items the box can hold.
    m_box->setMaxVisibleItems(count);
}

void ToolBarChooser::clear()
{
    m_box->clear();
}

void ToolBarChooser::setDuplicatesEnabled(bool on)
{
    // Concerns entries typed by the user; items inserted by the program may repeat regardless.
    m_box->setDuplicatesEnabled(on);
}

void ToolBarChooser::setAutoCompletion(bool on)
{
    // The toolkit's completion lives in the line edit of an editable box.
    QLineEdit *edit = m_box->lineEdit();
    if (!edit)
        return;
    // A completer already present is kept; a new one reads the box's model and belongs to the line
    // edit.
    if (!on)
        edit->setCompleter(nullptr);
    else if (!edit->completer())
        edit->setCompleter(new QCompleter(m_box->model(), edit));
}

// Renames the entry in the list rather than selecting another one, and does nothing while no item
// is current.
void ToolBarChooser::setCurrentText(const QString &text)
{
    const int index = m_box->currentIndex();
    if (index >= 0)
        m_box->setItemText(index, text);
}

int ToolBarChooser::findItem(const QString &text, bool caseSensitive) const
{
    return m_box->findText(text, caseSensitive ? Qt::MatchCaseSensitive : Qt::MatchExactly);
}

int ToolBarChooser::currentItem() const
{
    return m_box->currentIndex();
}

QString ToolBarChooser::currentText() const
{
    return m_box->currentText();
}

QFont ToolBarChooser::font() const
{
    return m_box->font();
}

int ToolBarChooser::count() const
{
    return m_box->count();
}

QString ToolBarChooser::text(int index) const
{
    return m_box->itemText(index);
}

} // namespace Velto::VeltoWidgets
