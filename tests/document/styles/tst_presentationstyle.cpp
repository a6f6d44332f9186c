/*
 * Checks the XML form of a presentation style and when its setters signal. A new style's
 * attributes are compared one by one, and a changed style is carried over both by writing and
 * reading and by assignment. The other reading tests feed small hand-written elements to readXml
 * to show what happens to missing, unknown and differently spelled values. What a missing
 * attribute does depends on its kind: some values are reset, others keep what the style held
 * before.
 */
#include "document/styles/presentationstyle.h"
#include "document/styles/stylexml.h"

#include <QtTest>

using namespace Velto::Document;
using Velto::Global::Enums;

namespace {

// Wraps the given attributes in an element with a fixed name and description. The text is inserted
// as it stands, so callers must pass complete name="value" pairs; an empty string gives an element
// without any presentation values.
QDomElement styleElement(const QString &attributes)
{
    return parseElement(
        QStringLiteral("<PresentationStyle name=\"n\" description=\"d\" %1/>").arg(attributes));
}

} // namespace

class TestPresentationStyle : public QObject
{
    Q_OBJECT
private slots:
    void newStyleWritesItsDefaults();
    void writtenStyleReadsBackEqual();
    void bareElementReadsMissingValues();
    void booleanForms_data();
    void booleanForms();
    void unknownKeysKeepTheHeldValues();
    void lineWidthSignalsOnlyOnChange();
};

void TestPresentationStyle::newStyleWritesItsDefaults()
{
    PresentationStyle style(nullptr);
    // value(0) returns an empty element if nothing was written, so the comparison fails cleanly
    // where an index access would assert.
    const XmlElement written = elementsOf(writeToText(style)).value(0);
    // A list of pairs and not a map, so the order of the attributes counts as well as their names
    // and texts.
    const QVector<QPair<QString, QString>> expected = {
        { "version", "1.2.0" },
        { "name", "default" },
        { "description", "Default style" },
        { "usefullscreen", "true" },
        { "fitmapintowindow", "true" },
        { "userotation", "false" },
        { "animaterotation", "true" },
        { "highlightcurrentidea", "true" },
        { "highlightcurrentideacolor", "#000000" },
        { "highlightcurrentidealinewidth", "3" },
        { "grabmousecontrol", "false" },
        { "clickactionstyle", "0" },
        { "animationtime", "2" },
        { "automatic", "false" },
        { "loop", "false" },
        { "ideawait", "30" },
        { "activeideaangle", "0" },
        { "controlpanelposition", "topleft" },
        { "use3dtilt", "false" },
        { "splitterlayout", "maptext" },
        { "iconsize", "normal" },
    };
    QCOMPARE(written.attributes, expected);
}

void TestPresentationStyle::writtenStyleReadsBackEqual()
{
    PresentationStyle style(nullptr);
    // The values set here differ from those a new style starts with, so one lost on the way would
    // show up in the text comparison.
    style.setPresentationUseFullScreen(false);
    style.setPresentationUseRotation(true);
    style.setPresentationHighlightCurrentIdeaColor(QColor("#102030"));
    style.setPresentationHighlightCurrentIdeaLineWidth(6);
    style.setPresentationGrabMouseControl(true);
    style.setPresentationClickActionStyle(2);
    style.setPresentationAnimationTime(5);
    style.setPresentationAutomatic(true);
    style.setPresentationLoop(true);
    style.setPresentationIdeaWait(12);
    style.setPresentationActiveIdeaAngle(270);
    style.setPresentationControlPanelPosition(Enums::ControlPanelBottomRight);
    style.setPresentationUse3DTilt(true);
    style.setPresentationSplitterLayout(Enums::SplitterTextOverMap);
    style.setPresentationIconSize(Enums::IconSizeHuge);

    PresentationStyle copy(nullptr);
    copy.readXml(parseElement(writeToText(style)));
    PresentationStyle assigned(nullptr);
    assigned.assign(&style);
    // Both ways of copying, through XML and through assign, must give the same result.
    for (PresentationStyle *read : { &copy, &assigned }) {
        QCOMPARE(writeToText(*read), writeToText(style));
        // Equal text alone would not notice a value written wrongly by both styles, so two values
        // are also compared with what was set.
        QCOMPARE(read->presentationActiveIdeaAngle(), 270);
        QCOMPARE(read->presentationIconSize(), Enums::IconSizeHuge);
    }
}

void TestPresentationStyle::bareElementReadsMissingValues()
{
    PresentationStyle style(nullptr);
    // These three are moved away from their starting values, so a held value can be told from a
    // reset one after reading.
    style.setPresentationUse3DTilt(true);
    style.setPresentationControlPanelPosition(Enums::ControlPanelTopRight);
    style.setPresentationIconSize(Enums::IconSizeLarge);
    style.readXml(styleElement(QString()));
    // A missing flag reads as false, not as its starting value: usefullscreen, for example, starts
    // as true and is false here.
    QVERIFY(!style.presentationUseFullScreen() && !style.presentationFitMapIntoWindow()
        && !style.presentationUseRotation() && !style.presentationAnimateRotation()
        && !style.presentationHighlightCurrentIdea() && !style.presentationGrabMouseControl()
        && !style.presentationAutomatic() && !style.presentationLoop());
    // Missing numbers read as 0 in the same way; the line width drops from 3 and the idea wait
    // from 30.
    QCOMPARE(style.presentationHighlightCurrentIdeaLineWidth(), 0);
    QCOMPARE(style.presentationClickActionStyle(), 0);
    QCOMPARE(style.presentationAnimationTime(), 0);
    QCOMPARE(style.presentationIdeaWait(), 0);
    QCOMPARE(style.presentationActiveIdeaAngle(), 0);
    QCOMPARE(style.presentationHighlightCurrentIdeaColor(), QColor(Qt::black));
    // No key: the held value stays rather than an invalid one.
    QCOMPARE(style.presentationControlPanelPosition(), Enums::ControlPanelTopRight);
    // Read only when present.
    QVERIFY(style.presentationUse3DTilt());
    // Not changed above, so the held value is the one a new style starts with.
    QCOMPARE(style.presentationSplitterLayout(), Enums::SplitterMapText);
    QCOMPARE(style.presentationIconSize(), Enums::IconSizeLarge);
}

void TestPresentationStyle::booleanForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    // Accepted as true are the word "true" in either case and "1". Other texts, such as "yes" or
    // "2", count as false and not as an error.
    QTest::newRow("true") << "true" << true;
    QTest::newRow("capitals") << "TRUE" << true;
    QTest::newRow("one") << "1" << true;
    QTest::newRow("yes") << "yes" << false;
    QTest::newRow("two") << "2" << false;
    QTest::newRow("false") << "false" << false;
}

void TestPresentationStyle::booleanForms()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    PresentationStyle style(nullptr);
    // The same text goes into both attributes. One flag starts as true and the other as false, so
    // each row has to change one of them, and a reader that ignored an attribute would be caught.
    style.readXml(styleElement(QStringLiteral("usefullscreen=\"%1\" use3dtilt=\"%1\"").arg(text)));
    QCOMPARE(style.presentationUseFullScreen(), expected);
    QCOMPARE(style.presentationUse3DTilt(), expected);
}

void TestPresentationStyle::unknownKeysKeepTheHeldValues()
{
    PresentationStyle style(nullptr);
    QSignalSpy position(&style, &PresentationStyle::presentationControlPanelPositionChanged);
    QSignalSpy splitter(&style, &PresentationStyle::presentationSplitterLayoutChanged);
    QSignalSpy icons(&style, &PresentationStyle::presentationIconSizeChanged);
    // None of these texts moves its value: an empty key and one that names no size leave the held
    // layout and icon size alone, and no signal is sent.
    style.readXml(styleElement("controlpanelposition=\"TopLeft\" splitterlayout=\"\" iconsize=\"giant\""));
    QCOMPARE(position.count() + splitter.count() + icons.count(), 0);
    QCOMPARE(style.presentationControlPanelPosition(), Enums::ControlPanelTopLeft);
    QCOMPARE(style.presentationSplitterLayout(), Enums::SplitterMapText);
    QCOMPARE(style.presentationIconSize(), Enums::IconSizeNormal);

    // Known keys on the same style, each different from the held value. The spies were still at
    // zero, so the total of 3 comes from this read alone.
    style.readXml(
        styleElement("controlpanelposition=\"bottomleft\" splitterlayout=\"map\" iconsize=\"tiny\""));
    QCOMPARE(style.presentationControlPanelPosition(), Enums::ControlPanelBottomLeft);
    QCOMPARE(style.presentationSplitterLayout(), Enums::SplitterMap);
    QCOMPARE(style.presentationIconSize(), Enums::IconSizeTiny);
    QCOMPARE(position.count() + splitter.count() + icons.count(), 3);
}

void TestPresentationStyle::lineWidthSignalsOnlyOnChange()
{
    PresentationStyle style(nullptr);
    QSignalSpy width(&style, &PresentationStyle::presentationHighlightCurrentIdeaLineWidthChanged);
    // A new style already has width 3, so this call changes nothing and must stay silent.
    style.setPresentationHighlightCurrentIdeaLineWidth(3);
    QCOMPARE(width.count(), 0);
    style.setPresentationHighlightCurrentIdeaLineWidth(4);
    QCOMPARE(width.count(), 1);
    // The signal carries the new width, not the old one.
    QCOMPARE(width.at(0).at(0).toInt(), 4);
}

QTEST_MAIN(TestPresentationStyle)
#include "tst_presentationstyle.moc"
