#pragma once

#include "foundation/settings/settingscontainer.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>

namespace Velto::Util {
class VariableDef;
}

namespace Velto::PhraseBankOptionsUI {

class PhraseBankOptionsSignaller;

// One phrase-bank file in use and whether it holds macros.
using PhraseBankFile = QPair<QString, bool>;
using PhraseBankFileList = QList<PhraseBankFile>;

// Whether phrase-bank look-up is on, and which phrase-bank files are used. The file list is kept twice:
// as one comma-separated record of paths, and as one "path,flag" line per file that also keeps the
// macro flags. The second wins on reading; both are written together.
class PhraseBankOptionsContainer : public UIUtil::SettingsContainer
{
public:
    static constexpr int containerId = 22;

    PhraseBankOptionsContainer(Util::VariableContainer *values, Util::VariableDefTable *definitions);
    ~PhraseBankOptionsContainer() override;

    // Enters the three definitions in the catalogue. Once at start-up.
    static void registerVariables();
    // Stage 0 registers the defaults again; other stages do nothing.
    void initDefaults(int stage);

    // False whenever the phrase-bank feature is off, whatever is stored.
    bool phraseBankEnabled() const;
    void setPhraseBankEnabled(bool enabled);
    PhraseBankFileList phraseBankFiles() const;
    // Writes nothing when the list equals the stored one.
    void setPhraseBankFiles(const PhraseBankFileList &files);

    // Drops the three stored values so their defaults apply; the store announces no removal.
    void resetToDefaults();

    // Made on first request as a child of the store; null when the store is no QObject.
    PhraseBankOptionsSignaller *signaller();

    static const Util::VariableDef &definition(const char *key);

    // The two stored forms of a file list, and the list read back from them.
    static QString filesText(const PhraseBankFileList &files);
    static QString macroFilesText(const PhraseBankFileList &files);
    static PhraseBankFileList filesFromTexts(const QString &filesText, const QString &macroFilesText);

private:
    QVariant read(const char *key) const;

    QPointer<PhraseBankOptionsSignaller> m_signaller;
};

// Turns the store's changes of container 22 into typed signals.
class PhraseBankOptionsSignaller : public QObject
{
    Q_OBJECT

public:
    PhraseBankOptionsSignaller(Util::VariableContainer *store, QObject *storeObject, const char *name);

signals:
    // The stored value, without the feature test of the getter.
    void phraseBankEnabledChanged(bool enabled);
    // The stored paths, one element each.
    void phraseBankFilesChanged(const QStringList &paths);

public slots:
    void handleVariableChanged(int containerId, const QString &name);

private:
    Util::VariableContainer *m_store;
};

// Enters the definitions and lets the application environment make the container.
void registerPhraseBankOptions();

} // namespace Velto::PhraseBankOptionsUI
