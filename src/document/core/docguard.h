#pragma once

#include <QPointer>
#include <QString>

#include <functional>

namespace Velto::DocLib {

class Doc;

// The mix-in through which a feature manager asks whether the current document of its window is
// locked, and takes or releases the run-time lock under its own name.
class DocGuard
{
public:
    // Answers the document shown in the current window of a window container; installed at start-up
    // by the application, which knows its containers and windows.
    using CurrentDocumentResolver = std::function<Doc *(QObject *container)>;
    static void setCurrentDocumentResolver(CurrentDocumentResolver resolver);

    DocGuard(QObject *container, const QString &name);
    virtual ~DocGuard();

    // Locked by a manager or by the document's stored flag.
    bool isDocLocked() const;
    bool isLockedByMe() const;
    // Only an unlocked document whose stored flag is off can be locked.
    bool lockDoc();
    bool unlockDoc();

protected:
    // Null when the container, its window or the document is missing.
    Doc *currentDocument() const;

private:
    QString m_name;
    QPointer<QObject> m_container;
};

} // namespace Velto::DocLib
