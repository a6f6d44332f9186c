/*
 * Exports documents built in memory and checks the XML that comes out, as raw bytes, as parsed
 * elements and through outside tools. The tests share exportedBytes(), which asks the factory for
 * an exporter by type number and returns the file it wrote. elementTrail() then flattens those
 * bytes into a list of element names that can be compared in one step, and runOn() hands them to
 * xmllint or python3 for a verdict that does not depend on Qt. The last test instead compares
 * embedded pictures with a separate encoding, and the attribute test needs no document at all. The
 * tests build their own LiveDocument, so no document state passes between them.
 */
#include "document/ideas/ideanode.h"
#include "document/livedocument.h"
#include "foundation/settingssandbox.h"
#include "foundation/text/valuetext.h"
#include "io/iofactory.h"
#include "io/native/chunkedxmloutput.h"
#include "io/native/xmlstreamdocexporter.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtTest/QTest>

#include <memory>

using namespace Velto::Persistence;
using Velto::Document::IdeaNode;
using Velto::Document::LinkNode;

namespace {

// main() hands the address of this to runSandboxedTest() and initTestCase() reads it, so it has to
// live outside both.
QByteArray s_tmpRoot;

// The file an exporter of the factory type writes for the document.
QByteArray exportedBytes(LiveDocument &document, int type, const QPixmap &pixmap = QPixmap())
{
    // Declared before the exporter and the file, so both are destroyed before the directory is
    // removed. The content has been copied into the returned array by then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.vtd"));
    const std::unique_ptr<DocExporter> exporter(createExporter(type, dir.path()));
    // A type the factory does not know gives the same empty result as a file that cannot be
    // opened, so a caller that compares two exports must first check that one is not empty.
    if (!exporter)
        return {};
    exporter->setPixmap(pixmap);
    exporter->exportFile(path, &document);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every element name in document order, each as "name" or "name:title" when it has a title.
QStringList elementTrail(const QByteArray &bytes)
{
    QStringList trail;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A missing title and an empty one look alike here: both give the bare name. An element
        // Node with the title "root" becomes "Node:root".
        const QStringRef title = reader.attributes().value(QStringLiteral("title"));
        trail.append(reader.name().toString() + (title.isEmpty() ? QString() : ":" + title.toString()));
    }
    // Malformed XML replaces the whole trail with one entry, the parser's message, so a later
    // comparison fails instead of passing on the part read so far.
    return reader.hasError() ? QStringList { reader.errorString() } : trail;
}

// Runs a tool on the bytes written to a file; the tool's output, or a failure of the test.
QString runOn(const QByteArray &bytes, const QString &program, QStringList arguments, bool *ok)
{
    *ok = false;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.vtd"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    // Closing flushes the buffered bytes to disk before the tool opens the file by name.
    file.close();
    // The path comes last: xmllint takes it as the file to check, and a python3 script given with
    // -c sees it as sys.argv[1].
    arguments.append(path);
    QProcess process;
    process.start(program, arguments);
    // This is also false when the program could not be started, so a missing tool ends as ok ==
    // false with empty output.
    if (!process.waitForFinished(30000))
        return {};
    *ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // Error output is included so that a failed check can print the tool's own message. Trimming
    // drops the final newline, which lets a caller compare a printed line directly.
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}

} // namespace

class TestXMLStreamDocExporter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the first test. On Unix QTemporaryDir takes its base from TMPDIR,
    // so the directories made by the helpers land under the sandbox root, and the started tools
    // inherit the variable.
    void initTestCase() { qputenv("TMPDIR", s_tmpRoot); }

    void emptyDocumentEnvelope();
    void propertiesAreEscapedAndReadBack();
    void documentTypesWriteTheSameBytes();
    // Qt Test pairs this with the slot of the same name without "_data" and runs that slot once
    // for each row added here.
    void previewIsFittedPngInZ64_data();
    void previewIsFittedPngInZ64();
    void ideaElementsAreNamedByKind();
    void blankTemplateKeepsOnlyTheSkeleton();
    void attributesAreWrittenAsTheStreamWriterWritesThem();
    void picturesEncodedAheadAreEachWrittenWithTheirIdea();
};

void TestXMLStreamDocExporter::emptyDocumentEnvelope()
{
    LiveDocument document;
    const QByteArray bytes = exportedBytes(document, 1);
    // The declaration, line breaks and tabs are compared as raw bytes, because a parser would not
    // show them.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Velto "));
    // No pixmap was passed, yet the element is still expected, with an empty CDATA section.
    QVERIFY(bytes.contains(
        "\n\t<Preview encoding=\"z64\" format=\"png\" type=\"image\"><![CDATA[]]></Preview>\n"));
    QVERIFY(bytes.contains("\n\t\t\t<Canvas "));

    QXmlStreamReader reader(bytes);
    QVERIFY(reader.readNextStartElement());
    QStringList names;
    for (const QXmlStreamAttribute &attribute : reader.attributes())
        names.append(attribute.name().toString());
    // The reader keeps attributes in document order, so this fixes their order as well as their
    // names.
    QCOMPARE(
        names, (QStringList { "version", "contentver", "author", "title", "notes", "autosave", "locked" }));
    QCOMPARE(reader.attributes().value("version"), QStringLiteral("1.19"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                .match(reader.attributes().value("contentver").toString())
                .hasMatch());
    QCOMPARE(reader.attributes().value("autosave"), QStringLiteral("true"));
    QCOMPARE(reader.attributes().value("locked"), QStringLiteral("false"));

    const QStringList trail = elementTrail(bytes);
    QCOMPARE(trail.mid(0, 3), (QStringList { "Velto", "Preview", "DocumentSettings" }));
    const int root = trail.indexOf(QStringLiteral("Node:root"));
    // Entries 0 to 2 were checked above, so the root has to come later; a missing root gives -1
    // and fails here too.
    QVERIFY(root > 2);
    // The list runs to the end of the document, so an extra element after the root fails the
    // comparison.
    QCOMPARE(
        trail.mid(root), (QStringList { "Node:root", "Node:document", "Canvas:canvas", "Node:resources" }));
}

void TestXMLStreamDocExporter::propertiesAreEscapedAndReadBack()
{
    LiveDocument document;
    const QString author = QStringLiteral("Ann & <Bob> \"quoted\"");
    document.setAuthor(author);
    // Holds a non-ASCII letter, a CDATA end mark, an ampersand and single quotes.
    document.setTitle(QStringLiteral("Ma\u00efs ]]> & 'co'"));
    // XML parsers turn a raw line break or tab inside an attribute into a space, so these come
    // back unchanged only if they are written as character references.
    document.setNotes(QStringLiteral("line one\nline two\ttab"));
    document.setLocked(true);
    const QByteArray bytes = exportedBytes(document, 1);
    bool ok = false;
    const QString lint = runOn(bytes, QStringLiteral("xmllint"), { "--noout" }, &ok);
    QVERIFY2(ok, qPrintable(lint));

    QXmlStreamReader reader(bytes);
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.attributes().value("author").toString(), author);
    QCOMPARE(reader.attributes().value("title").toString(), document.title());
    QCOMPARE(reader.attributes().value("notes").toString(), document.notes());
    QCOMPARE(reader.attributes().value("locked"), QStringLiteral("true"));
}

void TestXMLStreamDocExporter::documentTypesWriteTheSameBytes()
{
    LiveDocument document;
    auto *centre = document.addIdea();
    document.addChildren(centre, { 4873, 2825 });
    QPixmap pixmap(40, 30);
    pixmap.fill(Qt::darkCyan);
    const QByteArray first = exportedBytes(document, 1, pixmap);
    // Two failed exports would both be empty and compare equal.
    QVERIFY(!first.isEmpty());
    QCOMPARE(exportedBytes(document, 2, pixmap), first);
}

void TestXMLStreamDocExporter::previewIsFittedPngInZ64_data()
{
    // The expected sizes fit a 400 x 300 box with the proportions kept. For 800 x 300 the scale is
    // min(400/800, 300/300) = 0.5, giving 400 x 150; for 40 x 30 it is 10, giving 400 x 300.
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QString>("written");
    QTest::newRow("wide") << QSize(800, 300) << QStringLiteral("400 150");
    QTest::newRow("tall") << QSize(100, 600) << QStringLiteral("50 300");
    QTest::newRow("small, scaled up") << QSize(40, 30) << QStringLiteral("400 300");
}

void TestXMLStreamDocExporter::previewIsFittedPngInZ64()
{
    QFETCH(QSize, source);
    QFETCH(QString, written);
    QPixmap pixmap(source);
    pixmap.fill(Qt::white);
    // The painter is a temporary, so it has finished with the pixmap by the end of this statement,
    // before the export reads it.
    QPainter(&pixmap).fillRect(0, 0, source.width() / 2, source.height() / 2, Qt::red);
    LiveDocument document;
    const QByteArray bytes = exportedBytes(document, 1, pixmap);

    // Decoded independently: Base64, a 4-byte big-endian length, a zlib stream holding a PNG.
    const QString script
        = QStringLiteral("import sys, re, base64, zlib, struct\n"
                         "s = open(sys.argv[1], encoding='utf-8').read()\n"
                         "m = re.search(r'<Preview[^>]*><!\\[CDATA\\[(.*?)\\]\\]>', s, re.S)\n"
                         "raw = base64.b64decode(m.group(1))\n"
                         "png = zlib.decompress(raw[4:])\n"
                         "assert struct.unpack('>I', raw[:4])[0] == len(png)\n"
                         "assert png[:8] == b'\\x89PNG\\r\\n\\x1a\\n'\n"
                         "print('%d %d' % struct.unpack('>II', png[16:24]))\n");
    bool ok = false;
    const QString output = runOn(bytes, QStringLiteral("python3"), { "-c", script }, &ok);
    // A failed assert in the script ends python3 with a non-zero exit code, and its traceback is
    // then in the output.
    QVERIFY2(ok, qPrintable(output));
    // The script prints the width and height from bytes 16 to 23 of the PNG, so this is the size
    // of the stored image.
    QCOMPARE(output, written);
}

void TestXMLStreamDocExporter::ideaElementsAreNamedByKind()
{
    LiveDocument document;
    auto *centre = document.addIdea(4873);
    document.addChildren(centre, { 2825, 262921, 66313 });
    const QStringList trail = elementTrail(exportedBytes(document, 1));
    // Entries are cut at the first colon, so an idea's title cannot stand in for an element name.
    for (const char *name : { "Text", "Hyperlink", "Image", "Table", "Link" })
        QVERIFY2(
            std::any_of(trail.begin(), trail.end(),
                [&](const QString &e) { return e.section(QLatin1Char(':'), 0, 0) == QLatin1String(name); }),
            name);
    QVERIFY(!trail.join(' ').contains(QStringLiteral("Unknown")));
}

void TestXMLStreamDocExporter::blankTemplateKeepsOnlyTheSkeleton()
{
    LiveDocument document;
    auto *centre = document.addIdea(4873);
    document.addChildren(centre, { 4873, 262921 });
    document.addData(QStringLiteral("notes.bin"), QByteArray("embedded"));

    // Type 3 shows that this document does export a blob and a link; without that, their absence
    // under type 4 would prove nothing.
    const QStringList full = elementTrail(exportedBytes(document, 3));
    QVERIFY(full.join(' ').contains(QStringLiteral("Blob")));
    QVERIFY(full.join(' ').contains(QStringLiteral("Link")));

    const QByteArray bytes = exportedBytes(document, 4);
    bool ok = false;
    const QString lint = runOn(bytes, QStringLiteral("xmllint"), { "--noout" }, &ok);
    QVERIFY2(ok, qPrintable(lint));
    const QStringList blank = elementTrail(bytes);
    for (const QString &element : blank) {
        // This loop also covers the elements before the root, which the skeleton comparison below
        // leaves out.
        const QString name = element.section(QLatin1Char(':'), 0, 0);
        for (const char *left : { "Text", "Image", "Link", "Blob", "Shape", "Idea", "Drawable" })
            QVERIFY2(name != QLatin1String(left), qPrintable(element));
    }
    QCOMPARE(blank.mid(0, 3), (QStringList { "Velto", "Preview", "DocumentSettings" }));
    const int root = blank.indexOf(QStringLiteral("Node:root"));
    // The root's variables come right after it, then the skeleton.
    QStringList skeleton = blank.mid(root);
    // The size is tested first because at(1) must not be called on a shorter list.
    QVERIFY(skeleton.size() > 1 && skeleton.at(1) == QLatin1String("Variable"));
    skeleton.removeAll(QStringLiteral("Variable"));
    QCOMPARE(skeleton, (QStringList { "Node:root", "Node:document", "Canvas:canvas", "Node:resources" }));
}

void TestXMLStreamDocExporter::attributesAreWrittenAsTheStreamWriterWritesThem()
{
    // Every UTF-16 code unit between plain letters, an empty value and plain ones: the attributes the
    // node writer appends itself are the stream writer's own, character for character.
    QString every;
    // The counter is an int because a 16-bit one would wrap after 0xffff and the loop would not
    // end. The letters keep surrogates apart, so no valid pair forms.
    for (int unit = 0; unit <= 0xffff; ++unit)
        every += QChar(ushort(unit)) + QStringLiteral("ab");
    const QVector<QString> values { every, QString(), QStringLiteral("Rivers & lakes"),
        QStringLiteral("<\"\">") };

    QString expected;
    QXmlStreamWriter stream(&expected);
    stream.writeStartElement(QStringLiteral("Idea"));
    for (const QString &value : values)
        stream.writeAttribute(QStringLiteral("title"), value);
    stream.writeEndElement();

    QString written;
    QXmlStreamWriter own(&written);
    // The start tag stays open until the writer is called again, so text appended straight to the
    // string lands inside the tag as its attributes.
    own.writeStartElement(QStringLiteral("Idea"));
    for (const QString &value : values)
        appendXmlAttribute(written, QLatin1String("title"), value);
    own.writeEndElement();

    // A mismatch in length is reported as two numbers; the check below reports no text, which
    // matters with a first value of 196608 code units.
    QCOMPARE(written.size(), expected.size());
    QVERIFY(written == expected);
}

void TestXMLStreamDocExporter::picturesEncodedAheadAreEachWrittenWithTheirIdea()
{
    // Enough pictures to be encoded on several threads before the tree is written: each idea's
    // element still holds its own picture, as encoding it alone writes it, and the next save the same.
    LiveDocument document;
    QHash<QString, QString> expected;
    for (int i = 0; i < 40; ++i) {
        IdeaNode *idea = document.addIdea(262921);
        QVERIFY(idea && idea->subtype() == IdeaNode::ImageIdea);
        // Widths run from 24 to 63, so no two pictures have the same size and a swapped pair would
        // be noticed.
        QImage picture(24 + i, 16, QImage::Format_ARGB32);
        // The hue reaches 39 * 9 = 351, inside the 0 to 359 that fromHsv() accepts.
        picture.fill(QColor::fromHsv(i * 9, 200, 220));
        picture.setPixel(i % 24, i % 16, qRgb(i, 0, 0));
        // The expected text is made from idea->image(), the picture as the idea holds it, so a
        // change made on setting it affects both sides alike.
        idea->setImage_p(picture);
        expected.insert(Velto::UIUtil::uuidToString(idea->id()),
            Velto::UIUtil::imageToCompressedBase64(idea->image(), QStringLiteral("PNG")));
    }
    const QByteArray first = exportedBytes(document, 1);
    QCOMPARE(exportedBytes(document, 1), first);

    QXmlStreamReader reader(first);
    // The id of the latest Image element; picture data met afterwards is matched to that idea.
    QString idea;
    int found = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("Image"))
            idea = reader.attributes().value(QStringLiteral("id")).toString();
        if (reader.name() == QLatin1String("ImagePNGImageZ64")) {
            QVERIFY(expected.contains(idea));
            QCOMPARE(reader.readElementText(), expected.value(idea));
            ++found;
        }
    }
    // A parse error also ends the loop, so it has to be told apart from the real end.
    QVERIFY(!reader.hasError());
    QCOMPARE(found, expected.size());
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QGuiApplication, TestXMLStreamDocExporter>(argc, argv, &s_tmpRoot);
}

#include "tst_xmlstreamdocexporter.moc"
