#include "io/native/xmldocversionreader.h"

#include "foundation/io/xmltree.h"
#include "foundation/kernel/exception.h"
#include "io/native/nativefilelimits.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

namespace Velto::Persistence {

namespace {

QString versionReaderText(const char *text)
{
    return QCoreApplication::translate("XMLDocVersionReader", text);
}

// The content side of the probe: the version of the "Velto" elements met.
class XMLDocVersionParser
{
public:
    void startElement(const QXmlStreamReader &reader)
    {
        if (reader.qualifiedName() != QLatin1String("Velto"))
            return;
        found = true;
        for (const QXmlStreamAttribute &attribute : reader.attributes()) {
            if (attribute.qualifiedName() == QLatin1String("version"))
                version.setFromString(attribute.value().toString());
        }
    }

    Util::VersionId version { 0, 0, 0 };
    bool found = false;
};

// The error side of the probe: the parser's fatal error in the program's words.
class XMLDocVersionHandler
{
public:
    static Util::Exception fatalError(const QXmlStreamReader &reader)
    {
        return Util::Exception(versionReaderText("Fatal error on line %1 column %2 '%3'")
                                   .arg(reader.lineNumber())
                                   .arg(reader.columnNumber())
                                   .arg(reader.errorString()));
    }
};

} // namespace

XMLDocVersionReader::XMLDocVersionReader()
    : m_version(0, 0, 0)
{ }

Util::VersionId XMLDocVersionReader::read(const QString &fileName, Util::XmlTree *tree)
{
    m_limitBroken = false;
    QFile file(fileName);
    if (!file.exists())
        throw Util::Exception(versionReaderText("Failed to find file %1").arg(fileName));
    m_limitBroken = true;
    NativeFileLimits::checkSize(fileName);
    m_limitBroken = false;
    if (!file.open(QIODevice::ReadOnly))
        throw Util::Exception(versionReaderText("Failed to parse file."));

    if (tree)
        tree->reserveFor(file.size());
    XMLDocVersionParser parser;
    NativeFileLimits limits(fileName);
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) {
            throw Util::Exception::withContext(
                XMLDocVersionHandler::fatalError(reader), versionReaderText("Failed to parse file."));
        }
        m_limitBroken = true;
        limits.check(reader);
        m_limitBroken = false;
        if (reader.isStartElement())
            parser.startElement(reader);
        if (tree)
            tree->addToken(reader);
    }
    m_version = parser.version;
    m_foundVelto = parser.found;
    return m_version;
}

} // namespace Velto::Persistence
