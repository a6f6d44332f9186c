/*
 * Registers a yes/no question as the callback that decides whether a URL may be opened; only Yes
 * allows it, and No is the preselected answer.
 */
#include "widgets/linkconfirmation.h"

#include "richtext/openurl.h"
#include "widgets/messageboxes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>

namespace Velto::UIUtil {

void installLinkConfirmation(QWidget *parent)
{
    // The callback can outlive the widget; the guarded pointer then gives null instead of a
    // dangling parent.
    QPointer<QWidget> guardedParent(parent);
    setUrlOpenConfirmation([guardedParent](const QUrl &url) {
        const QString target = url.isLocalFile() ? url.toLocalFile() : url.toDisplayString();
        const QMessageBox::StandardButton choice
            = questionMessage(guardedParent.data(), QCoreApplication::translate("Velto::UIUtil", "Open Link"),
                QCoreApplication::translate("Velto::UIUtil",
                    "The link '%1' may start a program on this computer.\nDo you want to open it?")
                    .arg(target),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        return choice == QMessageBox::Yes;
    });
}

} // namespace Velto::UIUtil
