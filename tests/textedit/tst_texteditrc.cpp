/*
 * Exercises the rich text editor from outside, by typing, clicking, dropping and pasting into it
 * and then reading back its text, formats, signals and HTML. Editors that hold pictures or notes
 * store them through one resource container, which init() empties before each test function or
 * data row. The same step replaces the URL opener with one that records addresses, so following a
 * link starts no browser. Mouse reports are delayed by a timer in the editor, so the click tests
 * send events, check that nothing came yet, and then fire that timer by hand. Modal dialogs are
 * answered by a DialogScript, which has to be given its answer before the call that opens the
 * dialog.
 */
#include "richtext/anchortag.h"
#include "richtext/imgtag.h"
#include "richtext/openurl.h"
#include "richtext/resourcecontainer.h"
#include "textedit/texteditrc.h"
#include "textedit/textimagedialog.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSyntaxHighlighter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QUuid>
#include <QtTest>

#include <sys/stat.h>

using Velto::TextEditUI::TextEditRC;
using Velto::UIUtil::AnchorTag;
using Velto::UIUtil::ImgTag;
using Velto::UIUtil::ResourceContainer;

namespace {

// VELTO_TEST_DATA_DIR has to be a string literal supplied by the build, since the path is joined
// to it while compiling.
const QString pngPath = QStringLiteral(VELTO_TEST_DATA_DIR "/document/debian-logo.png");

// An editor whose subclass allows editing links and images and answers the edit dialogs itself.
class EditingEditor : public TextEditRC
{
public:
    using TextEditRC::TextEditRC;
    // These switches alone do not bring up each menu entry: contextMenuEntries() still has to call
    // setBackgroundColorEntry(true) before the background entry appears.
    bool canEditHyperlinks() const override { return true; }
    bool canEditImages() const override { return true; }
    bool canChangeBackgroundColor() const override { return true; }
    AnchorTag editAnchorTag(const AnchorTag &tag) override
    {
        // Counted even when the tag goes back unchanged, so a test can tell "the editor asked and
        // nothing changed" from "the editor never asked".
        ++anchorEdits;
        return answer ? *answer : tag;
    }
    // Empty means the editor gets its own tag back, as if the user had confirmed without a change.
    // A test sets it to play a user who changed the link.
    std::optional<AnchorTag> answer;
    int anchorEdits = 0;
};

// Every click signal as a name; the forms with a cursor end in "+".
QStringList *recordClicks(TextEditRC &edit, QObject *context)
{
    // The list belongs to context: it is deleted when context is destroyed, and the recording
    // connections end with it. Callers must not delete the list or use it after context is gone.
    auto *names = new QStringList;
    QObject::connect(context, &QObject::destroyed, [names] { delete names; });
    // Each call makes a slot without parameters, which Qt accepts for signals with one, two or no
    // arguments. One helper therefore serves the overloads with and without a cursor.
    auto add
        = [names](const char *name) { return [names, name] { names->append(QString::fromLatin1(name)); }; };
    using C = const QTextCursor &;
    using S = const QString &;
    // The form with a cursor is connected before the one without, but the order in the list comes
    // from the order in which the editor emits. The expected lists in clicks_data() thus also fix
    // that "+" comes first.
    QObject::connect(&edit, qOverload<C, S>(&TextEditRC::anchorClicked), context, add("anchorClicked+"));
    QObject::connect(&edit, qOverload<S>(&TextEditRC::anchorClicked), context, add("anchorClicked"));
    QObject::connect(
        &edit, qOverload<C, S>(&TextEditRC::anchorDoubleClicked), context, add("anchorDoubleClicked+"));
    QObject::connect(
        &edit, qOverload<S>(&TextEditRC::anchorDoubleClicked), context, add("anchorDoubleClicked"));
    QObject::connect(
        &edit, qOverload<C, S>(&TextEditRC::hyperlinkClicked), context, add("hyperlinkClicked+"));
    QObject::connect(&edit, qOverload<S>(&TextEditRC::hyperlinkClicked), context, add("hyperlinkClicked"));
    QObject::connect(
        &edit, qOverload<C, S>(&TextEditRC::hyperlinkDoubleClicked), context, add("hyperlinkDoubleClicked+"));
    QObject::connect(
        &edit, qOverload<S>(&TextEditRC::hyperlinkDoubleClicked), context, add("hyperlinkDoubleClicked"));
    QObject::connect(&edit, qOverload<C, S>(&TextEditRC::imageClicked), context, add("imageClicked+"));
    QObject::connect(&edit, qOverload<S>(&TextEditRC::imageClicked), context, add("imageClicked"));
    QObject::connect(
        &edit, qOverload<C, S>(&TextEditRC::imageDoubleClicked), context, add("imageDoubleClicked+"));
    QObject::connect(
        &edit, qOverload<S>(&TextEditRC::imageDoubleClicked), context, add("imageDoubleClicked"));
    QObject::connect(&edit, qOverload<C, S>(&TextEditRC::noteClicked), context, add("noteClicked+"));
    QObject::connect(&edit, qOverload<S>(&TextEditRC::noteClicked), context, add("noteClicked"));
    QObject::connect(
        &edit, qOverload<C, S>(&TextEditRC::noteDoubleClicked), context, add("noteDoubleClicked+"));
    QObject::connect(&edit, qOverload<S>(&TextEditRC::noteDoubleClicked), context, add("noteDoubleClicked"));
    QObject::connect(&edit, &TextEditRC::clicked, context, add("clicked"));
    QObject::connect(&edit, &TextEditRC::doubleClicked, context, add("doubleClicked"));
    return names;
}

// The centre of the character at position.
QPoint characterPoint(QTextEdit &edit, int position)
{
    // A separate cursor on the document is moved, so the editor's own cursor and selection stay as
    // they were. The result is in viewport coordinates, which is where the mouse events are sent.
    // It is a true centre as long as the next position lies on the same line: edges at x 20 and 28
    // give 24.
    QTextCursor cursor(edit.document());
    cursor.setPosition(position);
    const QRect left = edit.cursorRect(cursor);
    cursor.movePosition(QTextCursor::NextCharacter);
    const QRect right = edit.cursorRect(cursor);
    return QPoint((left.x() + right.x()) / 2, left.center().y());
}

void fireClickTimer(TextEditRC &edit)
{
    // Stands in for the wait of 600 ms and checks the timer's set-up on the way. A failed check
    // here leaves this helper but not the calling test, which goes on with its own checks.
    QTimer *timer = edit.clickTimer();
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->parent(), &edit);
    // Stopped first, because invoking the signal does not stop a running timer: it would fire a
    // second time later, and clicks() would still find it active.
    timer->stop();
    // Called by name since QTimer::timeout is a private signal that other code cannot emit
    // directly. The connected slots run before this returns when they live in the same thread.
    QMetaObject::invokeMethod(timer, "timeout");
}

QStringList entryTexts(QMenu *menu)
{
    // Separators become "-" so that they keep their place in the list and an index still tells
    // which entries are neighbours.
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QAction *entry(QMenu *menu, const QString &text)
{
    // The text must match exactly, including the "&" of the shortcut letter, as in "Edit
    // N&ote...". The first match wins, and null comes back when there is none.
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

void dropOn(QTextEdit &edit, QMimeData *data)
{
    // Enter comes before drop, in the order a real drag has, and both go to the viewport because a
    // scroll area receives its drops there. sendEvent() delivers at once and the events merely
    // point at the data, so the caller keeps ownership and can delete it afterwards.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &drop);
}

} // namespace

// QtTest calls the private slots in the order they are declared, apart from init() and cleanup(),
// which it runs around each test function and each data row. A slot ending in _data fills the
// table for the slot of the same name without the ending.
class TestTextEditRC : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wordCounts_data();
    void wordCounts();
    void wordCountSignalsOnlyOnChange();
    void imageNamesAndSizes();
    void imagesNeedResourcesAndWriting();
    void imageTagAtCursor();
    void notesRoundTrip_data();
    void notesRoundTrip();
    void askedNote();
    void dropsOfFilesAndAddresses();
    void dropLimitsAndUrlsWinOverImage();
    void fifoIsNeverRead();
    void oversizedPicturesGoInAsLinks();
    void linkKeysActOnWholeLinks();
    void typingAfterLinkLeavesIt();
    void textAfterARuleIsKept_data();
    void textAfterARuleIsKept();
    void pastedTextKeepsItsWordsBesidePictureMarks();
    void clicks_data();
    void clicks();
    void doubleClickOnImageEdits();
    void toolTips();
    void contextMenuEntries();
    void deleteAndEditHyperlink();
    void paragraphStructureHighlighter();
    void imageDialogClient();

private:
    // Shared by the editors within one test, so a picture that one of them adds is visible to the
    // others. It must outlive them, which it does as a member while the editors are locals.
    ResourceContainer m_resources;
    // Addresses the editor asked to open, in order, written by the opener that init() installs.
    QList<QUrl> m_opened;
};

void TestTextEditRC::init()
{
    // A fresh container keeps names predictable: with a "photo" left from an earlier test, the
    // next one would be stored as "photo (1)" and the name checks would fail.
    m_resources = ResourceContainer();
    m_opened.clear();
    // The click delay is derived from this interval, so it is pinned here. With 500 ms the delay
    // is 600 ms, the number clicks() compares with, whatever the desktop is set to.
    QApplication::setDoubleClickInterval(500);
    // Returning true reports the address as opened. The lambda holds this object, which is why
    // cleanup() takes it out again.
    Velto::UIUtil::setUrlOpener([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
}

void TestTextEditRC::cleanup()
{
    Velto::UIUtil::setUrlOpener(nullptr);
}

void TestTextEditRC::wordCounts_data()
{
    // A word is a run of letters, digits, marks and underscores, and anything else ends it. So
    // "don't" gives "don" and "t", while "snake_case" stays one.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("comma and space") << "one, two" << 2;
    QTest::newRow("apostrophe splits") << "don't" << 2;
    QTest::newRow("hyphen splits") << "e-mail" << 2;
    QTest::newRow("underscore joins") << "snake_case" << 1;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("digits and letters") << "route 66 x2" << 3;
    // The second word is written with a separate combining mark after the "i". Treating the mark
    // as a break would split it and give 3 instead of 2.
    QTest::newRow("accents and combining marks") << QString::fromUtf8("café nai\u0308ve") << 2;
    QTest::newRow("paragraphs") << "one\ntwo\n\nthree " << 3;
    // These letters lie outside the 16-bit range, so each takes two QChars. A count that looks at
    // single QChars would see surrogates rather than letters and miss the first word.
    QTest::newRow("astral letters") << QString::fromUtf8("\U00010400\U00010401 x") << 2;
}

void TestTextEditRC::wordCounts()
{
    QFETCH(QString, text);
    // The same rows go through the static function and through a live editor, so the two ways of
    // counting cannot drift apart.
    QTEST(TextEditRC::countWords(text), "count");
    TextEditRC edit;
    edit.setPlainText(text);
    edit.setWordCountEnabled(true);
    QTEST(edit.wordCount(), "count");
}

void TestTextEditRC::wordCountSignalsOnlyOnChange()
{
    TextEditRC edit;
    edit.setPlainText("one two");
    QSignalSpy counts(&edit, &TextEditRC::wordCountChanged);
    // Position 7 is the end of "one two", so the typed " three" makes a third word. Nothing is
    // signalled yet because counting is still off.
    edit.setCursorPosition(7);
    QTest::keyClicks(&edit, " three");
    QCOMPARE(counts.count(), 0);
    // Switching counting on counts at once, without the delay, and reports the 3 words already
    // there.
    edit.setWordCountEnabled(true);
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.takeFirst().at(0).toInt(), 3);
    // The text becomes "one two threes ", still 3 words. The wait goes 100 ms past the delay, so
    // the recount has had time to run and its silence means that an unchanged count is not
    // signalled.
    QTest::keyClicks(&edit, "s ");
    QTest::qWait(TextEditRC::wordCountDelayMs + 100);
    QCOMPARE(counts.count(), 0);
    // A burst of keys is counted once, a moment later.
    QTest::keyClicks(&edit, "x y z");
    QCOMPARE(counts.count(), 0);
    QTRY_COMPARE(counts.count(), 1);
    // "one two threes x y z" has 6 words. Since takeFirst() emptied the spy earlier, the single
    // entry in it belongs to this burst.
    QCOMPARE(edit.wordCount(), 6);
    QCOMPARE(counts.takeFirst().at(0).toInt(), 6);
}

void TestTextEditRC::imageNamesAndSizes()
{
    TextEditRC edit(nullptr, &m_resources);
    edit.resize(600, 400);
    QImage wide(2000, 1000, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QImage small(100, 50, QImage::Format_RGB32);
    small.fill(Qt::blue);
    // Three pictures with one name must be kept apart: the first keeps "photo" and the next two
    // get " (1)" and " (2)". The later picture with an empty name falls back to "image".
    for (int i = 0; i < 3; ++i)
        edit.insertImage(small, "photo");
    edit.insertImage(wide, QString());
    for (const char *name : { "photo", "photo (1)", "photo (2)", "image" })
        QVERIFY2(m_resources.hasImage(QString(name)), name);
    QVERIFY(!m_resources.hasImage(QString("photo (3)")));

    const ImgTag last(edit.imageTagAtCursor());
    QCOMPARE(last.src(), QString("image"));
    // The 2000 x 1000 picture is scaled to the editor's width of 600 and keeps its ratio, so the
    // height is 1000 * 600 / 2000 = 300. The 100 x 50 one fits and keeps its size.
    QCOMPARE(last.width(), 600);
    QCOMPARE(last.height(), 300);
    // A cursor's character format is that of the character before it, so position 1 means the
    // first picture, which sits at position 0.
    edit.setCursorPosition(1);
    const ImgTag first(edit.imageTagAtCursor());
    QCOMPARE(first.src(), QString("photo"));
    QCOMPARE(first.width(), 100);
    QCOMPARE(first.height(), 50);
    // The document shows them from the resources.
    QCOMPARE(
        edit.document()->resource(QTextDocument::ImageResource, QUrl("photo (1)")).value<QImage>(), small);
}

void TestTextEditRC::imagesNeedResourcesAndWriting()
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    TextEditRC without;
    // Without a container there is nowhere to store a picture, so both calls leave the text empty
    // instead of inserting a picture that could not be shown.
    without.insertImage(image, "x");
    without.insertNote("note");
    QVERIFY(without.toPlainText().isEmpty());

    TextEditRC readOnly(nullptr, &m_resources);
    readOnly.setReadOnly(true);
    readOnly.insertImage(image, "x");
    readOnly.insertNote("note");
    readOnly.insertUrl(QUrl("https://example.org/"));
    QVERIFY(readOnly.toPlainText().isEmpty());
    // The refusal has to come before the picture is stored. Otherwise the container would gather
    // pictures that no text uses.
    QVERIFY(!m_resources.hasImage(QString("x")));
}

void TestTextEditRC::imageTagAtCursor()
{
    TextEditRC edit(nullptr, &m_resources);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    edit.insertPlainText("a");
    QCOMPARE(edit.imageTagAtCursor(), QString());
    QVERIFY(edit.noteAtCursor().isNull());
    edit.insertImage(image, "pic");
    // The alignment is set on the paragraph and not on the picture, yet the tag has to carry it. A
    // centred paragraph is reported as "middle", the word HTML uses for images, and a
    // right-aligned one as "right".
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    edit.textCursor().mergeBlockFormat(centred);
    ImgTag tag(edit.imageTagAtCursor());
    QCOMPARE(tag.src(), QString("pic"));
    QCOMPARE(tag.attribute("align"), QString("middle"));
    // Notes are pictures too, so an ordinary picture before the cursor must not be taken for one.
    // The answer is then a null string rather than an empty one.
    QVERIFY(edit.noteAtCursor().isNull());
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    edit.textCursor().mergeBlockFormat(right);
    QCOMPARE(ImgTag(edit.imageTagAtCursor()).attribute("align"), QString("right"));
}

void TestTextEditRC::notesRoundTrip_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("stored");
    // Notes travel inside an image name, which is read both as HTML and as a URL. The rows hold
    // characters that mean something in either, such as "<", "/", "?" and "#", and these must come
    // back unchanged.
    QTest::newRow("markup") << "a<b"
                            << "a<b";
    QTest::newRow("path, query and fragment") << "a/b?c#d"
                                              << "a/b?c#d";
    // A note that already looks escaped must not be decoded once too often: "&amp;" is escaped to
    // "&amp;amp;" in the name and comes back as "&amp;".
    QTest::newRow("references") << "&amp; &lt;"
                                << "&amp; &lt;";
    QTest::newRow("one line") << "two\nlines"
                              << "two lines";
    // Longer notes are cut to 1000 characters, and the cut applies on insertion, as the first
    // check of the stored text shows.
    QTest::newRow("bounded") << QString(1500, 'n') << QString(1000, 'n');
}

void TestTextEditRC::notesRoundTrip()
{
    QFETCH(QString, note);
    QFETCH(QString, stored);
    TextEditRC edit(nullptr, &m_resources);
    edit.resize(300, 200);
    edit.insertNote(note);
    QCOMPARE(edit.noteAtCursor(), stored);
    const QTextImageFormat format = edit.textCursor().charFormat().toImageFormat();
    // The note has no storage of its own: its text is the middle of the name. "a<b" becomes
    // "Note.a&lt;b.png", and noteAtCursor() undoes that.
    QCOMPARE(format.name(), QString("Note." + stored.toHtmlEscaped() + ".png"));
    // Drawn with the note picture, whatever the note holds.
    const QVariant shown = edit.document()->resource(QTextDocument::ImageResource, QUrl(format.name()));
    QVERIFY(shown.canConvert<QPixmap>());
    QVERIFY(!shown.value<QPixmap>().isNull());
    // The picture is scaled to the font, so its height in pixels equals the point size as a
    // number.
    QCOMPARE(shown.value<QPixmap>().height(), edit.font().pointSize());
    // Saved as HTML and read again.
    TextEditRC copy(nullptr, &m_resources);
    copy.setHtml(edit.toHtml());
    // setHtml() leaves the cursor at the start, where no note stands before it. It has to be moved
    // behind the note first.
    copy.moveCursor(QTextCursor::End);
    QCOMPARE(copy.noteAtCursor(), stored);
}

void TestTextEditRC::askedNote()
{
    TextEditRC edit(nullptr, &m_resources);
    {
        // The inner scope ends this script before the second one is made, so the two answers
        // cannot mix.
        Velto::UIUtil::DialogScript script;
        script.enterText("remember");
        edit.askAndInsertNote();
        QCOMPARE(script.textInputs().size(), 1);
        QCOMPARE(script.textInputs().first().title, QString("Edit Note"));
        QCOMPARE(script.textInputs().first().label, QString("Note:"));
    }
    QCOMPARE(edit.noteAtCursor(), QString("remember"));
    Velto::UIUtil::DialogScript script;
    script.cancelInput();
    edit.askAndInsertNote();
    // The one character is the picture of the first note. Cancelling must add nothing, not even an
    // empty note.
    QCOMPARE(edit.toPlainText().size(), 1);
}

void TestTextEditRC::dropsOfFilesAndAddresses()
{
    TextEditRC edit(nullptr, &m_resources);
    edit.resize(400, 300);
    // Quotes, "&" and angle brackets would break the link if the address went into HTML unescaped.
    const QString address = "https://example.org/a?b=\"1\"&c=<2>";
    auto *data = new QMimeData;
    data->setUrls({ QUrl::fromLocalFile(pngPath), QUrl(address) });
    dropOn(edit, data);
    delete data;

    QVERIFY(m_resources.hasImage(QString("debian-logo")));
    QCOMPARE(m_resources.image(QString("debian-logo")).size(), QSize(48, 48));
    QTextCursor image(edit.document());
    // The picture takes position 0, so position 1 reads its format. The link starts behind it, and
    // position 3 lies inside the link.
    image.setPosition(1);
    QCOMPARE(image.charFormat().toImageFormat().name(), QString("debian-logo"));

    const QString linkText = QUrl(address).toString();
    // Raw text is compared because toPlainText() turns the no-break space into an ordinary one.
    // That space follows each dropped address and has no link format, so typing goes on as plain
    // text.
    QCOMPARE(
        edit.document()->toRawText(), QString(QChar::ObjectReplacementCharacter) + linkText + QChar::Nbsp);
    QTextCursor link(edit.document());
    link.setPosition(3);
    QVERIFY(link.charFormat().isAnchor());
    QCOMPARE(link.charFormat().anchorHref(), linkText);
    QTextCursor after(edit.document());
    after.movePosition(QTextCursor::End);
    QVERIFY(!after.charFormat().isAnchor());

    // A local file that is no picture goes in as a link.
    TextEditRC other(nullptr, &m_resources);
    const QString notImage = QStringLiteral(VELTO_TEST_DATA_DIR "/rtf/README.md");
    auto *file = new QMimeData;
    file->setUrls({ QUrl::fromLocalFile(notImage) });
    QVERIFY(other.canInsert(file));
    dropOn(other, file);
    delete file;
    QCOMPARE(other.document()->toRawText(), QUrl::fromLocalFile(notImage).toString() + QChar::Nbsp);
}

void TestTextEditRC::dropLimitsAndUrlsWinOverImage()
{
    TextEditRC edit(nullptr, &m_resources);
    auto *both = new QMimeData;
    both->setUrls({ QUrl("https://example.org/") });
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::black);
    both->setImageData(image);
    dropOn(edit, both);
    delete both;
    // Browsers often offer a picture together with its address. The address wins, and the picture
    // data is neither inserted nor stored.
    QCOMPARE(edit.document()->toRawText(), QString("https://example.org/") + QChar::Nbsp);
    QVERIFY(!m_resources.hasImage(QString("image")));

    TextEditRC many(nullptr, &m_resources);
    QList<QUrl> urls;
    for (int i = 0; i < 150; ++i)
        urls << QUrl(QString("https://example.org/%1").arg(i));
    auto *data = new QMimeData;
    data->setUrls(urls);
    dropOn(many, data);
    delete data;
    // Each inserted address ends with one no-break space, so counting these counts the addresses.
    // Of the 150 dropped, those beyond the limit are left out.
    QCOMPARE(many.document()->toRawText().count(QChar::Nbsp), TextEditRC::maxInsertedUrls);

    TextEditRC readOnly(nullptr, &m_resources);
    readOnly.setReadOnly(true);
    auto *refused = new QMimeData;
    refused->setUrls({ QUrl("https://example.org/") });
    QVERIFY(!readOnly.canInsert(refused));
    delete refused;
}

void TestTextEditRC::fifoIsNeverRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath("pipe.png");
    // Opening a pipe for reading blocks until somebody writes to it, and nobody does here. If the
    // editor tried, this test would hang instead of failing. The ".png" ending makes it look like
    // a picture by name.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    TextEditRC edit(nullptr, &m_resources);
    edit.resize(300, 200);
    // As the source of an image of document HTML: answered at once, not read.
    edit.setHtml(QString("<p>x<img src=\"%1\"></p>").arg(QUrl::fromLocalFile(fifo).toString()));
    // Asking for the size forces the layout, which is what requests the image. Without it the
    // source might not be looked up before the explicit request below.
    edit.document()->size();
    const QVariant answer
        = edit.document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(fifo));
    // Either no image at all or a null one is accepted; what matters is that the answer comes
    // without reading.
    QVERIFY(!answer.canConvert<QImage>() || answer.value<QImage>().isNull());
    // Dropped: the address goes in as a link.
    auto *data = new QMimeData;
    data->setUrls({ QUrl::fromLocalFile(fifo) });
    TextEditRC dropTarget(nullptr, &m_resources);
    dropOn(dropTarget, data);
    delete data;
    QCOMPARE(dropTarget.document()->toRawText(), QUrl::fromLocalFile(fifo).toString() + QChar::Nbsp);
    QVERIFY(!m_resources.hasImage(QString("pipe")));
}

void TestTextEditRC::oversizedPicturesGoInAsLinks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A picture that claims more than 64 Mpx (9000 x 8000), and a small one in a file past 64 MiB.
    const QString huge = dir.filePath("huge.png");
    // 9000 * 8000 is 72 million pixels. At one bit per pixel the test needs about 9 MB for it, and
    // the file stays small, so it is the pixel count and not the file size that refuses it.
    QImage claim(9000, 8000, QImage::Format_Mono);
    claim.fill(0);
    QVERIFY(claim.save(huge, "PNG"));
    const QString padded = dir.filePath("padded.png");
    QVERIFY(QFile::copy(pngPath, padded));
    QFile file(padded);
    // Growing the file adds bytes behind a complete 48 x 48 picture. A decoder could still read
    // it, so it is refused for its size alone, one byte past the limit.
    QVERIFY(file.resize(TextEditRC::maxImageFileSize + 1));

    TextEditRC edit(nullptr, &m_resources);
    auto *data = new QMimeData;
    data->setUrls({ QUrl::fromLocalFile(huge), QUrl::fromLocalFile(padded) });
    dropOn(edit, data);
    delete data;
    QCOMPARE(edit.document()->toRawText(),
        QUrl::fromLocalFile(huge).toString() + QChar::Nbsp + QUrl::fromLocalFile(padded).toString()
            + QChar::Nbsp);
    QVERIFY(!m_resources.hasImage(QString("huge")));
    QVERIFY(!m_resources.hasImage(QString("padded")));
}

void TestTextEditRC::linkKeysActOnWholeLinks()
{
    TextEditRC edit;
    edit.setHtml("ab <a href=\"https://example.org/\">link</a> cd");
    // "ab link cd": the link is 3..7.
    edit.setCursorPosition(6);
    // The first key only selects the whole link, and the second deletes the selection. This keeps
    // a single key from leaving half a link, and "ab  cd" keeps both spaces around it.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.textCursor().selectedText(), QString("link"));
    QCOMPARE(edit.toPlainText(), QString("ab link cd"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.toPlainText(), QString("ab  cd"));

    edit.setHtml("ab <a href=\"https://example.org/\">link</a> cd");
    // Delete looks at the character after the cursor, so position 3, just before the "l", already
    // counts as being on the link.
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.textCursor().selectedText(), QString("link"));
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.toPlainText(), QString("ab  cd"));

    // Plain text is deleted as usual.
    edit.setCursorPosition(1);
    // The cursor stands before the "b", which is removed straight away, without a selecting step.
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.toPlainText(), QString("a  cd"));
}

void TestTextEditRC::typingAfterLinkLeavesIt()
{
    TextEditRC edit;
    edit.setHtml("ab <a href=\"https://example.org/\">link</a> cd");
    // Position 7 is right behind the link's last letter, where Qt would normally carry on with the
    // format before the cursor. The "Z" must not become part of the link.
    edit.setCursorPosition(7);
    QTest::keyClicks(&edit, "Z");
    QCOMPARE(edit.toPlainText(), QString("ab linkZ cd"));
    QTextCursor typed(edit.document());
    // Position 8 reads the format of the "Z", and position 7 that of the "k" before it: the link
    // ends exactly between them.
    typed.setPosition(8);
    QVERIFY(!typed.charFormat().isAnchor());
    typed.setPosition(7);
    QVERIFY(typed.charFormat().isAnchor());
}

void TestTextEditRC::textAfterARuleIsKept_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    // "Boats sail" has 10 characters, so 10 is its end and 6 lies just before "sail". Pasting
    // there makes the rest of the line follow the rule.
    QTest::newRow("rule pasted at the end") << "<p>Boats sail</p>" << 10 << "<hr>";
    QTest::newRow("rule pasted in the middle") << "<p>Boats sail</p>" << 6 << "<hr>";
    QTest::newRow("list and rule pasted in the middle")
        << "<p>Boats sail</p>" << 6 << "<ul><li>one</li></ul><hr>";
    // The first paragraph takes positions 0 to 5, counting its end, so 6 is the rule's own
    // paragraph. Nothing is pasted, and the typing alone must leave the rule.
    QTest::newRow("cursor moved onto a rule") << "<p>Boats</p><hr><p>sail</p>" << 6 << "";
}

// Qt writes a rule's paragraph without its text: the text around a rule, and what is typed after it,
// must survive the HTML that the notes are kept as.
void TestTextEditRC::textAfterARuleIsKept()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    TextEditRC edit;
    edit.setHtml(start);
    edit.setCursorPosition(cursor);
    if (!pasted.isEmpty()) {
        auto *data = new QMimeData;
        data->setHtml(pasted);
        // The clipboard takes ownership of the data, so it is not deleted here, unlike the data
        // handed to dropOn().
        QApplication::clipboard()->setMimeData(data);
        edit.paste();
    }
    QTest::keyClicks(&edit, "after");
    // The rule itself has to be kept as well. Dropping it would save the words and pass the check
    // below.
    QVERIFY(edit.toHtml().contains("<hr"));
    QTextDocument read;
    read.setHtml(edit.toHtml());
    for (const char *word : { "Boats", "sail", "after" })
        QVERIFY2(read.toPlainText().contains(word), qPrintable(word + (" in " + edit.toHtml())));
}

// Plain text copied from rich text marks its pictures with object characters: pasted here, the words
// must survive the HTML that the notes are kept as.
void TestTextEditRC::pastedTextKeepsItsWordsBesidePictureMarks()
{
    TextEditRC edit;
    edit.setHtml("<p>Boats</p>");
    edit.moveCursor(QTextCursor::End);
    auto *data = new QMimeData;
    data->setText(QString(QChar::ObjectReplacementCharacter) + " sail");
    QApplication::clipboard()->setMimeData(data);
    edit.paste();
    QTextDocument read;
    read.setHtml(edit.toHtml());
    // The object character is gone but the space behind it stays, so the words do not run
    // together.
    QCOMPARE(read.toPlainText(), QString("Boats sail"));
}

void TestTextEditRC::clicks_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("opened");

    const QStringList none;
    const int ctrl = Qt::ControlModifier;
    // A followed link is reported with the double-click signals even when a single click followed
    // it, so a listener needs just one pair.
    const QStringList linkFollowed { "hyperlinkDoubleClicked+", "hyperlinkDoubleClicked" };
    QTest::newRow("text") << "text" << 0 << false << false << QStringList { "clicked" } << "";
    QTest::newRow("text, double") << "text" << 0 << false << true << QStringList { "doubleClicked" } << "";
    QTest::newRow("link selects") << "link" << 0 << false << false << QStringList { "clicked" } << "";
    QTest::newRow("link, Ctrl follows")
        << "link" << ctrl << false << false << linkFollowed << "https://example.org/";
    QTest::newRow("link, read-only follows")
        << "link" << 0 << true << false << linkFollowed << "https://example.org/";
    // A double click sends the same signals as following, but opens nothing: the opened column
    // stays empty.
    QTest::newRow("link, double") << "link" << 0 << false << true << linkFollowed << "";
    QTest::newRow("idea anchor, read-only")
        << "anchor" << 0 << true << false << QStringList { "anchorDoubleClicked+", "anchorDoubleClicked" }
        << "";
    // A link whose target is "#" with a UUID in braces is reported by the anchor signals and not
    // handed to the URL opener.
    QTest::newRow("idea anchor, Ctrl") << "anchor" << ctrl << false << false
                                       << QStringList { "anchorDoubleClicked+", "anchorDoubleClicked" } << "";
    QTest::newRow("note") << "note" << 0 << false << false << QStringList { "noteClicked+", "noteClicked" }
                          << "";
    QTest::newRow("note, double") << "note" << 0 << false << true
                                  << QStringList { "noteDoubleClicked+", "noteDoubleClicked" } << "";
    QTest::newRow("image") << "image" << 0 << false << false
                           << QStringList { "imageClicked+", "imageClicked" } << "";
    QTest::newRow("image, read-only")
        << "image" << 0 << true << false << QStringList { "imageClicked+", "imageClicked" } << "";
    QTest::newRow("image, double") << "image" << 0 << false << true
                                   << QStringList { "imageDoubleClicked+", "imageDoubleClicked" } << "";
}

void TestTextEditRC::clicks()
{
    QFETCH(QString, target);
    QFETCH(int, modifiers);
    QFETCH(bool, readOnly);
    QFETCH(bool, doubleClick);
    QFETCH(QString, opened);

    TextEditRC edit(nullptr, &m_resources);
    edit.resize(500, 300);
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // Stored before the HTML is set, so the layout finds "pic" and gives it its 40 x 40 size. The
    // click points depend on that.
    m_resources.addImage("pic", picture);
    const QString idea = "#" + QUuid::createUuid().toString();
    edit.setHtml(QString("<p>plain words <a href=\"https://example.org/\">link</a> and "
                         "<a href=\"%1\">idea</a> <img src=\"pic\"> <img src=\"Note.hint.png\"> end</p>")
                     .arg(idea));
    // "plain words link and idea P N end"
    const QMap<QString, int> positions { { "text", 2 }, { "link", 13 }, { "anchor", 22 }, { "image", 26 },
        { "note", 28 } };
    edit.setReadOnly(readOnly);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // Declared after the editor, so it is destroyed first and the connections end while the editor
    // still exists.
    QObject context;
    QStringList *names = recordClicks(edit, &context);

    const QPoint point = characterPoint(edit, positions.value(target));
    if (doubleClick) {
        // A real double click begins with a single one. Both together must give one report, so the
        // second click has to replace the waiting first one.
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers), point);
        QTest::mouseDClick(edit.viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers), point);
        QTest::mouseRelease(edit.viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers), point);
    } else {
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers), point);
    }
    // Nothing is reported before the click delay: 1.2 times the double-click interval.
    QCOMPARE(*names, QStringList());
    QCOMPARE(edit.clickTimer()->interval(), 600);
    fireClickTimer(edit);
    QTEST(*names, "expected");
    QCOMPARE(m_opened.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(m_opened.first(), QUrl(opened));
    // Holds for each row aimed at the link, followed or not: the click selects the whole link, not
    // just the word or place under the mouse.
    if (target == "link")
        QCOMPARE(edit.textCursor().selectedText(), QString("link"));
    // The slots that ran must not have started the timer again, or one click would be reported
    // twice.
    QVERIFY(!edit.clickTimer()->isActive());
}

void TestTextEditRC::doubleClickOnImageEdits()
{
    struct ImageEditor : TextEditRC
    {
        using TextEditRC::TextEditRC;
        bool canEditImages() const override { return true; }
        ImgTag editImageTag(const ImgTag &tag) override
        {
            // Keeps what the editor passed in, so the test can check that it was the clicked
            // picture.
            seen = tag;
            ImgTag edited(tag);
            edited.setWidth(20);
            edited.setHeight(10);
            return edited;
        }
        ImgTag seen;
    };
    ImageEditor edit(nullptr, &m_resources);
    edit.resize(400, 200);
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    m_resources.addImage("pic", picture);
    edit.setHtml("<p>a <img src=\"pic\" width=\"40\" height=\"40\"> b</p>");
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QObject context;
    QStringList *names = recordClicks(edit, &context);
    const QPoint point = characterPoint(edit, 2);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(edit.viewport(), Qt::LeftButton, {}, point);
    fireClickTimer(edit);
    // The edit takes the place of the signals: a listener that also reacts to image double clicks
    // is not called.
    QCOMPARE(*names, QStringList());
    QCOMPARE(edit.seen.src(), QString("pic"));
    QTextCursor image(edit.document());
    // The text is "a", a space, the picture and " b", so the picture is at 2 and position 3 reads
    // its format. The new size must reach the document and not just the returned tag.
    image.setPosition(3);
    QCOMPARE(image.charFormat().toImageFormat().width(), 20.0);
    QCOMPARE(image.charFormat().toImageFormat().height(), 10.0);

    // With image editing switched off the double click is reported instead.
    edit.setImagesEditable(false);
    QTest::mouseDClick(edit.viewport(), Qt::LeftButton, {}, characterPoint(edit, 2));
    fireClickTimer(edit);
    QCOMPARE(*names, QStringList({ "imageDoubleClicked+", "imageDoubleClicked" }));
}

void TestTextEditRC::toolTips()
{
    TextEditRC edit(nullptr, &m_resources);
    edit.resize(400, 200);
    edit.setHtml("<p>see <a href=\"https://example.org/?a&amp;b\">link</a> here "
                 "<img src=\"Note.a&amp;lt;b.png\"></p>");
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    auto moveTo = [&edit](const QPoint &point) {
        // Built by hand with no button pressed, so it counts as hovering and does not depend on
        // where the real pointer is.
        QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(edit.viewport(), &move);
    };
    moveTo(characterPoint(edit, 5));
    QCOMPARE(edit.toolTip(),
        QString("<html>https://example.org/?a&amp;b<br><b>Ctrl+Click to follow link.</b></html>"));
    edit.setReadOnly(true);
    moveTo(characterPoint(edit, 5));
    QCOMPARE(
        edit.toolTip(), QString("<html>https://example.org/?a&amp;b<br><b>Click to follow link.</b></html>"));
    // The source holds "&amp;lt;", which HTML reads as "&lt;" and the note as "<". Read-only shows
    // the note as it is; the editable form adds a hint in HTML, so there the "<" is escaped again.
    moveTo(characterPoint(edit, 14));
    QCOMPARE(edit.toolTip(), QString("a<b"));
    edit.setReadOnly(false);
    moveTo(characterPoint(edit, 14));
    QCOMPARE(edit.toolTip(), QString("<html>a&lt;b<br><b>Click to edit note.</b></html>"));
    moveTo(characterPoint(edit, 1));
    // Moving back to plain text has to clear the tip, or the last one would keep showing.
    QCOMPARE(edit.toolTip(), QString());
}

void TestTextEditRC::contextMenuEntries()
{
    EditingEditor edit(nullptr, &m_resources);
    edit.resize(500, 200);
    QImage picture(30, 30, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    m_resources.addImage("pic", picture);
    edit.setHtml("<p>plain <a href=\"https://example.org/\">link</a> <img src=\"pic\"> "
                 "<img src=\"Note.hint.png\"> end</p>");
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QApplication::clipboard()->setText("clip");

    auto texts = [&edit](int position) {
        // The caller owns the menu that buildContextMenu() returns. It is built for a point and
        // not shown, so no event loop is needed.
        std::unique_ptr<QMenu> menu(edit.buildContextMenu(characterPoint(edit, position)));
        return entryTexts(menu.get());
    };
    QStringList onText = texts(1);
    const int paste = onText.indexOf("Paste as P&lain Text");
    QVERIFY(paste >= 0);
    // The plain-text paste entry stands directly before the delete entry. The check starts with
    // "Delete" because the rest of that text may differ.
    QVERIFY(onText.at(paste + 1).startsWith("Delete"));
    QVERIFY(!onText.contains("Insert &Note..."));
    QVERIFY(!onText.contains("Background C&olor..."));

    // Both entries depend on switches that are off until now, even though the subclass allows
    // changing the background.
    edit.setNotesEditable(true);
    edit.setBackgroundColorEntry(true);
    onText = texts(1);
    QVERIFY(onText.contains("Insert &Note..."));
    QVERIFY(onText.contains("Background C&olor..."));
    QVERIFY(!onText.contains("Edit &Hyperlink..."));

    // In "plain link P N end", 7 lies in the link, 11 is the picture and 13 the note. Inserting a
    // note is not offered on a link or a picture.
    const QStringList onLink = texts(7);
    QVERIFY(onLink.contains("Edit &Hyperlink..."));
    QVERIFY(onLink.contains("Delete Hyperlink"));
    QVERIFY(!onLink.contains("Insert &Note..."));
    const QStringList onImage = texts(11);
    QVERIFY(onImage.contains("Edit &Image..."));
    QVERIFY(!onImage.contains("Insert &Note..."));
    const QStringList onNote = texts(13);
    QVERIFY(onNote.contains("Edit N&ote..."));
    QVERIFY(!onNote.contains("Edit &Image..."));

    edit.setReadOnly(true);
    const QStringList readOnly = texts(1);
    QVERIFY(!readOnly.contains("Paste as P&lain Text"));
    QVERIFY(!readOnly.contains("Insert &Note..."));

    // Editing a note through its entry.
    edit.setReadOnly(false);
    std::unique_ptr<QMenu> menu(edit.buildContextMenu(characterPoint(edit, 13)));
    Velto::UIUtil::DialogScript script;
    script.enterText("new hint");
    entry(menu.get(), "Edit N&ote...")->trigger();
    // The note is replaced in place at 13, so 14 is again the position just behind it.
    edit.setCursorPosition(14);
    QCOMPARE(edit.noteAtCursor(), QString("new hint"));
}

void TestTextEditRC::deleteAndEditHyperlink()
{
    EditingEditor edit;
    edit.resize(400, 200);
    edit.setHtml("<p>see <a href=\"https://example.org/\">the link</a> here</p>");
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    // Editing to the same tag changes nothing.
    const QString before = edit.toHtml();
    std::unique_ptr<QMenu> menu(edit.buildContextMenu(characterPoint(edit, 6)));
    entry(menu.get(), "Edit &Hyperlink...")->trigger();
    QCOMPARE(edit.anchorEdits, 1);
    QCOMPARE(edit.toHtml(), before);

    // An idea anchor keeps its braces; quotes and "<" in the text stay text.
    const QString uuid = QUuid::createUuid().toString();
    AnchorTag edited;
    edited.name = "a";
    // QUuid::toString() includes the braces. They have to come through as they are, since the
    // anchor is found again by that exact text.
    edited.setAttribute("href", "#" + uuid);
    edited.setText("\"Idea\" <1> & more");
    edit.answer = edited;
    // The old menu belongs to the text before the edit, so a new one is built. Position 6 lies
    // inside the link in both texts.
    menu.reset(edit.buildContextMenu(characterPoint(edit, 6)));
    entry(menu.get(), "Edit &Hyperlink...")->trigger();
    QCOMPARE(edit.toPlainText(), QString("see \"Idea\" <1> & more here"));
    QTextCursor link(edit.document());
    link.setPosition(6);
    QCOMPARE(link.charFormat().anchorHref(), "#" + uuid);

    menu.reset(edit.buildContextMenu(characterPoint(edit, 6)));
    entry(menu.get(), "Delete Hyperlink")->trigger();
    // Deleting takes the link's text with it and not just its format, which leaves the two spaces
    // around it.
    QCOMPARE(edit.toPlainText(), QString("see  here"));
}

void TestTextEditRC::paragraphStructureHighlighter()
{
    TextEditRC edit;
    edit.setEnableParagraphStructureHighlighter(false);
    QVERIFY(!edit.paragraphStructureHighlighterEnabled());
    // The highlighter may have the editor or its document as parent, so both are searched. Off
    // must mean that none exists, not just that it is idle.
    QVERIFY(!edit.findChild<QSyntaxHighlighter *>() && !edit.document()->findChild<QSyntaxHighlighter *>());
    edit.setEnableParagraphStructureHighlighter(true);
    QVERIFY(edit.paragraphStructureHighlighterEnabled());
    edit.setEnableParagraphStructureHighlighter(false);
    QVERIFY(!edit.paragraphStructureHighlighterEnabled());
}

void TestTextEditRC::imageDialogClient()
{
    QWidget parent;
    Velto::TextEditUI::TextImageDialog client(false, true, false, &m_resources, &parent, true, 0);
    QVERIFY(client.dialog());
    ImgTag tag;
    tag.setSrc("pic");
    tag.setWidth(30);
    // Starts as true so that the later false has to come from imgTag(): "pic" is not in the
    // container, which init() has emptied.
    bool contained = true;
    Velto::UIUtil::DialogScript script;
    // The answer is set before editImage() because that call does not return until the dialog is
    // closed.
    script.handleDialog([](QDialog *dialog) {
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    QVERIFY(client.editImage(tag));
    QCOMPARE(client.tag().src(), QString("pic"));
    QCOMPARE(client.imgTag(&contained).src(), QString("pic"));
    QVERIFY(!contained);
    script.rejectDialog();
    QVERIFY(!client.editImage(tag));
    // The rejected dialog counts as well, so each call to editImage() opened exactly one.
    QCOMPARE(script.dialogs().size(), 2);
}

// Supplies main() with a QApplication, which the widgets and the clipboard need. The include after
// it is there because a Q_OBJECT class defined in a .cpp file needs its moc output compiled into
// the same file.
QTEST_MAIN(TestTextEditRC)
#include "tst_texteditrc.moc"
