#pragma once

#include <QUuid>

namespace Velto::Util {

// A new random identity (version 4, as QUuid::createUuid makes), drawn from a generator of the
// calling thread that the system's entropy seeded once. The system source itself costs about a
// microsecond a call, which a paste or a read of tens of thousands of nodes feels.
QUuid freshUuid();

// Base of everything identified by a QUuid (document nodes, shapes). The identity is never null.
class IDItem
{
public:
    // A null uuid is replaced by a newly created one.
    explicit IDItem(const QUuid &uuid = QUuid());
    virtual ~IDItem();

    // Subclasses that keep an index by identity override it to re-key themselves.
    virtual void setUuid(const QUuid &uuid);
    QUuid uuid() const { return m_uuid; }

    // A fresh identity, set through the virtual setUuid() so that overrides re-key.
    void renewUuid();

private:
    QUuid m_uuid;
};

} // namespace Velto::Util
