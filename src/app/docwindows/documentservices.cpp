/*
 * Keeps the process-wide pointer to the installed document services in a function-local static
 * QPointer, so installed() gives null once the object has been destroyed.
 */
#include "app/docwindows/documentservices.h"

#include <QPointer>

namespace Velto::DocMan {

namespace {

QPointer<DocumentServices> &installedServices()
{
    static QPointer<DocumentServices> services;
    return services;
}

} // namespace

DocumentServices::DocumentServices(QObject *parent)
    : QObject(parent)
{ }

DocumentServices::~DocumentServices() = default;

void DocumentServices::install(DocumentServices *services)
{
    installedServices() = services;
}

DocumentServices *DocumentServices::installed()
{
    return installedServices().data();
}

} // namespace Velto::DocMan
