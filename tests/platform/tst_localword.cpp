/*
 * Drives a LocalWordApplication through its string-named automation calls and checks the outcome
 * twice over: on the live objects, and in the XML of the package it saves. initTestCase installs
 * the function that turns package members into zip bytes, and init then gives every test a fresh
 * application, document and selection. savePackage writes whatever m_document points to into the
 * shared temporary folder, and packageMember and savedParagraphs read that file back. Tests that
 * open another document therefore put it into m_document before saving. Failed calls show up as a
 * null object or invalid variant together with an exception signal, which the tests count with a
 * QSignalSpy.
 */
#include "foundation/io/archiveentry.h"
#include "foundation/io/zip.h"
#include "platform/office/localwordapplication.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

using namespace Velto::Platform;
using Object = std::unique_ptr<AutomationObject>;

namespace {

// The paragraphs of a saved package's document.xml: style id, text, and field instructions.
struct SavedParagraph
{
    // The style id, such as "Heading1", not the display name; empty when the paragraph names no
    // style.
    QString style;
    QString text;
    // Pieces are trimmed and joined with nothing between them, so two fields in one paragraph run
    // together, as in "REF _Ref1 \hREF _Ref2 \h".
    QString instructions;
};

// Opens the archive anew on each call. An empty result stands for an unreadable archive and a
// missing member as well as an empty one, so callers compare the content instead of testing for
// success.
QByteArray packageMember(const QString &path, const QString &member)
{
    Velto::Util::Zip zip(path);
    if (!zip.open(QIODevice::ReadOnly))
        return QByteArray();
    // The cast passes a null entry on and turns an entry that is not a file into null, so the one
    // check below covers both.
    const auto *entry = dynamic_cast<const Velto::Util::ArchiveFile *>(zip.rootDir()->findEntry(member));
    return entry ? entry->data() : QByteArray();
}

// Reads document.xml as a stream: a paragraph start appends a record, and the style, text and
// field elements that follow fill the last record. Table cells hold paragraphs too, so those come
// out in document order among the rest. With an empty path or broken XML the list ends where the
// reader stopped, and only xmlError tells why.
QList<SavedParagraph> savedParagraphs(const QString &path, QString *xmlError = nullptr)
{
    QList<SavedParagraph> paragraphs;
    QXmlStreamReader xml(packageMember(path, QStringLiteral("word/document.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // name() leaves the namespace prefix out, so "p" matches w:p, whereas the attribute
        // lookups below need the full "w:val".
        if (xml.name() == QLatin1String("p"))
            paragraphs.append(SavedParagraph());
        else if (xml.name() == QLatin1String("pStyle") && !paragraphs.isEmpty())
            paragraphs.last().style = xml.attributes().value(QStringLiteral("w:val")).toString();
        else if (xml.name() == QLatin1String("t") && !paragraphs.isEmpty())
            paragraphs.last().text += xml.readElementText();
        else if (xml.name() == QLatin1String("instrText") && !paragraphs.isEmpty())
            paragraphs.last().instructions += xml.readElementText().trimmed();
    }
    // Written on success as well, as an empty string, so that an old message in the caller's
    // variable does not survive.
    if (xmlError)
        *xmlError = xml.hasError() ? xml.errorString() : QString();
    return paragraphs;
}

// Returns the path of the written picture, or an empty string if saving failed. The name may
// contain a subfolder, such as images/a.png; it is created first because QImage::save does not
// make folders.
QString pngFile(const QString &folder, const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = QDir(folder).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG") ? path : QString();
}

} // namespace

// QtTest runs the private slots in the order they are declared, apart from initTestCase, init and
// the _data slot, which it calls at their own times. The order matters for the two converter
// tests, which share m_dir. The helpers below are not slots, so they are not run as tests.
class TestLocalWord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void selectionMovesOverPositions();
    void nextStepsOverWords();
    void headingStylesReachThePackage();
    void tablesOfContentsListHeadingsAndUpdate();
    void fieldsAndTablesOfFigures();
    void picturesAreEmbeddedAndCounted();
    void hugePicturesAreRefused();
    void openedPagesLinkOnlyTheirOwnPictures();
    void damagedPagesOpenOrFail();
    void lockFilesMarkDocumentsOpen_data();
    void lockFilesMarkDocumentsOpen();
    void unknownMembersReportAndAnswerNull();
    void textsAreEscapedAndControlsDropped();
    void word97WithoutLibreOfficeFails();
    void hangingConverterIsKilled();
    void captionsAreNumberedAndCrossReferenced();
    void tablesHoldCellsAndRefuseBadSizes();
    void sourcesCitationsAndHyperlinks();

private:
    void makeDocument();
    QString savePackage();

    // Shared by all tests and kept for the whole run, so files left by one test are still there
    // for the next.
    QTemporaryDir m_dir;
    // Declared before the objects obtained from it: members are destroyed in reverse order, so the
    // selection and the document go before their application.
    std::unique_ptr<LocalWordApplication> m_word;
    Object m_document;
    Object m_selection;
};

// A failed check here makes QtTest skip the test functions, so none runs without a usable folder.
void TestLocalWord::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Builds the archive in memory and hands the bytes over only once close() has succeeded,
    // because a zip file gets its directory at the end. An empty array reports failure.
    setPackageWriter([](const QVector<QPair<QString, QByteArray>> &members) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        Velto::Util::Zip zip(&buffer);
        if (!zip.open(QIODevice::WriteOnly))
            return QByteArray();
        for (const auto &m : members)
            zip.writeFile(m.first, QString(), QString(), m.second.constData(), m.second.size());
        return zip.close() ? bytes : QByteArray();
    });
}

// Runs before every test function and every data row. If a check in here fails, QtTest does not
// run the test, so the tests use m_document and m_selection without testing them for null.
void TestLocalWord::init()
{
    makeDocument();
}

// Lets go of the old selection and document first, since they came from the application that the
// next assignment destroys. Then it walks the same path as a client would: application, Documents,
// a new document, and the selection inside it.
void TestLocalWord::makeDocument()
{
    m_selection.reset();
    m_document.reset();
    m_word = std::make_unique<LocalWordApplication>();
    const Object documents(m_word->querySubObject("Documents"));
    QVERIFY(documents);
    m_document.reset(
        documents->querySubObject("Add(QVariant&, QVariant&, QVariant&, QVariant&)", { "", 0, 0, 0 }));
    QVERIFY(m_document);
    m_selection.reset(m_word->querySubObject("Selection"));
    QVERIFY(m_selection);
}

// Saves m_document and returns the path, or an empty string if SaveAs raised an exception or left
// no file. An empty path gives savedParagraphs an empty list, so callers that skip the check still
// fail at their comparison. Format 12 asks for a .docx package; the tests for .doc files pass 0.
QString TestLocalWord::savePackage()
{
    // Static, so the numbering runs on across tests and several saves within one test do not
    // overwrite one another.
    static int count = 0;
    const QString path = m_dir.filePath(QStringLiteral("saved%1.docx").arg(++count));
    QSignalSpy failures(m_document.get(), &AutomationObject::exception);
    m_document->dynamicCall("SaveAs(const QVariant &,const QVariant &)", { path, 12 });
    return failures.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

// Positions count characters, with the selection running from Start up to but not including End.
// "Hello world" thus covers 0 to 11, and its paragraph mark takes position 11.
void TestLocalWord::selectionMovesOverPositions()
{
    AutomationObject *s = m_selection.get();
    s->dynamicCall("InsertAfter(QString)", { "Hello world" });
    QCOMPARE(s->property("Start").toInt(), 0);
    QCOMPARE(s->property("End").toInt(), 11);
    QCOMPARE(s->property("Text").toString(), QStringLiteral("Hello world"));
    s->dynamicCall("InsertParagraphAfter()");
    // The paragraph mark counts one position and joins the selection.
    QCOMPARE(s->property("End").toInt(), 12);
    // Collapsing with 1 goes to the start, so 0 to 12 becomes 0 to 0. Other tests pass 0 to go to
    // the end.
    s->dynamicCall("Collapse(QVariant&)", { 1 });
    QCOMPARE(s->property("End").toInt(), 0);
    // Unit 6 reaches to the end of the document. Position 12 is the start of the empty paragraph
    // opened by the mark, where "Next" goes.
    s->dynamicCall("EndKey(QVariant&, QVariant&)", { 6, 0 });
    QCOMPARE(s->property("Start").toInt(), 12);
    QCOMPARE(s->property("End").toInt(), 12);
    s->dynamicCall("InsertAfter(QString)", { "Next" });
    s->dynamicCall("HomeKey(QVariant&, QVariant&)", { 6, 0 });
    QCOMPARE(s->property("Start").toInt(), 0);
    // Moves the end alone; the start stays at 0, which leaves the five letters of "Hello".
    s->dynamicCall("SetEnd(int)", { 5 });
    QCOMPARE(s->property("Text").toString(), QStringLiteral("Hello"));

    // Spans two paragraphs: "world" is 6 to 11, the mark is 11, and "Next" is 12 to 16. The mark
    // reads back as a carriage return.
    const Object range(m_document->querySubObject("Range(QVariant&, QVariant&)", { 6, 16 }));
    QCOMPARE(range->property("Text").toString(), QStringLiteral("world\rNext"));
    // s was fetched long before this call, yet it reports the new bounds: it follows the
    // document's selection and is no snapshot.
    range->dynamicCall("Select()");
    QCOMPARE(s->property("Start").toInt(), 6);
    QCOMPARE(s->property("End").toInt(), 16);
}

// A word includes the white space behind it, so the three pieces join up to the inserted text with
// nothing lost.
void TestLocalWord::nextStepsOverWords()
{
    AutomationObject *s = m_selection.get();
    s->dynamicCall("InsertAfter(QString)", { "One  two\tthree" });
    // Shrinks the selection to 0 to 0, in front of the first word. From there the first step
    // yields "One  " itself, not the word after it.
    s->dynamicCall("SetEnd(int)", { 0 });
    QStringList words;
    // Next answers null behind the last word, which ends the loop. The limit of ten turns a Next
    // that does not end into a failed comparison instead of a hang.
    for (int guard = 0; guard < 10; ++guard) {
        const Object word(s->querySubObject("Next(QVariant&, QVariant&)", { 2, 1 }));
        if (!word)
            break;
        words << word->property("Text").toString();
        // Selecting the word moves the selection on, so the next step starts from there.
        word->dynamicCall("Select()");
    }
    QCOMPARE(words, QStringList({ "One  ", "two\t", "three" }));
}

// Style numbers run downwards from the headings: level n is -(n + 1), so -2 is saved as Heading1
// and -10 as Heading9, while -63 is Title.
void TestLocalWord::headingStylesReachThePackage()
{
    AutomationObject *s = m_selection.get();
    const QList<QPair<QString, int>> headings
        = { { "Map", -63 }, { "Plan", -2 }, { "1.1 Goals", -3 }, { "Deep", -10 } };
    for (const auto &heading : headings) {
        s->dynamicCall("Collapse(QVariant&)", { 1 });
        s->dynamicCall("EndKey(QVariant&, QVariant&)", { 6, 0 });
        s->dynamicCall("InsertAfter(QString)", { heading.first });
        s->dynamicCall("Select()");
        s->dynamicCall("InsertParagraphAfter()");
        // The selection now holds the heading and its mark but not the paragraph behind it. The
        // style must stay off that one, which is why "Body" is expected to have none.
        const Object format(s->querySubObject("ParagraphFormat"));
        QVERIFY(format);
        format->dynamicCall("SetStyle(QVariant)", { heading.second });
        QCOMPARE(format->property("Style").toInt(), heading.second);
    }
    s->dynamicCall("Collapse(QVariant&)", { 1 });
    s->dynamicCall("EndKey(QVariant&, QVariant&)", { 6, 0 });
    // Goes into the empty paragraph left by the last heading, so four headings and the body make
    // five paragraphs, not six.
    s->dynamicCall("InsertAfter(QString)", { "Body" });

    const QString path = savePackage();
    QVERIFY(!path.isEmpty());
    const QList<SavedParagraph> paragraphs = savedParagraphs(path);
    QCOMPARE(paragraphs.size(), 5);
    const QStringList styles = { "Title", "Heading1", "Heading2", "Heading9", "" };
    const QStringList texts = { "Map", "Plan", "1.1 Goals", "Deep", "Body" };
    for (int i = 0; i < paragraphs.size(); ++i) {
        QCOMPARE(paragraphs.at(i).style, styles.at(i));
        QCOMPARE(paragraphs.at(i).text, texts.at(i));
    }
    // Word's built-in names and outline levels, which other programs go by.
    QXmlStreamReader xml(packageMember(path, QStringLiteral("word/styles.xml")));
    QString current;
    QMap<QString, QString> names;
    QMap<QString, QString> outline;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The name and outline elements stand inside their style element, so the id seen last is
        // the one they belong to.
        if (xml.name() == QLatin1String("style"))
            current = xml.attributes().value(QStringLiteral("w:styleId")).toString();
        else if (xml.name() == QLatin1String("name"))
            names[current] = xml.attributes().value(QStringLiteral("w:val")).toString();
        else if (xml.name() == QLatin1String("outlineLvl"))
            outline[current] = xml.attributes().value(QStringLiteral("w:val")).toString();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(names.value("Heading1"), QStringLiteral("heading 1"));
    QCOMPARE(names.value("Heading9"), QStringLiteral("heading 9"));
    // Outline levels count from 0, so heading n has level n - 1.
    QCOMPARE(outline.value("Heading1"), QStringLiteral("0"));
    QCOMPARE(outline.value("Heading9"), QStringLiteral("8"));
    QCOMPARE(names.value("Title"), QStringLiteral("Title"));
}

// Adds a table of contents between two headings. The second heading comes after the table was
// built, so it can be listed only through Update.
void TestLocalWord::tablesOfContentsListHeadingsAndUpdate()
{
    AutomationObject *s = m_selection.get();
    const auto heading = [s](const QString &text, int style) {
        s->dynamicCall("Collapse(QVariant&)", { 1 });
        s->dynamicCall("EndKey(QVariant&, QVariant&)", { 6, 0 });
        s->dynamicCall("InsertAfter(QString)", { text });
        s->dynamicCall("InsertParagraphAfter()");
        const Object format(s->querySubObject("ParagraphFormat"));
        format->dynamicCall("SetStyle(QVariant)", { style });
    };
    heading("Contents", -2);
    s->dynamicCall("Collapse(QVariant&)", { 1 });
    s->dynamicCall("EndKey(QVariant&, QVariant&)", { 6, 0 });
    // 9 here: eight letters of "Contents" and the mark.
    const int end = s->property("End").toInt();
    const Object range(m_document->querySubObject("Range(QVariant&, QVariant&)", { end, end }));
    const Object tables(m_document->querySubObject("TablesOfContents"));
    const Object toc(tables->querySubObject("Add(IDispatch*, ...)",
        { range->asVariant(), true, 1, 9, false, 0, true, true, "Heading 1", true, true, false }));
    QVERIFY(toc);
    // The range now covers the table, so that the paragraph added after it follows it.
    QCOMPARE(range->property("End").toInt(), end + 1);
    // Closes the table's paragraph, so that the heading added next starts one of its own instead
    // of running on in the table.
    range->dynamicCall("InsertParagraphAfter()");
    heading("Later", -3);
    toc->dynamicCall("Update()");

    const QList<SavedParagraph> paragraphs = savedParagraphs(savePackage());
    // Flattens each paragraph to style:text{instructions}, so one comparison covers order, styles,
    // texts and fields.
    QStringList seen;
    for (const SavedParagraph &p : paragraphs)
        seen << p.style + QLatin1Char(':') + p.text
                + (p.instructions.isEmpty() ? QString() : "{" + p.instructions + "}");
    // The field instruction stands in the first entry alone; its "1-9" comes from the level
    // arguments 1 and 9 of Add. The final ":" is the empty paragraph behind the last heading, with
    // neither style nor text.
    QCOMPARE(seen,
        QStringList({ "Heading1:Contents", "TOC1:Contents{TOC \\o \"1-9\" \\h \\z \\u}", "TOC2:Later",
            "Heading2:Later", ":" }));
}

// Puts two fields directly behind each other with no paragraph mark between them, which shows that
// the saving code separates them.
void TestLocalWord::fieldsAndTablesOfFigures()
{
    AutomationObject *s = m_selection.get();
    const Object start(m_document->querySubObject("Range(QVariant&, QVariant&)", { 0, 0 }));
    const Object fields(start->querySubObject("Fields"));
    const Object field(fields->querySubObject(
        "Add(IDispatch*, QVariant&, QVariant&, QVariant&)", { start->asVariant(), 97 }));
    QVERIFY(field);
    s->dynamicCall("EndKey(QVariant&, QVariant&)", { 6, 0 });
    // The whole bibliography field counts as one position, so the next free place is 1.
    QCOMPARE(s->property("End").toInt(), 1);
    const Object end(m_document->querySubObject("Range(QVariant&, QVariant&)", { 1, 1 }));
    const Object figures(m_document->querySubObject("TablesOfFigures"));
    const Object figureList(figures->querySubObject("Add(IDispatch*, ...)", { end->asVariant(), "Table" }));
    QVERIFY(figureList);
    // Each field stands as a paragraph of its own.
    const QList<SavedParagraph> paragraphs = savedParagraphs(savePackage());
    QCOMPARE(paragraphs.size(), 2);
    QCOMPARE(paragraphs.at(0).instructions, QStringLiteral("BIBLIOGRAPHY"));
    // The label given to Add becomes the \c argument, which picks the captions to list.
    QCOMPARE(paragraphs.at(1).instructions, QStringLiteral("TOC \\h \\z \\c \"Table\""));
}

void TestLocalWord::picturesAreEmbeddedAndCounted()
{
    AutomationObject *s = m_selection.get();
    s->dynamicCall("InsertAfter(QString)", { "Before" });
    s->dynamicCall("Collapse(QVariant&)", { 0 });
    const Object shapes(s->querySubObject("InlineShapes"));
    const QString file = pngFile(m_dir.path(), QStringLiteral("wide.png"), QSize(1200, 300));
    const Object picture(
        shapes->querySubObject("AddPicture(QString, QVariant&, QVariant&, QVariant&)", { file }));
    QVERIFY(picture);
    // A picture takes one position like a character: it lands behind the six letters of "Before"
    // and the selection grows to cover it, 6 to 7.
    QCOMPARE(s->property("Start").toInt(), 6);
    QCOMPARE(s->property("End").toInt(), 7);
    s->dynamicCall("InsertParagraphAfter()");
    const Object all(m_document->querySubObject("InlineShapes"));
    QCOMPARE(all->property("Count").toInt(), 1);
    const Object item(all->querySubObject("Item(int)", { 1 }));
    const Object link(item->querySubObject("LinkFormat"));
    // 0 is an embedded picture; openedPagesLinkOnlyTheirOwnPictures shows 1 for a linked one.
    QCOMPARE(link->property("Type").toInt(), 0);

    const QString path = savePackage();
    const QByteArray png = packageMember(path, QStringLiteral("word/media/image1.png"));
    // The stored file keeps all its pixels; only the displayed size in document.xml is reduced.
    QCOMPARE(QImage::fromData(png).size(), QSize(1200, 300));
    // Wider than the text column: shown at six inches.
    const QByteArray xml = packageMember(path, QStringLiteral("word/document.xml"));
    // Sizes are in EMU, 914400 to the inch. Six inches make 5486400, and the height keeps the
    // ratio: 5486400 * 300 / 1200 = 1371600, an inch and a half.
    QVERIFY(xml.contains("cx=\"5486400\" cy=\"1371600\""));
}

// Writes the picture by hand, so that it claims a hundred million pixels in a tiny file. Checksums
// and lengths are correct, so the size is the reason left for refusing it.
void TestLocalWord::hugePicturesAreRefused()
{
    // A PNG whose header claims 10000 x 10000 pixels; nothing is decoded.
    QByteArray header("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    // PNG stores numbers with the highest byte first: 10000 is 0x2710 and becomes 00 00 27 10.
    const auto be32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (24 - 8 * i)) & 0xff);
        return b;
    };
    // The explicit length is needed because a QByteArray made from a plain literal would end at
    // the first zero byte.
    ihdr += be32(10000) + be32(10000) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // Frames a chunk as length, type, data and CRC. The CRC covers the type and the data; the
    // length counts the data alone, hence the minus 4: the 17 bytes of the header chunk give 13.
    const auto chunk = [&be32](const QByteArray &typeAndData) {
        quint32 crc = 0xffffffffu;
        for (const char c : typeAndData) {
            crc ^= quint8(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return be32(quint32(typeAndData.size() - 4)) + typeAndData + be32(~crc);
    };
    // The header ends where the image data begins.
    header += chunk(ihdr) + chunk("IDAT") + chunk("IEND");
    const QString file = m_dir.filePath(QStringLiteral("huge.png"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(header);
    out.close();
    const Object shapes(m_selection->querySubObject("InlineShapes"));
    // The failure is reported by the object that was called, so the spy sits on the collection and
    // not on the application. Argument 2 of the signal is the message.
    QSignalSpy failures(shapes.get(), &AutomationObject::exception);
    QVERIFY(!shapes->querySubObject("AddPicture(QString, QVariant&, QVariant&, QVariant&)", { file }));
    QCOMPARE(failures.size(), 1);
    QVERIFY(failures.at(0).at(2).toString().contains(QStringLiteral("too large")));
}

// The page refers to three pictures: one below its own folder, one by absolute file URL, and one
// reached through "..". The last two exist on disk, so it is their place that keeps them out, not
// a missing file.
void TestLocalWord::openedPagesLinkOnlyTheirOwnPictures()
{
    const QString folder = m_dir.filePath(QStringLiteral("page"));
    pngFile(folder, QStringLiteral("images/a.png"), QSize(10, 10));
    const QString outside = pngFile(m_dir.path(), QStringLiteral("outside.png"), QSize(10, 10));
    QFile page(QDir(folder).filePath(QStringLiteral("page.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(QStringLiteral("<html><body><h1>Head</h1><p>Some <b>bold</b> text <img src=\"images/a.png\">"
                              "<img src=\"%1\"><img src=\"../outside.png\"></p></body></html>")
                   .arg(QUrl::fromLocalFile(outside).toString())
                   .toUtf8());
    page.close();

    const Object documents(m_word->querySubObject("Documents"));
    documents->dynamicCall("Open(const QVariant&)", { page.fileName() });
    // The opened page has become the active document, ahead of the empty one from init.
    const Object active(m_word->querySubObject("ActiveDocument"));
    QVERIFY(active);
    const Object shapes(active->querySubObject("InlineShapes"));
    QCOMPARE(shapes->property("Count").toInt(), 1);
    const Object item(shapes->querySubObject("Item(int)", { 1 }));
    const Object link(item->querySubObject("LinkFormat"));
    QCOMPARE(link->property("Type").toInt(), 1);
    // Turns the linked picture into an embedded one, and the same link object shows the change.
    link->dynamicCall("BreakLink()");
    QCOMPARE(link->property("Type").toInt(), 0);

    const Object whole(active->querySubObject("Content"));
    // The one picture reads as the character 1. The two left out leave no placeholder behind.
    QCOMPARE(whole->property("Text").toString(), QStringLiteral("Head\rSome bold text \x01\r"));
    // savePackage saves m_document, so without this the empty document from init would be written.
    m_document.reset(m_word->querySubObject("ActiveDocument"));
    const QList<SavedParagraph> paragraphs = savedParagraphs(savePackage());
    QCOMPARE(paragraphs.size(), 2);
    QCOMPARE(paragraphs.at(0).style, QStringLiteral("Heading1"));
}

// Damages a page in 150 random ways. Open may refuse the result, but a page that does open must
// end in a paragraph mark and be saveable.
void TestLocalWord::damagedPagesOpenOrFail()
{
    const QByteArray page
        = "<html><head><link rel=\"stylesheet\" href=\"/etc/hostname\"><style>p{color:red}</style>"
          "</head><body><h2>T&amp;x</h2><table><tr><td><b>a</b></td><td>b<br>c</td></tr></table>"
          "<ul><li>one<li>two</ul><p>x<img src=\"images/none.png\" width=99999999></p></body></html>";
    const QString path = m_dir.filePath(QStringLiteral("damaged.html"));
    // The fixed seed gives the same pages on every run, so a failing round can be repeated. The
    // unsigned arithmetic simply wraps at 32 bits.
    quint32 seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 150; ++round) {
        QByteArray bytes = page;
        // Counts down to 0 inclusive, so a page gets one to eight changes: a 3 gives four. Even
        // eight removals of 11 bytes take 88, fewer than the page has, so the size used as a
        // divisor stays above zero.
        for (int n = int(next() % 8); n >= 0; --n) {
            const int at = int(next() % quint32(bytes.size()));
            switch (next() % 3) {
            case 0:
                bytes[at] = char(next() & 0xff);
                break;
            case 1:
                bytes.remove(at, int(next() % 12));
                break;
            default:
                // Copies up to ten bytes from elsewhere in the page, which yields repeated or torn
                // tags.
                bytes.insert(at, bytes.mid(int(next() % quint32(bytes.size())), 10));
                break;
            }
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // A new application for every round, so that a failure depends on that round's page alone.
        LocalWordApplication word;
        const Object documents(word.querySubObject("Documents"));
        const Object opened(documents->querySubObject("Open(const QVariant&)", { path }));
        if (!opened)
            continue;
        const Object content(opened->querySubObject("Content"));
        QVERIFY(content->property("Text").toString().endsWith(QLatin1Char('\r')));
        m_document.reset(word.querySubObject("ActiveDocument"));
        QVERIFY(!savePackage().isEmpty());
        // Must be released here: the document belongs to the application that goes out of scope at
        // the end of this round.
        m_document.reset();
    }
}

// An empty lock name means that no lock file is written. The last row makes sure that a lock in
// the same folder counts for its own document only.
void TestLocalWord::lockFilesMarkDocumentsOpen_data()
{
    QTest::addColumn<QString>("lockName");
    QTest::addColumn<bool>("open");
    QTest::newRow("no lock") << QString() << false;
    QTest::newRow("LibreOffice") << ".~lock.report.docx#" << true;
    QTest::newRow("Word") << "~$report.docx" << true;
    QTest::newRow("other file's lock") << ".~lock.other.docx#" << false;
}

// report.docx itself is not created, so the answer rests on the lock file next to it.
void TestLocalWord::lockFilesMarkDocumentsOpen()
{
    QFETCH(QString, lockName);
    QFETCH(bool, open);
    QTemporaryDir folder;
    if (!lockName.isEmpty()) {
        // The file stays empty and is closed at the end of this block; its presence is enough to
        // count as a lock.
        QFile lock(folder.filePath(lockName));
        QVERIFY(lock.open(QIODevice::WriteOnly));
    }
    const Object documents(m_word->querySubObject("Documents"));
    const Object item(documents->querySubObject("Item(QVariant)", { folder.filePath("report.docx") }));
    QCOMPARE(bool(item), open);
}

// A failed call raises one exception signal on the object it was made on, with the source as
// argument 1 and the message as argument 2.
void TestLocalWord::unknownMembersReportAndAnswerNull()
{
    QSignalSpy failures(m_word.get(), &AutomationObject::exception);
    QVERIFY(!m_word->querySubObject("CaptionLabelz"));
    QVERIFY(!m_word->dynamicCall("Frobnicate(int)", { 1 }).isValid());
    QCOMPARE(failures.size(), 2);
    QCOMPARE(failures.at(0).at(1).toString(), QStringLiteral("LocalWord"));
    QCOMPARE(failures.at(0).at(2).toString(), QStringLiteral("unknown member CaptionLabelz"));
    QSignalSpy formatFailures(m_selection.get(), &AutomationObject::exception);
    const Object format(m_selection->querySubObject("ParagraphFormat"));
    QSignalSpy styleFailures(format.get(), &AutomationObject::exception);
    // An invalid variant means failure. Calls that succeed return a valid one, even those without
    // a result of their own, and other tests rely on that.
    QVERIFY(!format->dynamicCall("SetStyle(QVariant)", { -99 }).isValid());
    QCOMPARE(styleFailures.size(), 1);
    // After Quit nothing answers.
    m_word->dynamicCall("Quit()");
    QVERIFY(!m_selection->property("Start").isValid());
    // Watches the selection, not the format. The count of one shows that the refused style was
    // reported on the format object alone, and that only the read after Quit reached the
    // selection.
    QCOMPARE(formatFailures.size(), 1);
}

// XML 1.0 allows neither control character 1 nor 0xFFFF nor half a surrogate pair. If one were
// written as it is, the reader would stop with an error, which is why the error text is checked
// first.
void TestLocalWord::textsAreEscapedAndControlsDropped()
{
    const QString title
        = QStringLiteral("A <b> & \"c\"") + QChar(1) + QChar(0xFFFF) + QChar(0xD800) + QStringLiteral("\tz");
    m_selection->dynamicCall("InsertAfter(QString)", { title });
    QString error;
    const QList<SavedParagraph> paragraphs = savedParagraphs(savePackage(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(paragraphs.size(), 1);
    // The markup characters come back unchanged after unescaping. The tab is not part of the text
    // elements that savedParagraphs collects, so "z" follows the quote directly.
    QCOMPARE(paragraphs.at(0).text, QStringLiteral("A <b> & \"c\"z"));
}

// Points PATH at a folder without soffice, so the converter cannot be found. This has to run
// before hangingConverterIsKilled, which puts a script of that very name into the same folder.
void TestLocalWord::word97WithoutLibreOfficeFails()
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", m_dir.path().toUtf8());
    LocalWordApplication::setConverterProgram(QString());
    QSignalSpy failures(m_document.get(), &AutomationObject::exception);
    const QString target = m_dir.filePath(QStringLiteral("old.doc"));
    m_document->dynamicCall("SaveAs(const QVariant &,const QVariant &)", { target, 0 });
    // Restored before the checks, because a failing check returns at once and would leave the
    // changed PATH to the tests that follow.
    qputenv("PATH", path);
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.at(0).at(2).toString(),
        QStringLiteral("LibreOffice (soffice) is not installed; cannot write .doc files."));
    QVERIFY(!QFileInfo::exists(target));
}

// Stands in a script for the converter that sleeps far longer than the time allowed, and expects a
// report naming the target and no file left there.
void TestLocalWord::hangingConverterIsKilled()
{
    const QString script = m_dir.filePath(QStringLiteral("soffice"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // exec replaces the shell with sleep, so ending the started process ends the sleep too and
    // leaves no child running.
    file.write("#!/bin/sh\nexec sleep 30\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    LocalWordApplication::setConverterProgram(script);
    LocalWordApplication::setConversionTimeout(300);
    QSignalSpy failures(m_document.get(), &AutomationObject::exception);
    const QString target = m_dir.filePath(QStringLiteral("hang.doc"));
    m_document->dynamicCall("SaveAs(const QVariant &,const QVariant &)", { target, 0 });
    // Both settings are static and outlive this test, so they are put back before the first check
    // can return.
    LocalWordApplication::setConverterProgram(QString());
    LocalWordApplication::setConversionTimeout(120000);
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.at(0).at(2).toString(),
        QStringLiteral("Failed to convert '%1' with LibreOffice (timed out).").arg(target));
    QVERIFY(!QFileInfo::exists(target));
}

void TestLocalWord::captionsAreNumberedAndCrossReferenced()
{
    // Appends a paragraph at the end of the document; style 0 leaves it unstyled.
    const auto paragraph = [this](const QString &text, int style) {
        m_selection->dynamicCall("EndKey(QVariant&, QVariant&)", { 6, 0 });
        m_selection->dynamicCall("InsertAfter(QString)", { text });
        m_selection->dynamicCall("InsertParagraphAfter()");
        if (style != 0)
            Object(m_selection->querySubObject("ParagraphFormat"))
                ->dynamicCall("SetStyle(QVariant)", { style });
    };
    paragraph(QStringLiteral("Rivers"), -2);
    paragraph(QStringLiteral("first"), 0);
    QVERIFY(m_selection
                ->dynamicCall("InsertCaption(QVariant&, QVariant&, QVariant&, QVariant&, QVariant&)",
                    { "Table", ": Levels", 0, 1, 0 })
                .isValid());
    paragraph(QStringLiteral("second"), 0);
    m_selection->dynamicCall("InsertCaption(QVariant&, QVariant&, QVariant&, QVariant&, QVariant&)",
        { "Table", ": Depths", 0, 1, 0 });
    // An unknown label is refused until it is added.
    QSignalSpy failures(m_word.get(), &AutomationObject::exception);
    // The label decides: "Chart" is unknown to the application until Add below, after which Item
    // finds it.
    QVERIFY(!m_selection
                 ->dynamicCall("InsertCaption(QVariant&, QVariant&, QVariant&, QVariant&, QVariant&)",
                     { "Chart", ": x", 0, 1, 0 })
                 .isValid());
    const Object labels(m_word->querySubObject("CaptionLabels"));
    QVERIFY(!Object(labels->querySubObject("Item(QVariant&)", { "Chart" })));
    QVERIFY(Object(labels->querySubObject("Add(QVariant&)", { "Chart" })));
    QVERIFY(Object(labels->querySubObject("Item(QVariant&)", { "Chart" })));

    QCOMPARE(m_document->dynamicCall("GetCrossReferenceItems(QVariant&)", { 1 }).toStringList(),
        QStringList { "Rivers" });
    // As a kind of reference, -2 stands for the captions labelled "Table"; the same number passed
    // as a style above is Heading1. The numbers 1 and 2 come from the order of the captions.
    QCOMPARE(m_document->dynamicCall("GetCrossReferenceItems(QVariant&)", { -2 }).toStringList(),
        QStringList({ "Table 1: Levels", "Table 2: Depths" }));
    m_selection->dynamicCall("EndKey(QVariant&, QVariant&)", { 6, 0 });
    m_selection->dynamicCall("InsertAfter(QString)", { "see " });
    m_selection->dynamicCall("Collapse(QVariant&)", { 0 });
    const char *reference = "InsertCrossReference(QVariant&, WdReferenceKind, QVariant&, QVariant&, "
                            "QVariant&, QVariant&, QVariant&)";
    // Refers to the second table caption, counting from 1, and kind 3 inserts just its label and
    // number: "Table 2".
    QVERIFY(m_selection->dynamicCall(reference, { -2, 3, 2, true, false }).isValid());
    m_selection->dynamicCall("InsertAfter(QString)", { " and " });
    m_selection->dynamicCall("Collapse(QVariant&)", { 0 });
    // Kind -1 inserts the whole text of the first heading, "Rivers".
    QVERIFY(m_selection->dynamicCall(reference, { 1, -1, 1, true, false }).isValid());
    // Refused, since there are two captions and no third.
    QVERIFY(!m_selection->dynamicCall(reference, { -2, 3, 3, true, false }).isValid());

    const QList<SavedParagraph> saved = savedParagraphs(savePackage());
    QStringList captions;
    QString references;
    for (const SavedParagraph &p : saved) {
        if (p.style == QLatin1String("Caption") && !p.text.isEmpty())
            captions << p.text + QLatin1Char('|') + p.instructions;
        if (p.text.startsWith(QLatin1String("see ")))
            references = p.text + QLatin1Char('|') + p.instructions;
    }
    QCOMPARE(captions,
        QStringList({ "Table 1: Levels|SEQ Table \\* ARABIC", "Table 2: Depths|SEQ Table \\* ARABIC" }));
    // The digits of the bookmark names are left open. The two instructions touch because
    // savedParagraphs joins them without a space.
    QVERIFY2(QRegularExpression(
                 QStringLiteral("^see Table 2 and Rivers\\|REF (_Ref\\d+) \\\\hREF (_Ref\\d+) \\\\h$"))
                 .match(references)
                 .hasMatch(),
        qPrintable(references));
    const QByteArray xml = packageMember(savePackage(), QStringLiteral("word/document.xml"));
    // Every bookmark that starts must also end, or a reference would have no proper range to point
    // to.
    QCOMPARE(xml.count("<w:bookmarkStart"), xml.count("<w:bookmarkEnd"));
    QVERIFY(xml.count("<w:bookmarkStart") >= 3);
}

void TestLocalWord::tablesHoldCellsAndRefuseBadSizes()
{
    const Object range(m_document->querySubObject("Range(QVariant&, QVariant&)", { 0, 0 }));
    const Object tables(m_document->querySubObject("Tables"));
    const char *add = "Add(IDispatch*, QVariant&, QVariant&, QVariant&, QVariant&)";
    QSignalSpy failures(m_word.get(), &AutomationObject::exception);
    // No rows, one column more than the 63 Word allows, and a size that is not a number. All are
    // tried on the same range that the valid table uses next.
    for (const QVariantList &size :
        { QVariantList { 0, 2 }, QVariantList { 2, 64 }, QVariantList { "x", 2 } })
        QVERIFY(!Object(tables->querySubObject(add, { range->asVariant(), size.at(0), size.at(1) })));
    const Object table(tables->querySubObject(add, { range->asVariant(), 2, 3 }));
    QVERIFY(table);
    table->dynamicCall("Style", { "Table Grid" });
    QVERIFY(!Object(table->querySubObject("Cell( int, int )", { 3, 1 })));
    // Row first, then column, both from 1. In a table of two rows and three columns, swapping them
    // would ask for row 3, which does not exist.
    const Object cell(table->querySubObject("Cell( int, int )", { 2, 3 }));
    const Object cellRange(cell->querySubObject("Range"));
    cellRange->dynamicCall("SetText(QString)", { "Oslo" });
    QVERIFY(Object(cellRange->querySubObject("ParagraphFormat"))->setProperty("Alignment", 1));
    Object(cellRange->querySubObject("Font"))->dynamicCall("SetBold(Office::MsoTriState)", { -1 });
    // Fetches table and cell afresh, which shows that the text went into the document and not just
    // into the objects used to set it.
    QCOMPARE(
        Object(Object(tables->querySubObject("Item(int)", { 1 }))->querySubObject("Cell(int, int)", { 2, 3 }))
            ->querySubObject("Range")
            ->property("Text")
            .toString(),
        QStringLiteral("Oslo"));
    const QByteArray xml = packageMember(savePackage(), QStringLiteral("word/document.xml"));
    QCOMPARE(xml.count("<w:tr>"), 2);
    QCOMPARE(xml.count("<w:tc>"), 6);
    // The display name "Table Grid" is saved as its style id, without the space.
    QVERIFY(xml.contains("<w:tblStyle w:val=\"TableGrid\"/>"));
    // One unbroken string, so it proves that the centring, from Alignment 1, and the bold, from -1
    // for true, belong to this very text.
    QVERIFY(xml.contains(
        "<w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Oslo</w:t>"));
}

// Follows a source from its XML through the citation text to the custom part of the package, and
// adds hyperlinks in the same paragraph.
void TestLocalWord::sourcesCitationsAndHyperlinks()
{
    const Object sources(Object(m_document->querySubObject("Bibliography"))->querySubObject("Sources"));
    QVERIFY(sources);
    const QString source = QStringLiteral(
        "<Source "
        "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\"><Tag>Mil01</Tag>"
        "<SourceType>Book</SourceType><Author><Author><NameList><Person><Last>Miller &amp; Sons</Last>"
        "</Person></NameList></Author></Author><Year>2001</Year><Title>Rivers</Title></Source>");
    QVERIFY(sources->dynamicCall("Add(QString)", { source }).isValid());
    // Refused: the same tag again, no tag, another element, broken XML.
    QSignalSpy failures(m_word.get(), &AutomationObject::exception);
    for (const QString &bad : { source, QStringLiteral("<Source><Year>1</Year></Source>"),
             QStringLiteral("<Sources/>"), QStringLiteral("<Source><Tag>x</Source>") })
        QVERIFY2(!sources->dynamicCall("Add(QString)", { bad }).isValid(), qPrintable(bad));
    // The refused sources left no trace in the list.
    QCOMPARE(sources->property("Count").toInt(), 1);
    // The master list of the application is empty.
    QCOMPARE(Object(Object(m_word->querySubObject("Bibliography"))->querySubObject("Sources"))
                 ->property("Count")
                 .toInt(),
        0);

    m_selection->dynamicCall("InsertAfter(QString)", { "See " });
    m_selection->dynamicCall("Collapse(QVariant&)", { 0 });
    const char *add = "Add(IDispatch*, QVariant&, QVariant&, QVariant&)";
    // An empty range at the current end of the selection, worked out anew for each insertion. The
    // end moves on with every field, so they are saved in the order they were added.
    const auto here = [this] {
        const int end = m_selection->property("End").toInt();
        return Object(m_document->querySubObject("Range(QVariant&, QVariant&)", { end, end }));
    };
    QVERIFY(Object(Object(m_selection->querySubObject("Fields"))
                       ->querySubObject(add, { here()->asVariant(), 96, "Mil01" })));
    // No source has this tag, yet the field is accepted and shows the tag itself, "(Nob99)".
    QVERIFY(Object(Object(m_selection->querySubObject("Fields"))
                       ->querySubObject(add, { here()->asVariant(), 96, "Nob99" })));
    const Object hyperlinks(m_document->querySubObject("Hyperlinks"));
    const char *link = "Add(IDispatch*, QVariant&, QVariant&, QVariant&, QVariant&, QVariant&)";
    QVERIFY(Object(hyperlinks->querySubObject(
        link, { here()->asVariant(), "https://example.org/a\"b", "", "", " site" })));
    // Refused because the address is empty.
    QVERIFY(!Object(hyperlinks->querySubObject(link, { here()->asVariant(), "", "", "", "x" })));

    const QString path = savePackage();
    const QList<SavedParagraph> saved = savedParagraphs(path);
    // value(0) gives an empty record if the save failed, so the comparison fails instead of
    // reading past the list. The "&amp;" of the source is back to a plain "&".
    QCOMPARE(saved.value(0).text, QStringLiteral("See (Miller & Sons, 2001)(Nob99) site"));
    QCOMPARE(saved.value(0).instructions,
        QStringLiteral(
            "CITATION Mil01 \\l 1033CITATION Nob99 \\l 1033HYPERLINK \"https://example.org/a%22b\""));
    const QByteArray item = packageMember(path, QStringLiteral("customXml/item1.xml"));
    QXmlStreamReader reader(item);
    QStringList tags;
    while (!reader.atEnd()) {
        // Collects namespace and tag together. Mil01 alone is expected, since a citation without a
        // source adds none.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Tag"))
            tags << reader.namespaceUri().toString() + QLatin1Char('|') + reader.readElementText();
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(
        tags, QStringList { "http://schemas.openxmlformats.org/officeDocument/2006/bibliography|Mil01" });
    // Relationship targets are relative to the word folder, hence the "..", while the content
    // types name parts from the root of the package.
    QVERIFY(packageMember(path, QStringLiteral("word/_rels/document.xml.rels"))
                .contains("../customXml/item1.xml"));
    QVERIFY(packageMember(path, QStringLiteral("[Content_Types].xml")).contains("/customXml/itemProps1.xml"));
}

// Supplies main(). The moc output is included below it because a Q_OBJECT class declared in a
// source file is visible nowhere else.
QTEST_MAIN(TestLocalWord)
#include "tst_localword.moc"
