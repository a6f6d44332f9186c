/*
 * Keeps the process-wide list of page factories and supplies the default behaviour of a settings
 * page. A factory enters the list in its constructor and leaves it in its destructor, and
 * factories() hands out the live ones of one kind.
 */
#include "app/settings/settingssubdialogfactory.h"

#include "app/settings/settingssubdialog.h"

namespace Velto::VeltoUtil {

namespace {

// Entries are emptied, never removed, so the list keeps its order while factories come and go.
QList<SettingsSubDialogFactory *> &registry()
{
    // Created on first use, so it exists before the first factory registers.
    static QList<SettingsSubDialogFactory *> list;
    return list;
}

} // namespace

SettingsSubDialogFactory::SettingsSubDialogFactory()
{
    QList<SettingsSubDialogFactory *> &list = registry();
    // With A, B and C listed, destroying B leaves A, null, C, and the next factory takes that
    // middle place.
    const int free = list.indexOf(nullptr);
    if (free >= 0)
        list[free] = this;
    else
        list.append(this);
}

SettingsSubDialogFactory::~SettingsSubDialogFactory()
{
    QList<SettingsSubDialogFactory *> &list = registry();
    const int index = list.indexOf(this);
    if (index >= 0)
        list[index] = nullptr;
}

QList<SettingsSubDialogFactory *> SettingsSubDialogFactory::factories(bool optionsPages)
{
    QList<SettingsSubDialogFactory *> result;
    for (SettingsSubDialogFactory *factory : qAsConst(registry())) {
        if (factory && factory->isOptionsPage() == optionsPages)
            result.append(factory);
    }
    return result;
}

SettingsSubDialog::SettingsSubDialog(QObject *document)
    : m_document(document)
{ }

SettingsSubDialog::~SettingsSubDialog() = default;

bool SettingsSubDialog::setCurrentSubPage(int)
{
    return false;
}

bool SettingsSubDialog::mayShow()
{
    return true;
}

void SettingsSubDialog::pageShown()
{ }

} // namespace Velto::VeltoUtil
