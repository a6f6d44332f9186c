#pragma once

#include "foundation/kernel/singleton.h"
#include "foundation/settings/variablecontainer.h"
#include "foundation/settings/variabledef.h"

#include <QList>
#include <QPixmap>
#include <QString>

class QObject;
class QWidget;

namespace Velto::Util {
class VariableContainer;
}

namespace Velto::UIUtil {
class SettingsContainer;
}

namespace Velto::VeltoUtil {

class SettingsSubDialog;

// The plug-in side of a settings page: each page module has one factory, created once and kept until
// shut-down. Constructing a factory registers it in one process-wide list (taking the first free entry),
// destroying it frees its entry; the settings dialogs find their pages there.
class SettingsSubDialogFactory : public Util::Singleton
{
public:
    ~SettingsSubDialogFactory() override;
    void cleanUp() override { }

    // The page's name, shown under its button and in the group title.
    virtual QString title() const = 0;
    virtual QPixmap pixmap() const = 0;
    // Whether the page exists in the running program.
    virtual bool isEnabled() const = 0;
    // A new page over the container (options pages) or the document (document pages).
    virtual SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
        = 0;
    // Options pages: a new container of the page's module over `variables`, owned by the dialog.
    // Document pages: null.
    virtual UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions)
        = 0;
    virtual void dialogClosed() { }
    // The page's place among the buttons; also the number that opens the dialog on it. Unique.
    virtual int order() const = 0;
    virtual bool isOptionsPage() const = 0;

    // The registered factories of one kind, in registration order.
    static QList<SettingsSubDialogFactory *> factories(bool optionsPages);

protected:
    SettingsSubDialogFactory();
};

} // namespace Velto::VeltoUtil
