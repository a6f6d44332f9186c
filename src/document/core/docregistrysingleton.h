#pragma once

#include "foundation/kernel/singleton.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVector>

namespace Velto::DocLib {

class Doc;

// The list of open documents. Every document enters it when constructed and leaves it when destroyed;
// a freed slot is reused, so a document's slot number is small and stable for its life.
class DocRegistrySingleton : public QObject, public Util::SingletonOf<DocRegistrySingleton>
{
    Q_OBJECT
    friend class Util::SingletonOf<DocRegistrySingleton>;

public:
    ~DocRegistrySingleton() override;

    // The slot index: the first free one, else a new one at the end.
    int registerDoc(Doc *doc);
    // Announces docUnregistered with the document's autosave file name.
    void unregisterDoc(Doc *doc);
    // Exact comparison after converting both names to native separators; the lowest slot wins.
    Doc *findByFileName(const QString &name) const;
    Doc *findById(const QUuid &id) const;
    bool isRegistered(const QString &name) const { return findByFileName(name); }
    bool isRegistered(const QUuid &id) const { return findById(id); }
    void cleanUp() override { }

signals:
    void docUnregistered(const QString &autoSaveFileName);

private:
    DocRegistrySingleton() = default;

    QVector<QPointer<Doc>> m_docs;
};

} // namespace Velto::DocLib
