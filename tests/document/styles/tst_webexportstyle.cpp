/*
 * Checks how style settings travel between objects and the attributes of an XML element. A style
 * is written with writeToText(), and the text is either taken apart with elementsOf() to look at
 * attributes or parsed and handed to readXml() of another style. Whether two styles are equal is
 * judged by comparing their written texts. The upload password is followed on its own, because it
 * is read but not written.
 */
#include "document/styles/stylexml.h"
#include "document/styles/testcoachstyle.h"
#include "document/styles/webexportstyle.h"

#include <QtTest>

using namespace Velto::Document;

class TestWebExportStyle : public QObject
{
    Q_OBJECT
private slots:
    void newStyleWritesItsDefaults();
    void writtenStyleReadsBackEqual();
    void bareElementReadsMissingValues();
    void passwordIsNeverWritten();
    void testCoachTimeChangesOnlyByReading();
};

void TestWebExportStyle::newStyleWritesItsDefaults()
{
    WebExportStyle style(nullptr);
    const XmlElement written = elementsOf(writeToText(style)).value(0);
    // The order counts as well as the values, since two vectors of pairs are equal only when they
    // match place by place. An attribute added to the writer needs a row here at the same
    // position.
    const QVector<QPair<QString, QString>> expected = {
        { "version", "1.0.0" },
        { "name", "default" },
        { "description", "Default style" },
        { "headertext", "" },
        { "footertext", "" },
        { "enableheader", "false" },
        { "enablefooter", "false" },
        { "copyimages", "true" },
        { "copyfiles", "true" },
        { "generatexml", "false" },
        { "generatexmlmaxlevel", "2" },
        { "addlinks", "false" },
        { "includeideatitle", "true" },
        { "imagewidth", "800" },
        { "imageheight", "600" },
        { "imagequality", "50" },
        { "openwindow", "true" },
        { "frames", "true" },
        { "asciifilenames", "false" },
        { "uploadformat", "0" },
        { "uploadmech", "0" },
        { "uploadocalfolder", "" },
        { "uploadhost", "" },
        { "uploadport", "21" },
        { "uploadusername", "anonymous" },
        { "uploadpassword", "" },
        { "uploadftpfolder", "" },
        { "uploadremember", "false" },
    };
    QCOMPARE(written.attributes, expected);
}

void TestWebExportStyle::writtenStyleReadsBackEqual()
{
    WebExportStyle style(nullptr);
    // The markup characters have to be escaped on writing and restored on reading. The values set
    // from here on differ from the defaults, for example image width 1024 against 800 and port
    // 2121 against 21, so a setting that readXml() skips leaves a visible difference.
    style.setHeaderText("Top <b>&</b>");
    style.setFooterText("Bottom");
    style.setEnableHeader(true);
    style.setEnableFooter(true);
    style.setCopyImages(false);
    style.setCopyFiles(false);
    style.setGenerateXML(true);
    style.setGenerateXMLMaxLevel(4);
    style.setAddLinks(true);
    style.setIncludeIdeaTitle(false);
    style.setImageWidth(1024);
    style.setImageHeight(768);
    style.setImageQuality(90);
    style.setOpenWindow(false);
    style.setFrames(false);
    style.setASCIIFileNames(true);
    style.setUploadFormat(1);
    style.setUploadMech(2);
    style.setUploadLocalFolder("/srv/site");
    style.setUploadHost("example.org");
    style.setUploadPort(2121);
    style.setUploadUsername("teacher");
    style.setUploadFtpFolder("/www");
    style.setUploadRemember(true);

    WebExportStyle copy(nullptr);
    // Attached before the reading: enableFooter goes from false to true once, so exactly one
    // signal with the new value is due.
    QSignalSpy footer(&copy, &WebExportStyle::enableFooterChanged);
    copy.readXml(parseElement(writeToText(style)));
    QCOMPARE(footer.count(), 1);
    QCOMPARE(footer.at(0).at(0).toBool(), true);
    // Equal texts would not reveal a setting that the writer leaves out, so this one is also asked
    // of the object.
    QCOMPARE(copy.uploadLocalFolder(), QStringLiteral("/srv/site"));
    QCOMPARE(writeToText(copy), writeToText(style));

    WebExportStyle assigned(nullptr);
    assigned.assign(&style);
    // A null source has to leave the values from the first assign() in place.
    assigned.assign(nullptr);
    QCOMPARE(writeToText(assigned), writeToText(style));
}

void TestWebExportStyle::bareElementReadsMissingValues()
{
    WebExportStyle style(nullptr);
    style.readXml(parseElement("<WebExportStyle name=\"n\" description=\"d\"/>"));
    // These five flags are true in a new style. A missing attribute reads as false instead of
    // keeping the default, and likewise the port goes from 21 to 0 and the user name from
    // anonymous to empty.
    QVERIFY(!style.copyImages() && !style.copyFiles() && !style.includeIdeaTitle() && !style.openWindow()
        && !style.frames());
    QCOMPARE(style.uploadPort(), 0);
    QCOMPARE(style.imageWidth(), 0);
    QCOMPARE(style.generateXMLMaxLevel(), 0);
    QVERIFY(style.uploadUsername().isEmpty());
}

void TestWebExportStyle::passwordIsNeverWritten()
{
    WebExportStyle style(nullptr);
    style.setUploadPassword("s3cret");
    QCOMPARE(elementsOf(writeToText(style)).value(0).value("uploadpassword"), QString(""));
    QVERIFY(!writeToText(style).contains("s3cret"));

    // An older file that holds a password: used in this session, not written back.
    WebExportStyle read(nullptr);
    read.readXml(parseElement("<WebExportStyle uploadpassword=\"k7#Pq\"/>"));
    QCOMPARE(read.uploadPassword(), QStringLiteral("k7#Pq"));
    QVERIFY(!writeToText(read).contains("k7#Pq"));
    // Files store no password, so reading one keeps the session's.
    read.readXml(parseElement("<WebExportStyle uploadpassword=\"\"/>"));
    QCOMPARE(read.uploadPassword(), QStringLiteral("k7#Pq"));
}

void TestWebExportStyle::testCoachTimeChangesOnlyByReading()
{
    TestCoachStyle style(nullptr);
    QCOMPARE(elementsOf(writeToText(style)).value(0).value("totaltime"), QStringLiteral("0"));
    QSignalSpy time(&style, &TestCoachStyle::testCoachTotalTimeChanged);
    const QDomElement ninety = parseElement("<TestCoachStyle totaltime=\"90\"/>");
    style.readXml(ninety);
    // The second reading brings the value that is already set, so it must not emit again.
    style.readXml(ninety);
    QCOMPARE(time.count(), 1);
    QCOMPARE(time.at(0).at(0).toInt(), 90);
    QCOMPARE(style.totalTime(), 90);
    // Text that is not a number reads as 0. That is a change from 90, hence the second signal.
    style.readXml(parseElement("<TestCoachStyle totaltime=\"ninety\"/>"));
    QCOMPARE(style.totalTime(), 0);
    QCOMPARE(time.count(), 2);
}

QTEST_MAIN(TestWebExportStyle)
#include "tst_webexportstyle.moc"
