/*
 * Drives LocalPowerPointApplication through the call strings of PowerPoint automation and checks
 * the shapes it reports and the packages it saves. Before each test or data row, a new application
 * with one empty presentation is set up; helpers then add slides and fetch shapes and text ranges
 * from it. Saving relies on a package writer that is installed once for the process and zips the
 * parts in memory. Saved files are opened again as zip archives, and their XML is reduced to flat
 * lists of paragraphs and attributes that the checks can search.
 */
#include "foundation/io/archiveentry.h"
#include "foundation/io/zip.h"
#include "platform/office/localpowerpointapplication.h"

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

// Returns an empty array when the archive does not open, the member is missing or the name belongs
// to a folder, where the cast gives null. Callers cannot tell these apart from an empty member.
QByteArray pptMember(const QString &path, const QString &member)
{
    Velto::Util::Zip zip(path);
    if (!zip.open(QIODevice::ReadOnly))
        return QByteArray();
    const auto *entry = dynamic_cast<const Velto::Util::ArchiveFile *>(zip.rootDir()->findEntry(member));
    return entry ? entry->data() : QByteArray();
}

QStringList pptMemberNames(const QString &path)
{
    Velto::Util::Zip zip(path);
    QStringList names;
    if (!zip.open(QIODevice::ReadOnly))
        return names;
    // A lambda cannot call itself by name, so it goes through this std::function, captured by
    // reference. The prefix grows on the way down: "ppt/" and then "slides/" give
    // "ppt/slides/slide1.xml".
    std::function<void(const Velto::Util::ArchiveDirectory *, const QString &)> walk
        = [&](const Velto::Util::ArchiveDirectory *dir, const QString &prefix) {
              for (const QString &name : dir->entryNames()) {
                  const Velto::Util::ArchiveEntry *entry = dir->findEntry(name);
                  if (const auto *sub = dynamic_cast<const Velto::Util::ArchiveDirectory *>(entry))
                      walk(sub, prefix + name + QLatin1Char('/'));
                  else
                      names << prefix + name;
              }
          };
    walk(zip.rootDir(), QString());
    return names;
}

// What a part holds that the tests look at: paragraph texts, attributes of named elements.
struct PptPart
{
    // One entry per a:p element, with the text of its a:t runs joined; a paragraph without text
    // stays as an empty string.
    QStringList paragraphs;
    // Flat entries in the form element@attribute=value, for example a:tc@rowSpan=3, so a test can
    // use contains or filter without walking a tree.
    QStringList attributes;
    QString error;
};

PptPart readPart(const QByteArray &xml)
{
    PptPart part;
    QXmlStreamReader reader(xml);
    // Also ends on an XML error, since the reader then reports that it is at its end.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QString name = reader.qualifiedName().toString();
        if (name == QLatin1String("a:p"))
            part.paragraphs << QString();
        else if (name == QLatin1String("a:t") && !part.paragraphs.isEmpty())
            part.paragraphs.last() += reader.readElementText();
        else {
            // Reached for elements other than a:p and for a:t outside a paragraph. Attributes of
            // a:p itself are therefore not collected.
            for (const QXmlStreamAttribute &a : reader.attributes())
                part.attributes << name + QLatin1Char('@') + a.qualifiedName() + QLatin1Char('=') + a.value();
        }
    }
    // Empty input counts as an error too, a premature end of the document, so a missing member
    // does not pass for a well-formed part.
    part.error = reader.hasError() ? reader.errorString() : QString();
    return part;
}

QString pngFile(const QString &folder, const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = QDir(folder).filePath(name);
    // An empty path tells the caller that the image could not be written.
    return image.save(path, "PNG") ? path : QString();
}

QRectF geometry(AutomationObject *shape)
{
    return QRectF(shape->property("Left").toDouble(), shape->property("Top").toDouble(),
        shape->property("Width").toDouble(), shape->property("Height").toDouble());
}

} // namespace

class TestLocalPowerPoint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void placeholdersInOrderWithGeometry_data();
    void placeholdersInOrderWithGeometry();
    void boundHeightFallsWithTheSize();
    void tablesRefuseNoRowsAndMergeAreas();
    void picturesTakeTheirSizeAndFitTheSlide();
    void packageReadsBack();
    void lockFilesMarkPresentationsOpen();
    void refusedCallsReportAndAnswerNull();

private:
    // Appends a slide: positions count from one, so the new one goes to count + 1. The caller owns
    // the returned handle.
    Object addSlide(int layout)
    {
        const int count = m_slides->property("Count").toInt();
        return Object(m_slides->querySubObject("Add(int, PpSlideLayout)", { count + 1, layout }));
    }
    // Fetches shape n, counted from one. The Shapes handle is released on return while the shape
    // handle lives on.
    Object item(AutomationObject *slide, int n)
    {
        const Object shapes(slide->querySubObject("Shapes"));
        return Object(shapes ? shapes->querySubObject("Item(QVariant)", { n }) : nullptr);
    }
    // Null for a shape without a text frame, so tests can check the result to learn whether text
    // is possible.
    Object range(AutomationObject *shape)
    {
        const Object frame(shape->querySubObject("TextFrame"));
        return Object(frame ? frame->querySubObject("TextRange") : nullptr);
    }

    // Members are destroyed in reverse order: the slides, the presentation, the application and
    // finally the folder with the saved files. Keep the handles below the application they came
    // from.
    QTemporaryDir m_dir;
    std::unique_ptr<LocalPowerPointApplication> m_app;
    Object m_presentation;
    Object m_slides;
};

void TestLocalPowerPoint::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // SaveAs hands the finished parts to this function as pairs of name and content. An empty
    // result means failure.
    setPackageWriter([](const QVector<QPair<QString, QByteArray>> &members) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        Velto::Util::Zip zip(&buffer);
        if (!zip.open(QIODevice::WriteOnly))
            return QByteArray();
        for (const auto &m : members)
            zip.writeFile(m.first, QString(), QString(), m.second.constData(), m.second.size());
        // The archive is complete only after close has written its directory, so the bytes are
        // handed over only when that succeeds.
        return zip.close() ? bytes : QByteArray();
    });
}

void TestLocalPowerPoint::init()
{
    // Releases the handles of the previous test before their application is replaced below.
    m_slides.reset();
    m_presentation.reset();
    m_app = std::make_unique<LocalPowerPointApplication>();
    const Object presentations(m_app->querySubObject("Presentations"));
    QVERIFY(presentations);
    // The 0 is msoFalse: the presentation is added without a window.
    m_presentation.reset(presentations->querySubObject("Add(Office::MsoTriState)", { 0 }));
    QVERIFY(m_presentation);
    m_slides.reset(m_presentation->querySubObject("Slides"));
    QVERIFY(m_slides);
}

void TestLocalPowerPoint::placeholdersInOrderWithGeometry_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QList<QRectF>>("rects");
    // Left, top, width and height in points. With 36 points free on both sides, 648 fills a slide
    // 720 points wide.
    const QRectF title(36, 21.6, 648, 90);
    const QRectF body(36, 126, 648, 356.4);
    QTest::newRow("title slide") << 1
                                 << QList<QRectF> { QRectF(54, 167.75, 612, 115.75),
                                        QRectF(108, 306, 504, 138) };
    QTest::newRow("title and text") << 2 << QList<QRectF> { title, body };
    QTest::newRow("title and table") << 4 << QList<QRectF> { title, body };
    // The order is title, content, caption. The wide content box on the right is shape 2, ahead of
    // the caption under the title.
    QTest::newRow("content with caption")
        << 35
        << QList<QRectF> { QRectF(36, 21.5, 236.9, 91.5), QRectF(281.5, 21.5, 402.5, 461),
               QRectF(36, 113, 236.9, 369.5) };
    QTest::newRow("any other is blank") << 7 << QList<QRectF> {};
}

void TestLocalPowerPoint::placeholdersInOrderWithGeometry()
{
    QFETCH(int, layout);
    QFETCH(QList<QRectF>, rects);
    const Object slide = addSlide(layout);
    QVERIFY(slide);
    const Object shapes(slide->querySubObject("Shapes"));
    QCOMPARE(shapes->property("Count").toInt(), rects.size());
    for (int i = 0; i < rects.size(); ++i) {
        const Object shape(shapes->querySubObject("Item(QVariant)", { i + 1 }));
        QVERIFY(shape);
        QCOMPARE(geometry(shape.get()), rects.at(i));
        // A text range must exist for each placeholder, whatever the layout.
        QVERIFY(range(shape.get()));
    }
    // One past the last shape gives null. For the blank layout this already holds for item 1.
    QVERIFY(!shapes->querySubObject("Item(QVariant)", { rects.size() + 1 }));
    // Every slide has a notes body as placeholder 2 of its notes page.
    const Object page(slide->querySubObject("NotesPage"));
    const Object pageShapes(page->querySubObject("Shapes"));
    const Object placeholders(pageShapes->querySubObject("PlaceHolders"));
    const Object notes(placeholders->querySubObject("Item(int)", { 2 }));
    QVERIFY(notes);
    QVERIFY(range(notes.get()));
    // Still one: the notes page is not counted as a slide, and init starts a new presentation for
    // each row.
    QCOMPARE(m_slides->property("Count").toInt(), 1);
}

void TestLocalPowerPoint::boundHeightFallsWithTheSize()
{
    const Object slide = addSlide(2);
    const Object body = item(slide.get(), 2);
    const Object text = range(body.get());
    // Mixes the three line endings. The next check expects a single carriage return for each, so
    // CR LF does not open an extra, empty paragraph.
    text->dynamicCall("SetText(QString)", { QStringLiteral("one\rtwo\nthree\r\nfour") });
    QCOMPARE(text->property("Text").toString(), QStringLiteral("one\rtwo\rthree\rfour"));
    const Object font(text->querySubObject("Font"));
    QCOMPARE(font->property("Size").toDouble(), 28.0);
    // Four short paragraphs: four lines of 1.2 times the size, and the insets.
    QCOMPARE(text->property("BoundHeight").toDouble(), 4 * 1.2 * 28 + 7.2);

    QString words;
    for (int i = 0; i < 300; ++i)
        words += QStringLiteral("river%1 ").arg(i);
    text->dynamicCall("SetText(QString)", { words });
    double previous = text->property("BoundHeight").toDouble();
    // The text must first overflow the 356.4 points of the body. At 33.6 points a line, that takes
    // at least eleven lines.
    QVERIFY(previous > geometry(body.get()).height());
    // Starts below the default of 28 and goes down, so the height has to shrink strictly at each
    // step.
    for (double size : { 20.0, 12.0, 6.0 }) {
        font->dynamicCall("SetSize(double)", { size });
        const double height = text->property("BoundHeight").toDouble();
        QVERIFY2(height < previous, qPrintable(QString::number(height)));
        previous = height;
    }
    // One word wider than the shape breaks inside itself rather than taking one line.
    text->dynamicCall("SetText(QString)", { QString(400, QLatin1Char('W')) });
    // The font still has size 6 from the last step, because replacing the text keeps it. The limit
    // is two lines, 14.4 + 7.2 = 21.6 points, so the word must take at least three.
    QVERIFY(text->property("BoundHeight").toDouble() > 2 * 1.2 * 6 + 7.2);
}

void TestLocalPowerPoint::tablesRefuseNoRowsAndMergeAreas()
{
    const Object slide = addSlide(4);
    const Object shapes(slide->querySubObject("Shapes"));
    // A refused call returns null and also emits exception, and the spy counts these signals.
    QSignalSpy failures(shapes.get(), &AutomationObject::exception);
    QVERIFY(!shapes->querySubObject(
        "AddTable(int, int, double, double, double, double)", { 0, 1, 36, 126, 648, 356 }));
    QCOMPARE(failures.size(), 1);
    // Ten thousand million cells: more than a 32-bit product can hold, and refused rather than
    // built.
    QVERIFY(!shapes->querySubObject(
        "AddTable(int, int, double, double, double, double)", { 100000, 100000, 36, 126, 648, 356 }));

    const Object shape(shapes->querySubObject(
        "AddTable(int, int, double, double, double, double)", { 3, 3, 36, 126, 648, 300 }));
    QVERIFY(shape);
    QCOMPARE(geometry(shape.get()), QRectF(36, 126, 648, 300));
    const Object table(shape->querySubObject("Table"));
    QVERIFY(table);
    QVERIFY(!table->querySubObject("Cell( int, int )", { 4, 1 }));
    // Cell text is reached through the cell's own shape, by the same range helper as for
    // placeholders.
    const auto cellText = [&table, this](int row, int column, const QString &text) {
        const Object cell(table->querySubObject("Cell( int, int )", { row, column }));
        const Object cellShape(cell->querySubObject("Shape"));
        range(cellShape.get())->dynamicCall("SetText(QString)", { text });
    };
    cellText(1, 1, QStringLiteral("first"));
    cellText(2, 2, QStringLiteral("covered"));
    const Object a(table->querySubObject("Cell( int, int )", { 1, 1 }));
    const Object b(table->querySubObject("Cell( int, int )", { 2, 2 }));
    // Merges rows 1 to 2 with columns 1 to 2. The other corner is passed as a variant because the
    // call takes an IDispatch pointer.
    QVERIFY(a->dynamicCall("Merge(IDispatch*)", { b->asVariant() }).toBool());
    // Merging into the area from its side grows it to hold the whole earlier area.
    const Object c(table->querySubObject("Cell( int, int )", { 3, 2 }));
    const Object d(table->querySubObject("Cell( int, int )", { 2, 3 }));
    // Cells (3,2) and (2,3) span rows and columns 2 to 3, which overlaps the first area in cell
    // (2,2). The union is the whole 3 by 3 table.
    QVERIFY(c->dynamicCall("Merge(IDispatch*)", { d->asVariant() }).toBool());

    const QString path = m_dir.filePath(QStringLiteral("table.pptx"));
    // Format 24 is the Open XML presentation; -2 is the mixed tri-state for font embedding.
    QVERIFY(m_presentation
                ->dynamicCall("SaveAs(QString, PpSaveAsFileType, Office::MsoTriState)", { path, 24, -2 })
                .toBool());
    const PptPart part = readPart(pptMember(path, QStringLiteral("ppt/slides/slide1.xml")));
    QCOMPARE(part.error, QString());
    QVERIFY(part.attributes.contains(QStringLiteral("a:tc@rowSpan=3")));
    QVERIFY(part.attributes.contains(QStringLiteral("a:tc@gridSpan=3")));
    // Columns 2 and 3 continue a cell to the left in three rows, which makes 6. Likewise rows 2
    // and 3 continue one above in three columns. Four cells carry both marks.
    QCOMPARE(part.attributes.filter(QStringLiteral("a:tc@hMerge=1")).size(), 6);
    QCOMPARE(part.attributes.filter(QStringLiteral("a:tc@vMerge=1")).size(), 6);
    // The covered cell's text moved into the merged cell.
    QVERIFY(part.paragraphs.contains(QStringLiteral("first")));
    QVERIFY(part.paragraphs.contains(QStringLiteral("covered")));
    // Merging leaves the grid alone: the three column definitions stay.
    QCOMPARE(part.attributes.filter(QStringLiteral("a:gridCol@w=")).size(), 3);
}

void TestLocalPowerPoint::picturesTakeTheirSizeAndFitTheSlide()
{
    const Object slide = addSlide(35);
    const Object shapes(slide->querySubObject("Shapes"));
    // The arguments are the file, link to file, save with document, then left, top, width and
    // height.
    const char *add
        = "AddPicture(QString, Office::MsoTriState, Office::MsoTriState, double, double, double, double)";
    const QString small = pngFile(m_dir.path(), QStringLiteral("small.png"), QSize(96, 48));
    const Object picture(shapes->querySubObject(add, { small, 0, -1, 281.5, 21.5, 0, 0 }));
    QVERIFY(picture);
    // Zero width and height ask for the natural size. At 96 pixels per inch a pixel is 0.75
    // points, so 96 by 48 pixels become 72 by 36 points.
    QCOMPARE(geometry(picture.get()), QRectF(281.5, 21.5, 72, 36));
    // Larger than the slide: shrunk to it, keeping its proportions, and kept on it.
    const QString large = pngFile(m_dir.path(), QStringLiteral("large.png"), QSize(2000, 1000));
    const Object big(shapes->querySubObject(add, { large, 0, -1, 281.5, 21.5, 0, 0 }));
    QVERIFY(big);
    // The natural 1500 by 750 points shrink by 0.48 to 720 by 360. At full width only left 0 fits,
    // while the top can stay because 21.5 + 360 is still on the slide.
    QCOMPARE(geometry(big.get()), QRectF(0, 21.5, 720, 360));
    big->dynamicCall("SetTitle(QString)", { QStringLiteral("Map <of> rivers") });
    QCOMPARE(big->property("Title").toString(), QStringLiteral("Map <of> rivers"));

    QSignalSpy failures(shapes.get(), &AutomationObject::exception);
    // Asks for a link without saving the picture in the document, which is refused; only embedding
    // works here.
    QVERIFY(!shapes->querySubObject(add, { small, -1, 0, 0, 0, 0, 0 }));
    QVERIFY(
        !shapes->querySubObject(add, { m_dir.filePath(QStringLiteral("missing.png")), 0, -1, 0, 0, 0, 0 }));
    QCOMPARE(failures.size(), 2);
    // The layout's three placeholders and two pictures; the refused calls added nothing.
    QCOMPARE(shapes->property("Count").toInt(), 5);
}

void TestLocalPowerPoint::packageReadsBack()
{
    const Object first = addSlide(1);
    // Character 1 may not occur in XML 1.0, not even escaped. The text read back must lack it,
    // while the markup characters survive through escaping.
    range(item(first.get(), 1).get())
        ->dynamicCall("SetText(QString)", { QStringLiteral("Rivers <&> ") + QChar(1) + "lakes" });
    const Object second = addSlide(2);
    const Object body = item(second.get(), 2);
    const Object text = range(body.get());
    const Object format(text->querySubObject("ParagraphFormat"));
    const Object bullet(format->querySubObject("Bullet"));
    bullet->dynamicCall("SetVisible(Office::MsoTriState)", { 0 });
    text->dynamicCall("SetText(QString)", { QStringLiteral("Sources\rFloods") });
    const Object font(text->querySubObject("Font"));
    font->dynamicCall("SetSize(double)", { 27.5 });
    QVERIFY(format->setProperty("Alignment", 3));
    const Object page(second->querySubObject("NotesPage"));
    // The intermediate handles are wrapped so that they are freed when the statement ends. The
    // notes shape has to stay usable without them.
    const Object notes(Object(Object(page->querySubObject("Shapes"))->querySubObject("PlaceHolders"))
                           ->querySubObject("Item(int)", { 2 }));
    range(notes.get())->dynamicCall("SetText(QString)", { QStringLiteral("Spring water\rRain") });
    const Object shapes(second->querySubObject("Shapes"));
    const QString png = pngFile(m_dir.path(), QStringLiteral("photo.png"), QSize(40, 30));
    QVERIFY(Object(shapes->querySubObject(
        "AddPicture(QString, Office::MsoTriState, Office::MsoTriState, double, double, double, double)",
        { png, 0, -1, 36, 126, 0, 0 })));

    const QString path = m_dir.filePath(QStringLiteral("deck.pptx"));
    QVERIFY(m_presentation
                ->dynamicCall("SaveAs(QString, PpSaveAsFileType, Office::MsoTriState)", { path, 24, -2 })
                .toBool());
    // After a successful save the presentation goes by its new path.
    QCOMPARE(m_presentation->property("FullName").toString(), path);
    const QStringList names = pptMemberNames(path);
    // A sample across the package: content types, relationships, masters, layouts, notes and
    // media.
    for (const char *member :
        { "[Content_Types].xml", "_rels/.rels", "ppt/presentation.xml", "ppt/slideMasters/slideMaster1.xml",
            "ppt/theme/theme1.xml", "ppt/slideLayouts/slideLayout4.xml", "ppt/notesMasters/notesMaster1.xml",
            "ppt/slides/slide2.xml", "ppt/notesSlides/notesSlide2.xml", "ppt/media/image1.png" })
        QVERIFY2(names.contains(QLatin1String(member)), member);
    // Parses the XML and relationship parts found in the package, so a part the named checks skip
    // still has to be well formed.
    for (const QString &name : names) {
        if (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels")))
            QVERIFY2(readPart(pptMember(path, name)).error.isEmpty(), qPrintable(name));
    }
    QCOMPARE(readPart(pptMember(path, QStringLiteral("ppt/presentation.xml")))
                 .attributes.filter(QStringLiteral("p:sldId@id="))
                 .size(),
        2);
    const PptPart one = readPart(pptMember(path, QStringLiteral("ppt/slides/slide1.xml")));
    QVERIFY(one.paragraphs.contains(QStringLiteral("Rivers <&> lakes")));
    const PptPart two = readPart(pptMember(path, QStringLiteral("ppt/slides/slide2.xml")));
    QVERIFY(two.paragraphs.contains(QStringLiteral("Sources"))
        && two.paragraphs.contains(QStringLiteral("Floods")));
    // Sizes are stored in hundredths of a point, so 27.5 becomes 2750.
    QVERIFY(two.attributes.contains(QStringLiteral("a:rPr@sz=2750")));
    // Alignment 3 is right alignment, written as r.
    QVERIFY(two.attributes.contains(QStringLiteral("a:pPr@algn=r")));
    QVERIFY(two.attributes.contains(QStringLiteral("a:blip@r:embed=rIdImage1")));
    const PptPart notesPart = readPart(pptMember(path, QStringLiteral("ppt/notesSlides/notesSlide2.xml")));
    QVERIFY(notesPart.paragraphs.contains(QStringLiteral("Spring water")));
    QVERIFY(notesPart.paragraphs.contains(QStringLiteral("Rain")));
    // Targets are relative to the folder of the slide, hence the step up. Layout 2, passed to
    // addSlide, leads to slideLayout2.xml.
    QVERIFY(readPart(pptMember(path, QStringLiteral("ppt/slides/_rels/slide2.xml.rels")))
                .attributes.contains(QStringLiteral("Relationship@Target=../slideLayouts/slideLayout2.xml")));
    QVERIFY(!QImage::fromData(pptMember(path, QStringLiteral("ppt/media/image1.png"))).isNull());
}

void TestLocalPowerPoint::lockFilesMarkPresentationsOpen()
{
    const Object presentations(m_app->querySubObject("Presentations"));
    const QString path = m_dir.filePath(QStringLiteral("held.pptx"));
    QVERIFY(!presentations->querySubObject("Item(QVariant)", { path }));
    // LibreOffice puts such a file beside a document it has open. The empty file is enough here,
    // and held.pptx itself does not exist yet.
    QFile lock(m_dir.filePath(QStringLiteral(".~lock.held.pptx#")));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.close();
    QVERIFY(Object(presentations->querySubObject("Item(QVariant)", { path })));
    // The lock must go before the rest of the test, or the presentation would still count as open
    // after Close.
    QVERIFY(lock.remove());
    // A presentation saved under the name is open too, until it is closed.
    QVERIFY(m_presentation
                ->dynamicCall("SaveAs(QString, PpSaveAsFileType, Office::MsoTriState)", { path, 24, -2 })
                .toBool());
    QVERIFY(Object(presentations->querySubObject("Item(QVariant)", { path })));
    m_presentation->dynamicCall("Close()");
    // The saved file remains on disk; only being open counts.
    QVERIFY(!presentations->querySubObject("Item(QVariant)", { path }));
    // The slides handle outlives Close, but the closed presentation takes no more slides.
    QVERIFY(!m_slides->querySubObject("Add(int, PpSlideLayout)", { 1, 2 }));
}

void TestLocalPowerPoint::refusedCallsReportAndAnswerNull()
{
    // Watches the presentation only, so refusals by the slides or the font do not add to the count
    // of three.
    QSignalSpy failures(m_presentation.get(), &AutomationObject::exception);
    const char *save = "SaveAs(QString, PpSaveAsFileType, Office::MsoTriState)";
    QVERIFY(!m_presentation->dynamicCall(save, { m_dir.filePath(QStringLiteral("missing/out.pptx")), 24, -2 })
                 .isValid());
    // Format 1 is the old binary format, which is refused; a later check makes sure no file was
    // left behind.
    QVERIFY(
        !m_presentation->dynamicCall(save, { m_dir.filePath(QStringLiteral("out.ppt")), 1, -2 }).isValid());
    QVERIFY(!m_presentation->dynamicCall("Print()").isValid());
    QCOMPARE(failures.size(), 3);
    // Third signal, second argument: the name of the source that reports the error.
    QCOMPARE(failures.at(2).at(1).toString(), QStringLiteral("LocalPowerPoint"));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("out.ppt"))));
    // The presentation is empty, so position 3 would leave a gap; a new slide can go no further
    // than count + 1.
    QVERIFY(!m_slides->querySubObject("Add(int, PpSlideLayout)", { 3, 2 }));
    // A picture has no text frame; a font below 1 point is refused.
    const Object slide = addSlide(2);
    const Object text = range(item(slide.get(), 1).get());
    const Object font(text->querySubObject("Font"));
    QVERIFY(!font->dynamicCall("SetSize(double)", { 0.5 }).isValid());
    // A refused size leaves the title at its default of 44 points.
    QCOMPARE(font->property("Size").toDouble(), 44.0);
    // An empty function takes the writer away, and SaveAs must then fail instead of calling it.
    setPackageWriter({});
    QVERIFY(!m_presentation->dynamicCall(save, { m_dir.filePath(QStringLiteral("nowriter.pptx")), 24, -2 })
                 .isValid());
    // The writer is shared by the whole process, so it is installed again for whatever runs after
    // this test.
    initTestCase();
}

// Starts a GUI application, unlike a guiless test main; Qt needs one for work with fonts.
QTEST_MAIN(TestLocalPowerPoint)
#include "tst_localpowerpoint.moc"
