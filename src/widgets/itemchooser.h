#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace Velto::UIUtil {

// The modal item chooser of the toolkit (a list that cannot be edited), starting at item `current`,
// beside inputText() and like it: the splash screen goes first, and a DialogScript in force answers
// with an item's text from its text answers (a text that is no item cancels). The result is the chosen
// item's text; `ok` (may be null) tells whether the user accepted.
QString chooseItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
    int current = 0, bool *ok = nullptr);

} // namespace Velto::UIUtil
