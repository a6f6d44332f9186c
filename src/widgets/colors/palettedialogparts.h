#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QComboBox;

// What the two palette dialogs share. Their colour-name combo boxes hold every colour name, plus one
// extra last entry with the text form of a colour that has no name.
namespace Velto::UIUtil::PaletteDialogParts {

// The index column's text: a blank in front of one-digit indexes keeps 1 to 99 in numeric order when
// the column is sorted as text.
QString indexText(int index);

void fill(QComboBox *combo, const QStringList &names);
// Selects the colour's name, or the extra entry holding its text form.
void showColor(QComboBox *combo, const QStringList &names, const QColor &color);
// The colour of an entry; "none" is the transparent colour. Invalid for an unreadable text.
QColor colorAt(const QComboBox *combo, int index);

} // namespace Velto::UIUtil::PaletteDialogParts
