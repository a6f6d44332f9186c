#pragma once

#include <QPointer>

namespace Velto::DocLib {

class Doc;

// The mix-in of the windows and views that show a document. Each holder counts itself in the
// document's container references, and the document is deleted when the last holder of any kind lets
// it go, so a view never loses the document its window still shows.
class DocContainer
{
public:
    DocContainer(Doc *doc, int kind);
    virtual ~DocContainer();

    // Null when none or when it was destroyed.
    virtual Doc *doc() const;
    virtual void refreshDoc() = 0;
    // Called by setDoc while both documents are still alive. (A document window announces the
    // change with its own signal docPtrChanged, hence the different name.)
    virtual void docChanged(Doc *oldDoc, Doc *newDoc) = 0;

    // Holds the new document; the old one is deleted when nobody holds it any more.
    void setDoc(Doc *newDoc);
    int kind() const { return m_kind; }

private:
    DocContainer(const DocContainer &) = delete;
    DocContainer &operator=(const DocContainer &) = delete;

    int m_kind;
    QPointer<Doc> m_doc;
};

} // namespace Velto::DocLib
