/*
 * Keeps the state every document shares and drives its autosave, while counts and content are left
 * to derived classes. Changes raise a counter, and setAutoSavedVersion copies that counter, so a
 * difference between the two means there is work to write. The timer fires callAutoSave, which
 * goes through autoSave to the owner, and checkAutoSaveTimer starts, restarts or stops that timer
 * when the settings change. The owner is held weakly and is told of locks and asked for copies
 * only while it exists and implements DocumentManagerDocIF.
 */
#include "document/core/doc.h"

#include "document/core/autosaveoptions.h"
#include "document/core/docregistrysingleton.h"
#include "document/core/documentmanagerdocif.h"
#include "foundation/kernel/clock.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"

#include <QFileInfo>
#include <climits>

namespace Velto::DocLib {

Doc::Doc(QObject *owner)
    : m_owner(owner)
    , m_id(QUuid::createUuid())
    , m_contentVersion("0.0.0")
{
    m_registryNumber = DocRegistrySingleton::instance()->registerDoc(this);
    AutoSaveOptions::registerDefinitions();
    connect(UIUtil::SettingsVariableContainerSingleton::instance(),
        qOverload<const QString &>(&UIUtil::SettingsVariableContainerSingleton::variableChanged), this,
        &Doc::variableChanged);
    connect(&m_autoSaveTimer, &QTimer::timeout, this, &Doc::callAutoSave);
    // During construction the virtual autoSaveAllowed resolves to Doc's own version, so an
    // override in a derived class has no say in this first start.
    checkAutoSaveTimer();
}

Doc::~Doc()
{
    DocRegistrySingleton::instance()->unregisterDoc(this);
}

bool Doc::isUnchanged() const
{
    // The patch number does not count: 0.0.5 is still unchanged, 0.1.0 is not.
    return m_contentVersion.major() == 0 && m_contentVersion.minor() == 0;
}

bool Doc::isDirty() const
{
    return m_dirty;
}

QString Doc::fileName() const
{
    return m_fileName;
}

QString Doc::fileFolder() const
{
    // Works on the text alone, without looking at the disk; a bare file name gives ".".
    return QFileInfo(m_fileName).path();
}

QString Doc::autoSaveFileName() const
{
    return m_autoSaveFileName;
}

Util::VersionId Doc::autoSavedVersion() const
{
    return m_autoSavedVersion;
}

void Doc::setAutoSavedVersion(const Util::VersionId &version)
{
    m_autoSavedVersion = version;
    // Makes hasNewerWork false until the next counted change.
    m_autoSavedChangeCount = m_changeCount;
}

QString Doc::caption() const
{
    return m_caption;
}

void Doc::setAutoSaveFileName(const QString &name)
{
    m_autoSaveFileName = name;
}

bool Doc::autoSaveAllowed() const
{
    return m_autoSaveAllowed;
}

void Doc::setAutoSaveAllowed(bool allowed)
{
    m_autoSaveAllowed = allowed;
}

QDateTime Doc::lastAutoSaveTime() const
{
    return m_lastAutoSaveTime;
}

QString Doc::title() const
{
    return m_title;
}

void Doc::setTitle(const QString &title)
{
    if (title != m_title)
        m_title = title;
}

QString Doc::notes() const
{
    return m_notes;
}

void Doc::setNotes(const QString &notes)
{
    if (notes == m_notes)
        return;
    m_notes = notes;
    setDirty();
}

QString Doc::author() const
{
    return m_author;
}

void Doc::setAuthor(const QString &author)
{
    if (author == m_author)
        return;
    m_author = author;
    setDirty();
}

bool Doc::isLocked() const
{
    return m_locked;
}

void Doc::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    setDirty();
}

bool Doc::extraFlag() const
{
    return m_extraFlag;
}

void Doc::setExtraFlag(bool on)
{
    m_extraFlag = on;
}

QString Doc::fileEncoding() const
{
    return m_fileEncoding;
}

void Doc::setFileEncoding(const QString &encoding)
{
    m_fileEncoding = encoding;
}

int Doc::ideaCount() const
{
    return 0;
}

int Doc::shapeCount() const
{
    return 0;
}

int Doc::embeddedImageCount() const
{
    return 0;
}

int Doc::embeddedImageBytes() const
{
    return 0;
}

QString Doc::documentTitle() const
{
    return QString();
}

bool Doc::canRecordOperations() const
{
    return false;
}

void Doc::setFileName(const QString &fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged(m_fileName);
}

void Doc::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit captionChanged(m_caption);
}

void Doc::setIsDirty(bool dirty)
{
    // Repeated calls with the same value stay silent, so dirtyChanged marks real transitions only.
    if (dirty == m_dirty)
        return;
    m_dirty = dirty;
    emit dirtyChanged(m_dirty);
}

void Doc::setDirty()
{
    setIsDirty(true);
}

void Doc::setClean()
{
    setIsDirty(false);
}

void Doc::setSafe()
{ }

void Doc::cleanUp()
{ }

void Doc::setContentVersion(const Util::VersionId &version)
{
    m_contentVersion = version;
    setAutoSavedVersion(version);
}

void Doc::resetContentVersion()
{
    m_contentVersion = Util::VersionId("0.0.0");
}

void Doc::raiseMajorVersion()
{
    // For example 2.3.1 becomes 3.0.0. The change counter stays, so this alone does not make an
    // autosave due.
    m_contentVersion = Util::VersionId(m_contentVersion.major() + 1, 0, 0);
}

DocumentManagerDocIF *Doc::managerInterface() const
{
    // Null when the owner was destroyed, as QPointer then clears itself, or when it is of another
    // type; callers must test the result.
    return dynamic_cast<DocumentManagerDocIF *>(m_owner.data());
}

bool Doc::lock(const QString &name)
{
    // A null name would make a lock that nobody can release.
    if (!m_lockOwner.isNull() || name.isNull())
        return false;
    // Stored before anyone is told, so the manager and the listeners already find the lock held.
    m_lockOwner = name;
    if (DocumentManagerDocIF *manager = managerInterface())
        manager->docLocked(m_lockOwner);
    emit lockChanged(true);
    return true;
}

bool Doc::unlock(const QString &name)
{
    if (name.isNull() || m_lockOwner.isNull() || name != m_lockOwner)
        return false;
    m_lockOwner = QString();
    if (DocumentManagerDocIF *manager = managerInterface())
        manager->docUnlocked(name);
    emit lockChanged(false);
    return true;
}

void Doc::setOwner(QObject *owner)
{
    m_owner = owner;
    if (m_owner && !m_lockOwner.isNull()) {
        const QString name = m_lockOwner;
        // Cleared first because lock refuses while a holder is set. Listeners therefore get
        // lockChanged(true) again without a false in between.
        m_lockOwner = QString();
        lock(name);
    }
}

void Doc::addContainerReference(int kind)
{
    ++m_containerReferences[kind];
}

void Doc::releaseContainerReference(int kind)
{
    const auto it = m_containerReferences.find(kind);
    // Stops at zero so that a surplus release of one kind cannot cancel a holder of another: -1
    // and 1 would total 0, and DocContainer would delete a document still shown.
    if (it != m_containerReferences.end() && it.value() > 0)
        --it.value();
}

int Doc::containerReferenceCount(int kind) const
{
    return m_containerReferences.value(kind, 0);
}

int Doc::totalContainerReferenceCount() const
{
    int total = 0;
    for (const int count : m_containerReferences)
        total += count;
    return total;
}

void Doc::checkAutoSaveTimer()
{
    if (autoSaveAllowed() && AutoSaveOptions::autoSaveFiles()) {
        // The setting is outside input: a huge value must not overflow the milliseconds.
        const qint64 interval = qint64(AutoSaveOptions::autoSaveIntervalSecs()) * 1000;
        if (m_autoSaveTimer.isActive())
            m_autoSaveTimer.stop();
        // An interval of zero or less leaves the timer stopped. Large ones are capped: 3,000,000
        // seconds are 3,000,000,000 ms, above INT_MAX, so the timer gets 2,147,483,647.
        if (interval >= 1000)
            m_autoSaveTimer.start(int(qMin<qint64>(interval, INT_MAX)));
    } else if (m_autoSaveTimer.isActive()) {
        m_autoSaveTimer.stop();
    }
}

void Doc::variableChanged(const QString &name)
{
    if (name == QLatin1String("autosaveintervalsecs") || name == QLatin1String("autosavefiles"))
        checkAutoSaveTimer();
}

void Doc::callAutoSave()
{
    autoSave();
    // Noted after each timer run, even when autoSave found nothing to write; a direct call to
    // autoSave does not set it.
    m_lastAutoSaveTime = Util::Clock::currentDateTime();
}

void Doc::autoSave()
{
    if (!m_owner || !autoSaveAllowed() || !AutoSaveOptions::autoSaveFiles())
        return;
    DocumentManagerDocIF *manager = managerInterface();
    // A title typed for longer than the interval is work too, though nothing else changed.
    if (manager)
        manager->finishEditing(this);
    // Must come after finishEditing, since text handed over by an open editor can raise the
    // counter. Returning here leaves the repeating timer running.
    if (m_changeCount == m_autoSavedChangeCount)
        return;
    if (manager) {
        // Only a successful copy marks the work as saved; after a failure the counters still
        // differ and the next run tries again.
        if (manager->autoSaveDocument(this))
            setAutoSavedVersion(m_contentVersion);
    }
    // Restarts the full interval, so it is measured from the end of the writing.
    checkAutoSaveTimer();
}

} // namespace Velto::DocLib
