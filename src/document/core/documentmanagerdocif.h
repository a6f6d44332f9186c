#pragma once

#include <QString>
#include <QtGlobal>

namespace Velto::DocLib {

class Doc;

// What the owner of a document (the document manager) offers it: lock announcements and autosave.
class DocumentManagerDocIF
{
public:
    virtual ~DocumentManagerDocIF() = default;

    virtual void docLocked(const QString &name) = 0;
    virtual void docUnlocked(const QString &name) = 0;
    // Writes the autosave copy of the document; false when it cannot or did not.
    virtual bool autoSaveDocument(Doc *doc) = 0;
    // Hands what the document's open editors hold (a title being typed) to the document, so that
    // autosave sees it as a change even when nothing else changed since the last copy.
    virtual void finishEditing(Doc *doc) { Q_UNUSED(doc) }
};

} // namespace Velto::DocLib
