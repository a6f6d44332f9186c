/*
 * Formats list indexes and translates between colours and the entries of a colour-name box.
 * showColor() and colorAt() both go through the colour's text form, and showColor() relies on
 * fill() having loaded the same names.
 */
#include "widgets/colors/palettedialogparts.h"

#include "foundation/text/colornames.h"

#include <QComboBox>

namespace Velto::UIUtil::PaletteDialogParts {

QString indexText(int index)
{
    const QString text = QString::number(index);
    return text.size() < 2 ? QLatin1Char(' ') + text : text;
}

void fill(QComboBox *combo, const QStringList &names)
{
    combo->clear();
    combo->addItems(names);
}

void showColor(QComboBox *combo, const QStringList &names, const QColor &color)
{
    const QString text = colorToText(color);
    const int position = names.indexOf(text);
    if (position >= 0) {
        if (combo->count() == names.size() + 1)
            combo->removeItem(names.size());
        combo->setCurrentIndex(position);
        return;
    }
    // With 3 names the extra entry sits at position 3: it is added when the count is 3 and reused
    // when it is 4.
    if (combo->count() == names.size())
        combo->addItem(QString());
    combo->setCurrentIndex(names.size());
    combo->setItemText(names.size(), text);
}

QColor colorAt(const QComboBox *combo, int index)
{
    const QString text = combo->itemText(index);
    // The transparent colour shows as "none", which is no colour name.
    if (text == colorToText(QColor(Qt::transparent)))
        return QColor(Qt::transparent);
    return textToColor(text);
}

} // namespace Velto::UIUtil::PaletteDialogParts
