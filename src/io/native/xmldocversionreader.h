#pragma once

#include "foundation/kernel/versionid.h"

#include <QString>
#include <QtGlobal>

namespace Velto::Util {
class XmlTree;
}

class QIODevice;
class QByteArray;

namespace Velto::Persistence {

// Finds the format version of a native file: one streaming pass over the whole file that takes the
// "version" attribute of every "Velto" element (the last one wins), so that a file that is not
// well-formed anywhere fails here, before anything is read from it. The same pass keeps
// the file within the bounds of NativeFileLimits, so that nothing reads a hostile file further.
class XMLDocVersionReader
{
public:
    XMLDocVersionReader();

    // The version found, 0.0.0 when the file has no "Velto" element or that has no "version". Throws
    // Util::Exception when the file is missing, breaks a bound or does not parse. Given a tree, the
    // same pass builds the file into it, each token once it has kept the bounds, so that a file of
    // the current version is parsed only once.
    Util::VersionId read(const QString &fileName, Util::XmlTree *tree = nullptr);
    // The same over a file's bytes read before; `fileName` names it in messages.
    Util::VersionId read(const QByteArray &bytes, const QString &fileName, Util::XmlTree *tree);

    Util::VersionId version() const { return m_version; }
    // Whether the parse met a "Velto" element at all.
    bool foundVeltoElement() const { return m_foundVelto; }
    // Whether the last read failed on a bound rather than on the file's syntax.
    bool limitBroken() const { return m_limitBroken; }

    // A tree of a file of at least `minFileSize` bytes is built in up to `maxRuns` parts at once, on
    // threads of their own, and joined; by default from 1 MiB in as many parts as the machine has
    // threads, at most 8. Errors and bounds stay those of the single pass: a file the parts do not
    // read cleanly is read again in one pass.
    void setPartedBuild(qint64 minFileSize, int maxRuns);
    // The parts the last read built its tree from; 0 when it read the file in one pass.
    int partCount() const { return m_partCount; }
    // The elements the last read met.
    int elementCount() const { return m_elementCount; }

private:
    bool readInParts(const char *data, qint64 size, const QString &fileName, Util::XmlTree &tree);
    Util::VersionId readStream(QIODevice *device, qint64 size, const QString &fileName, Util::XmlTree *tree);

    Util::VersionId m_version;
    bool m_foundVelto = false;
    bool m_limitBroken = false;
    qint64 m_partedMinFileSize;
    // 0 for as many as the machine has threads.
    int m_partedMaxRuns = 0;
    int m_partCount = 0;
    int m_elementCount = 0;
};

} // namespace Velto::Persistence
