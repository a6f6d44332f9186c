#pragma once

#include <QList>

namespace Velto::DocWindowMan {

class DocWindow;

// An object that has a say when a document window closes (the document manager of each window).
// Registration is mutual: the client lists its windows and each window lists its clients; either
// side's destructor removes itself from the other.
class DocWindowClient
{
public:
    DocWindowClient();
    virtual ~DocWindowClient();

    // False refuses the close; later clients are then not asked.
    virtual bool canCloseDocWindow(DocWindow *window) = 0;
    // The close was accepted; the window removes the client right after.
    virtual void docWindowClosing(DocWindow *window) = 0;

    // Both idempotent and mutual.
    void addDocWindow(DocWindow *window);
    void removeDocWindow(DocWindow *window);
    QList<DocWindow *> docWindows() const;

private:
    DocWindowClient(const DocWindowClient &) = delete;
    DocWindowClient &operator=(const DocWindowClient &) = delete;

    // A removed entry becomes null and is reused first.
    QList<DocWindow *> m_windows;
};

} // namespace Velto::DocWindowMan
