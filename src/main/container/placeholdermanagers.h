/*
 * Supplies a macro that writes a whole manager class from a namespace, a class name, a name text
 * and traits. Such a class has only a constructor taking id and container, the form make() in
 * containerimpl.cpp calls, and inherits the rest from PlaceholderManager. It has no Q_OBJECT, so
 * its meta object is PlaceholderManager's and qobject_cast cannot tell these classes apart.
 */
#pragma once

#include "app/docks/dockwidgetmanager.h"
#include "app/docwindows/docwindowmanager.h"
#include "app/menus/popupmenumanager.h"
#include "app/opman/operationmanager.h"
#include "app/settings/settingsuimanager.h"
#include "app/viewman/ribbonmanager.h"
#include "app/viewman/viewmanager.h"
#include "docman/filemenu/documentmanager.h"
#include "main/container/placeholdermanager.h"
#include "references/service/zoteromanager.h"

// The stand-ins of the thirty feature managers, under the names of the real classes, so that the
// container's typed pointers already point at them. A module that lands removes its line here.

#define VELTO_PLACEHOLDER_MANAGER(Namespace, Class, nameText, traits)                                        \
    namespace Velto::Namespace {                                                                             \
    class Class : public VeltoApp::PlaceholderManager                                                        \
    {                                                                                                        \
    public:                                                                                                  \
        Class(int managerId, VeltoBase::Container *container)                                                \
            : VeltoApp::PlaceholderManager(managerId, container, QStringLiteral(nameText), traits)           \
        { }                                                                                                  \
    };                                                                                                       \
    }

// Qualified from VeltoApp on, because it expands inside other namespaces below Velto. Traits
// combine with |, and the macros are undefined at the end so that including files do not see them.
#define VELTO_GUARD VeltoApp::PlaceholderManager::GuardsDocuments
#define VELTO_MESSAGES VeltoApp::PlaceholderManager::SendsMessagesToWindow

#undef VELTO_PLACEHOLDER_MANAGER
#undef VELTO_GUARD
#undef VELTO_MESSAGES
