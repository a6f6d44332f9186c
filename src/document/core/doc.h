#pragma once

#include "foundation/kernel/versionid.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>

namespace Velto::DocLib {

class DocumentManagerDocIF;

// The base of every document object: what the document manager, the windows and the properties dialog
// need of a document without knowing its content. File name, caption, title, notes and author; the
// dirty flag; the stored lock flag and the run-time lock held by a named feature manager; the content
// version that counts changes; autosave; the document's id and its slot in the registry of open
// documents; and how many windows and views hold it (see DocContainer).
class Doc : public QObject
{
    Q_OBJECT

public:
    // Holder kinds of the container references.
    enum HolderKind
    {
        DocumentWindow = 0,
        ViewFrame = 1,
    };

    // `owner` made the document; when it implements DocumentManagerDocIF it hears of locks and is
    // asked to write autosave copies.
    explicit Doc(QObject *owner = nullptr);
    ~Doc() override;

    // Content version major and minor both 0.
    virtual bool isUnchanged() const;
    virtual bool isDirty() const;
    virtual QString fileName() const;
    virtual QString fileFolder() const;
    virtual QString autoSaveFileName() const;
    virtual Util::VersionId autoSavedVersion() const;
    // Also marks the work done so far as autosaved.
    virtual void setAutoSavedVersion(const Util::VersionId &version);
    virtual QString caption() const;
    virtual void setAutoSaveFileName(const QString &name);
    virtual bool autoSaveAllowed() const;
    // Does not re-evaluate the timer.
    virtual void setAutoSaveAllowed(bool allowed);
    virtual QDateTime lastAutoSaveTime() const;
    virtual QString title() const;
    // Does not make the document dirty.
    virtual void setTitle(const QString &title);
    virtual QString notes() const;
    virtual void setNotes(const QString &notes);
    virtual QString author() const;
    virtual void setAuthor(const QString &author);
    virtual bool isLocked() const;
    virtual void setLocked(bool locked);
    virtual bool extraFlag() const;
    virtual void setExtraFlag(bool on);
    virtual QString fileEncoding() const;
    virtual void setFileEncoding(const QString &encoding);

    // Left to the document class: the base answers nothing.
    virtual int ideaCount() const;
    virtual int shapeCount() const;
    virtual int embeddedImageCount() const;
    virtual int embeddedImageBytes() const;
    virtual QString documentTitle() const;
    virtual bool canRecordOperations() const;
    // Asks the owner for an autosave copy when the content changed (by an edit, an undo or a redo)
    // since the last one; what open editors hold counts, so they are asked to hand it over first.
    virtual void autoSave();

    Util::VersionId contentVersion() const { return m_contentVersion; }
    // Also the autosaved version: a document just read or saved needs no autosave copy.
    void setContentVersion(const Util::VersionId &version);
    void resetContentVersion();
    // A native save starts a new major version: major + 1, minor and patch 0. Like the reset, it
    // leaves the autosaved version alone; restoreContentVersion() undoes it when the save fails.
    void raiseMajorVersion();
    void restoreContentVersion(const Util::VersionId &version) { m_contentVersion = version; }
    // Whether changes were made (edits, undo or redo) since the last autosave copy or save.
    bool hasNewerWork() const { return m_changeCount != m_autoSavedChangeCount; }

    QString lockOwner() const { return m_lockOwner; }
    // The run-time lock: only the holder's name releases it.
    bool lock(const QString &name);
    bool unlock(const QString &name);
    // A held lock is announced again to the new owner.
    void setOwner(QObject *owner);
    QObject *owner() const { return m_owner; }

    void addContainerReference(int kind);
    void releaseContainerReference(int kind);
    int containerReferenceCount(int kind) const;
    int totalContainerReferenceCount() const;

    QUuid id() const { return m_id; }
    int registryNumber() const { return m_registryNumber; }
    bool isAutoSaveTimerActive() const { return m_autoSaveTimer.isActive(); }
    int autoSaveTimerInterval() const { return m_autoSaveTimer.interval(); }

public slots:
    virtual void setFileName(const QString &fileName);
    virtual void setCaption(const QString &caption);
    virtual void setIsDirty(bool dirty);
    virtual void setDirty();
    virtual void setClean();
    virtual void setSafe();
    virtual void cleanUp();
    void checkAutoSaveTimer();
    void variableChanged(const QString &name);

signals:
    void fileNameChanged(const QString &fileName);
    void dirtyChanged(bool dirty);
    void captionChanged(const QString &caption);
    void lockChanged(bool locked);

protected:
    // The document object counts each change here, undo and redo included; the autosaved version
    // stays.
    void changeContentVersion(const Util::VersionId &version)
    {
        m_contentVersion = version;
        ++m_changeCount;
    }

private slots:
    void callAutoSave();

private:
    DocumentManagerDocIF *managerInterface() const;

    QPointer<QObject> m_owner;
    QMap<int, int> m_containerReferences;
    QString m_lockOwner;
    QUuid m_id;
    Util::VersionId m_contentVersion;
    QString m_fileName;
    bool m_dirty = false;
    QString m_title;
    QString m_notes;
    QString m_author;
    bool m_locked = false;
    QString m_caption;
    int m_registryNumber = -1;
    bool m_extraFlag = false;
    QString m_fileEncoding;
    QTimer m_autoSaveTimer;
    QString m_autoSaveFileName;
    Util::VersionId m_autoSavedVersion;
    // Autosave compares these: undo lowers the version, so the version cannot tell newer work.
    quint64 m_changeCount = 0;
    quint64 m_autoSavedChangeCount = 0;
    QDateTime m_lastAutoSaveTime;
    bool m_autoSaveAllowed = true;
};

} // namespace Velto::DocLib
