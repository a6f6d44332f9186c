#pragma once

#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

namespace Velto::Platform {

// What the office exports use of an automation container: an object reached by a program identifier,
// whose members are called by their signature texts ("SaveAs(const QVariant &,const QVariant &)") or
// plain names with variant arguments. A failing call answers null (or an invalid variant) and reports
// itself through exception(); callers check every answer.
class AutomationObject : public QObject
{
    Q_OBJECT

public:
    explicit AutomationObject(QObject *parent = nullptr);
    ~AutomationObject() override;

    // A sub-object by name or signature; the caller owns it. Null when there is none.
    virtual AutomationObject *querySubObject(const char *name, const QVariantList &arguments = {}) = 0;
    // Calls a method or a property setter; its answer, or an invalid variant.
    virtual QVariant dynamicCall(const char *name, const QVariantList &arguments = {}) = 0;
    // Property access by name; these hide QObject's own on purpose, as the container's do.
    virtual QVariant property(const char *name) = 0;
    virtual bool setProperty(const char *name, const QVariant &value) = 0;

    // This object as an argument where a member expects an object ("IDispatch*").
    QVariant asVariant() { return QVariant::fromValue(static_cast<QObject *>(this)); }
    // The object an argument carries, or null.
    template <class T> static T *fromVariant(const QVariant &value)
    {
        return qobject_cast<T *>(value.value<QObject *>());
    }

signals:
    void exception(int code, const QString &source, const QString &description, const QString &help);
};

// Makes the automation object of a program identifier ("Word.Application"); null when no program
// answers to it. The caller owns it.
std::unique_ptr<AutomationObject> createAutomationObject(const QString &programId);
// Replaces the factory (tests record calls through it); an empty function restores the real one.
void setAutomationFactory(std::function<AutomationObject *(const QString &programId)> factory);

// Packs named members into one archive (a zip file for the office formats); empty bytes on failure.
// The platform has no archive writer of its own: the program installs one at start-up.
using PackageWriter = std::function<QByteArray(const QVector<QPair<QString, QByteArray>> &members)>;
void setPackageWriter(PackageWriter writer);
PackageWriter packageWriter();

} // namespace Velto::Platform
