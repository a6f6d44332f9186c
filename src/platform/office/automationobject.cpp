/*
 * Keeps two process-wide hooks, an object factory and an archive packer, and answers program
 * identifiers through the installed factory or, without one, with the built-in Word object.
 */
#include "platform/office/automationobject.h"

#include "platform/office/localwordapplication.h"

namespace Velto::Platform {

namespace {

std::function<AutomationObject *(const QString &)> s_automationFactory;
PackageWriter s_packageWriter;

} // namespace

AutomationObject::AutomationObject(QObject *parent)
    : QObject(parent)
{ }

AutomationObject::~AutomationObject() = default;

std::unique_ptr<AutomationObject> createAutomationObject(const QString &programId)
{
    // An installed factory decides alone: its null answer is passed on, with no fallback to the
    // built-in object.
    if (s_automationFactory)
        return std::unique_ptr<AutomationObject>(s_automationFactory(programId));
    if (programId == QLatin1String("Word.Application"))
        return std::make_unique<LocalWordApplication>();
    return nullptr;
}

void setAutomationFactory(std::function<AutomationObject *(const QString &programId)> factory)
{
    s_automationFactory = std::move(factory);
}

void setPackageWriter(PackageWriter writer)
{
    s_packageWriter = std::move(writer);
}

PackageWriter packageWriter()
{
    return s_packageWriter;
}

} // namespace Velto::Platform
