/*
 * Compares a text with the clipboard's plain text, after ruling out a missing clipboard and one
 * owned by another program.
 */
#include "widgets/links/ownclipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Velto::VeltoUtil {

bool isOwnClipboardText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->ownsClipboard())
        return false;
    return clipboard->text(QClipboard::Clipboard) == text;
}

} // namespace Velto::VeltoUtil
