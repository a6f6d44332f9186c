#pragma once

#include "foundation/kernel/singleton.h"

#include <QObject>
#include <QStringList>

namespace Velto::FindMan {

// The recent search texts shared by the finders of every window, sorted case-sensitively and free of
// duplicates. Kept in memory only: each run starts empty.
class FindStringsSingleton : public QObject, public Util::SingletonOf<FindStringsSingleton>
{
    Q_OBJECT
    friend class Util::SingletonOf<FindStringsSingleton>;

public:
    ~FindStringsSingleton() override;

    QStringList strings() const { return m_strings; }
    // Takes the list without duplicates and tells every finder.
    void setStrings(const QStringList &strings);
    // An empty text or one already listed changes nothing.
    void addString(const QString &text);

    void cleanUp() override { }

signals:
    void stringsChanged(const QStringList &strings);

private:
    FindStringsSingleton() = default;

    QStringList m_strings;
};

} // namespace Velto::FindMan
