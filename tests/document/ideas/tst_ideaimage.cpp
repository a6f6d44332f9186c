/*
 * Checks image ideas from the stored picture to what the document publishes and the HTML body
 * shows. An edit on a live idea becomes an undo step, and the scaled and framed result is
 * published in the document under the name from imageFileName(), the same name the body puts in
 * its img tag. An animation can stand in front of a still picture, so the tests look at both
 * layers. Pictures are small and of one color, which lets sizes and single pixels be worked out by
 * hand.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/imagestyle.h"
#include "foundation/gui/imageinfo.h"

#include <QSignalSpy>
#include <QUndoCommand>
#include <QtTest/QTest>

using namespace Velto::Document;

namespace {

// addIdea() takes the integer type code, not the enum value.
const int imageCode = IdeaNode::typeCodeOf(IdeaNode::ImageIdea);

QImage filled(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A one-pixel GIF, the smallest animation the movie reader takes.
QByteArray tinyGif()
{
    return QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
}

} // namespace

class TestIdeaImage : public QObject
{
    Q_OBJECT

private slots:
    void fileNameIsMadeFromTheId();
    void publishedPictureIsScaledAndFramed();
    void stillPictureBehindAnAnimation();
    void editsAreStepsWithTheirSignals();
    void repeatedTitlesAreNumbered();
    void bodyWithAndWithoutCaptionRow();
};

void TestIdeaImage::fileNameIsMadeFromTheId()
{
    // This idea belongs to no document: the name depends on the id alone, braces included.
    IdeaNode idea(IdeaNode::ImageIdea, QUuid(QStringLiteral("{01234567-89ab-cdef-0123-456789abcdef}")));
    QCOMPARE(idea.imageFileName(), QStringLiteral("img{01234567-89ab-cdef-0123-456789abcdef}.png"));
}

void TestIdeaImage::publishedPictureIsScaledAndFramed()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea(imageCode);
    idea->setImage(filled(100, 50, Qt::green));
    const QString name = idea->imageFileName();
    QCOMPARE(doc.image(name).size(), QSize(100, 50));
    idea->setImageScaleFactor(0.5);
    // Half of 100 x 50.
    QCOMPARE(doc.image(name).size(), QSize(50, 25));
    idea->setFrameWidth(4);
    const QImage framed = doc.image(name);
    // The frame adds its width on both sides, after scaling: 50 + 2 * 4 = 58 and 25 + 2 * 4 = 33.
    // The picture therefore starts at pixel (4, 4), and (0, 0) belongs to the frame.
    QCOMPARE(framed.size(), QSize(58, 33));
    QCOMPARE(framed.pixelColor(4, 4), QColor(Qt::green));
    QVERIFY(framed.pixelColor(0, 0) != QColor(Qt::green));
    QCOMPARE(idea->framedImage(), framed);

    // An animation publishes its first frame too.
    idea->setFrameWidth(0);
    idea->setImageScaleFactor(1.0);
    idea->setMovie(tinyGif());
    QCOMPARE(doc.image(name).size(), QSize(1, 1));
    // Besides the first frame as a picture, the unchanged animation bytes are available under the
    // same name.
    QCOMPARE(doc.data(name), tinyGif());
}

void TestIdeaImage::stillPictureBehindAnAnimation()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea(imageCode);
    const QImage frame = Velto::UIUtil::firstMovieFrame(tinyGif(), QString());
    QVERIFY(!frame.isNull());
    idea->setMovie_p(tinyGif());
    doc.undoStack()->clear();

    // A null picture is ignored and leaves no step.
    idea->setImage(QImage());
    QCOMPARE(doc.undoStack()->count(), 0);
    const QImage still = filled(3, 3, Qt::red);
    idea->setImage(still);
    QCOMPARE(doc.undoStack()->count(), 1);
    QCOMPARE(doc.undoStack()->command(0)->text(), QStringLiteral("change image"));
    // The new still picture is stored and recorded, but image() goes on answering with the
    // animation's first frame while there is one.
    QCOMPARE(idea->image(), frame);

    // Undo keeps the picture shown: the first frame becomes the still picture.
    doc.undoStack()->undo();
    idea->setMovie_p(QByteArray());
    // Converting to the frame's format keeps a mere difference in pixel format from failing the
    // comparison.
    QCOMPARE(idea->image().convertToFormat(frame.format()), frame);
}

void TestIdeaImage::editsAreStepsWithTheirSignals()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea(imageCode);
    QSignalSpy caption(idea, &IdeaNode::captionChanged);
    QSignalSpy changed(idea, &Node::nodeChanged);
    idea->setCaption(QStringLiteral("A sunny day"));
    // The repeated caption changes nothing, so these five calls make four steps and one
    // captionChanged.
    idea->setCaption(QStringLiteral("A sunny day"));
    idea->setPrintSize(QSize(10, 20));
    idea->setImageSet(1);
    idea->setFrameWidth(2);
    QCOMPARE(doc.undoStack()->count(), 4);
    QCOMPARE(doc.undoStack()->command(0)->text(), QStringLiteral("change caption"));
    QCOMPARE(doc.undoStack()->command(1)->text(), QStringLiteral("change print size"));
    QCOMPARE(doc.undoStack()->command(2)->text(), QStringLiteral("change image set"));
    QCOMPARE(doc.undoStack()->command(3)->text(), QStringLiteral("change frame width"));
    QCOMPARE(caption.count(), 1);
    QVERIFY(changed.contains(QVariantList { 0x5040 }));
    while (doc.undoStack()->canUndo())
        doc.undoStack()->undo();
    QCOMPARE(idea->caption(), QString());
    // A default QSize is invalid and stands for no print size set.
    QCOMPARE(idea->printSize(), QSize());
    QCOMPARE(idea->imageSet(), 0);
    QCOMPARE(idea->frameWidth(), 0);

    // Numbers are announced also before the idea is live.
    IdeaNode loose(IdeaNode::ImageIdea);
    QSignalSpy looseNumber(&loose, &IdeaNode::imageNoChanged);
    loose.setImageNo(0, 2);
    QCOMPARE(looseNumber.count(), 1);
}

void TestIdeaImage::repeatedTitlesAreNumbered()
{
    LiveDocument doc;
    Node *parent = doc.documentNode();
    // The first idea keeps the plain title, and later ones under the same parent get the next
    // number.
    QCOMPARE(IdeaNode::addImageIdea(parent, 0, { 0, 0 }, QStringLiteral("image"))->title(),
        QStringLiteral("image"));
    QCOMPARE(IdeaNode::addImageIdea(parent, 0, { 10, 0 }, QStringLiteral("image"))->title(),
        QStringLiteral("image (1)"));
    IdeaNode *third = IdeaNode::addImageIdea(parent, 0, { 20, 0 }, QStringLiteral("image"));
    QCOMPARE(third->title(), QStringLiteral("image (2)"));
    QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("add image idea"));
    // Without a parent no idea is made and the result is null.
    QVERIFY(!IdeaNode::addImageIdea(nullptr, 0, { 0, 0 }, QStringLiteral("image")));

    // An empty title falls back to "image" and joins the same count, hence (3) after the three
    // ideas above.
    IdeaNode *created = IdeaNode::createImageIdea(parent, 0, { 30, 0 }, filled(2, 2, Qt::blue), QString());
    QCOMPARE(created->title(), QStringLiteral("image (3)"));
    QCOMPARE(created->image().size(), QSize(2, 2));
}

void TestIdeaImage::bodyWithAndWithoutCaptionRow()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea(imageCode);
    const QString img = idea->imageFileName();
    // Without an image number there is no caption row, so the body is the bare picture.
    QCOMPARE(idea->bodyHtml(0, false, QString()),
        QStringLiteral("<pn><img src=\"%1\" align=\"center\"></pn>").arg(img));
    QVERIFY(!idea->isBodyEmpty(0));

    ImageStyle *style = doc.documentSettings()->imageStyle();
    // The word before the number is read from the style, so the test does not depend on its
    // wording. The check that it is not empty keeps the expected row meaningful.
    const QString setText = style->imageSet(0).string(0);
    QVERIFY(!setText.isEmpty());
    idea->setImageNo(0, 3);
    QCOMPARE(idea->imageBodyHtml(0, false, QString()),
        QStringLiteral("<pn><table width=\"100%\"><tr><td align=\"center\"><img src=\"%1\"></td></tr>"
                       "<tr><td>%2 3</td></tr></table></pn>")
            .arg(img, setText));

    // The caption is the user's text, not markup.
    idea->setCaption_p(QStringLiteral("<b>x</b> & y"));
    // Two page breaks put two br tags in front. Passing true below also wraps the caption in an
    // anchor named after the idea's id, which the call with false leaves out.
    idea->setPageBreakCount(2);
    const QString body = idea->imageBodyHtml(0, true, QString());
    QVERIFY2(body.startsWith(QStringLiteral("<br><br><pn>")), qPrintable(body));
    QVERIFY2(body.contains(
                 QStringLiteral("<tr><td><a name=\"%1\">%2 3: &lt;b&gt;x&lt;/b&gt; &amp; y</a></td></tr>")
                     .arg(idea->id().toString(), setText)),
        qPrintable(body));

    // Other kinds give no image body and report it as empty.
    IdeaNode *text = doc.addIdea();
    QCOMPARE(text->imageBodyHtml(0, false, QString()), QString());
    QVERIFY(text->isImageBodyEmpty(0));
}

DOCUMENT_TEST_MAIN(TestIdeaImage)
#include "tst_ideaimage.moc"
