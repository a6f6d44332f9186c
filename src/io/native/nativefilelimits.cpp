#include "io/native/nativefilelimits.h"

#include "foundation/kernel/exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace Velto::Persistence {

namespace {

QString limitsText(const char *text)
{
    return QCoreApplication::translate("Velto::Persistence::XMLDocImporter", text);
}

} // namespace

NativeFileLimits::NativeFileLimits(const QString &fileName)
    : m_fileName(fileName)
{ }

NativeFileLimits::NativeFileLimits(const QString &fileName, int depth)
    : m_fileName(fileName)
    , m_depth(depth)
{ }

void NativeFileLimits::checkSize(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.exists() && info.size() > maxFileSize) {
        throw Util::Exception(limitsText("The file %1 is larger than %2 MiB and is not read.")
                                  .arg(fileName)
                                  .arg(maxFileSize / (1024 * 1024)));
    }
}

void NativeFileLimits::scan(const QString &fileName)
{
    checkSize(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader reader(&file);
    NativeFileLimits limits(fileName);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            return;
        limits.check(reader);
    }
}

void NativeFileLimits::check(const QXmlStreamReader &reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement:
        if (++m_depth > maxDepth) {
            throw Util::Exception(
                limitsText("The file %1 nests elements deeper than %2 levels and is not read.")
                    .arg(m_fileName)
                    .arg(maxDepth));
        }
        ++m_elements;
        checkElementCount();
        break;
    case QXmlStreamReader::EndElement:
        --m_depth;
        break;
    case QXmlStreamReader::DTD:
    case QXmlStreamReader::EntityReference:
        // Entities can only be declared in a document type declaration; refusing it refuses them.
        throw Util::Exception(
            limitsText("The file %1 holds a document type or entity declaration and is not read.")
                .arg(m_fileName));
    default:
        break;
    }
}

void NativeFileLimits::addElements(int count)
{
    m_elements += qMin(count, maxElements + 1);
    checkElementCount();
}

void NativeFileLimits::checkElementCount() const
{
    if (m_elements > maxElements) {
        throw Util::Exception(limitsText("The file %1 holds more than %2 elements and is not read.")
                                  .arg(m_fileName)
                                  .arg(maxElements));
    }
}

} // namespace Velto::Persistence
