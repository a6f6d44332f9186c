/*
 * Checks what the style classes share through StyleBase: the leading attributes they write, change
 * signals, reading from text, and recognising their own element in an XML tree. The cases run on
 * concrete styles, which makeStyle picks by element name where a test covers several classes.
 * Styles are written to text and parsed back into elements for comparison, or fed hand-written
 * XML. Each test builds its own styles, so the slots share no state and can run in any order.
 */
#include "document/styles/ideamapstyle.h"
#include "document/styles/presentationstyle.h"
#include "document/styles/stylexml.h"
#include "document/styles/testcoachstyle.h"
#include "document/styles/webexportstyle.h"

#include <QtTest>

#include <memory>

using namespace Velto::Document;

namespace {

// Any name not matched above the last line yields a TestCoachStyle, so a new data row needs its
// own branch here; without one, the elementName() comparison in the test fails.
std::unique_ptr<StyleBase> makeStyle(const QString &element)
{
    if (element == QLatin1String("IdeaMapStyle"))
        return std::make_unique<IdeaMapStyle>(nullptr);
    if (element == QLatin1String("PresentationStyle"))
        return std::make_unique<PresentationStyle>(nullptr);
    if (element == QLatin1String("WebExportStyle"))
        return std::make_unique<WebExportStyle>(nullptr);
    return std::make_unique<TestCoachStyle>(nullptr);
}

// The false argument turns namespace processing off, so tags are compared as the plain names
// written in the text.
QDomDocument parse(const QString &xml)
{
    QDomDocument document;
    document.setContent(xml, false);
    return document;
}

} // namespace

class TestStyleBase : public QObject
{
    Q_OBJECT
private slots:
    void elementStartsWithVersionNameDescription_data();
    void elementStartsWithVersionNameDescription();
    void nameAndDescriptionSignalOnlyOnChange();
    void readFromXmlTextFindsItsElement();
    void readFromXmlTextIgnoresMalformedText();
    void readFromXmlTextAcceptsModerateNesting();
    void matches_data();
    void matches();
    void versionOfElement();
};

// The version differs per class, so each row carries its own; a class that raises its version
// needs its row changed too.
void TestStyleBase::elementStartsWithVersionNameDescription_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("version");
    QTest::newRow("idea map") << "IdeaMapStyle"
                              << "1.2.0";
    QTest::newRow("presentation") << "PresentationStyle"
                                  << "1.2.0";
    QTest::newRow("web export") << "WebExportStyle"
                                << "1.0.0";
    QTest::newRow("test coach") << "TestCoachStyle"
                                << "1.0.0";
}

void TestStyleBase::elementStartsWithVersionNameDescription()
{
    QFETCH(QString, element);
    QFETCH(QString, version);
    auto style = makeStyle(element);
    QCOMPARE(style->elementName(), element);
    // A style that has read nothing reports 0.0.0, although it writes a real version below, so the
    // stored and the written version are separate values.
    QCOMPARE(style->storedVersion().toString(), QStringLiteral("0.0.0"));
    const XmlElement written = elementsOf(writeToText(*style)).value(0);
    QCOMPARE(written.name, element);
    // Only the first three names are compared, because the attributes after them differ between
    // the classes.
    QCOMPARE(written.attributeNames().mid(0, 3), QStringList({ "version", "name", "description" }));
    QCOMPARE(written.value("version"), version);
    QCOMPARE(written.value("name"), QStringLiteral("default"));
    QCOMPARE(written.value("description"), QStringLiteral("Default style"));
}

// Setting the values a new style already holds must stay silent. Then assignBase() copies a
// changed name and an equal description, which gives one signal and none. The null argument that
// follows leaves the name at "exam" and adds no signal.
void TestStyleBase::nameAndDescriptionSignalOnlyOnChange()
{
    TestCoachStyle style(nullptr);
    QSignalSpy names(&style, &StyleBase::nameChanged);
    QSignalSpy descriptions(&style, &StyleBase::descriptionChanged);
    style.setName("default");
    style.setDescription("Default style");
    QCOMPARE(names.count() + descriptions.count(), 0);

    TestCoachStyle other(nullptr);
    other.setName("exam");
    style.assignBase(&other);
    style.assignBase(nullptr);
    QCOMPARE(style.name(), QStringLiteral("exam"));
    QCOMPARE(names.count(), 1);
    QCOMPARE(descriptions.count(), 0);
}

// The wanted element sits below the root and after a sibling of another style. The name "talk"
// shows that the search goes by tag and does not take the first style it meets.
void TestStyleBase::readFromXmlTextFindsItsElement()
{
    PresentationStyle style(nullptr);
    style.readFromXmlText("<DocumentSettings><TestCoachStyle name=\"other\"/>"
                          "<PresentationStyle name=\"talk\" description=\"for talks\" loop=\"true\"/>"
                          "</DocumentSettings>");
    QCOMPARE(style.name(), QStringLiteral("talk"));
    QCOMPARE(style.description(), QStringLiteral("for talks"));
    QVERIFY(style.presentationLoop());
}

void TestStyleBase::readFromXmlTextIgnoresMalformedText()
{
    PresentationStyle style(nullptr);
    QSignalSpy names(&style, &StyleBase::nameChanged);
    QSignalSpy fullScreen(&style, &PresentationStyle::presentationUseFullScreenChanged);
    // The tag is never closed, so the text is malformed although its attributes are readable; none
    // of them may be applied, not even those before the error.
    style.readFromXmlText("<PresentationStyle name=\"talk\" usefullscreen=\"false\">");
    style.readFromXmlText(QString());
    // Nested deep enough to exhaust the stack of a recursive parser.
    const int depth = 100000;
    style.readFromXmlText(QString("<a>").repeated(depth) + "<PresentationStyle name=\"deep\"/>"
        + QString("</a>").repeated(depth));
    // The last text is well formed, so it is the nesting that keeps the name "deep" out. Full
    // screen is still on, which shows that the first text was not half applied either.
    QCOMPARE(style.name(), QStringLiteral("default"));
    QVERIFY(style.presentationUseFullScreen());
    QCOMPARE(names.count() + fullScreen.count(), 0);
}

void TestStyleBase::readFromXmlTextAcceptsModerateNesting()
{
    PresentationStyle style(nullptr);
    // The wrappers plus the style element itself make exactly maxStyleTextDepth levels, so this
    // pins the deepest text that must still be read.
    const int depth = StyleBase::maxStyleTextDepth - 1;
    style.readFromXmlText(QString("<a>").repeated(depth) + "<PresentationStyle name=\"nested\"/>"
        + QString("</a>").repeated(depth));
    QCOMPARE(style.name(), QStringLiteral("nested"));
}

// A root with the style's own tag matches whatever its version. Below the root, the version
// decides: 0.9.1 has major 0 and matches, 1.0.0 does not, and an element without a version does
// not either. Tags are compared with case.
void TestStyleBase::matches_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("expected");
    QTest::newRow("own element, any version") << "<WebExportStyle version=\"7.0.0\"/>" << true;
    QTest::newRow("own element, no version") << "<WebExportStyle/>" << true;
    QTest::newRow("below, major 1") << "<s><WebExportStyle version=\"1.0.0\"/></s>" << false;
    QTest::newRow("below, major 0") << "<s><x/><WebExportStyle version=\"0.9.1\"/></s>" << true;
    QTest::newRow("below, no version") << "<s><WebExportStyle/></s>" << false;
    QTest::newRow("other case") << "<webexportstyle version=\"1.0.0\"/>" << false;
    QTest::newRow("absent") << "<s><TestCoachStyle version=\"0.1.0\"/></s>" << false;
}

void TestStyleBase::matches()
{
    QFETCH(QString, xml);
    QFETCH(bool, expected);
    WebExportStyle style(nullptr);
    QCOMPARE(style.matches(parse(xml).documentElement()), expected);
}

// The search goes through the tree in document order and takes the first version it can parse.
// Here "junk" and the T without a version are passed over, 1.19 is found inside b and filled up to
// 1.19.0, and the later 2.0.0 is not reached. A tag that does not occur gives 0.0.0.
void TestStyleBase::versionOfElement()
{
    const QDomDocument document = parse("<s><a><T version=\"junk\"/></a><T/><b><T version=\"1.19\"/></b>"
                                        "<T version=\"2.0.0\"/></s>");
    const Velto::Util::VersionId found = StyleBase::versionOfElement(document.documentElement(), "T");
    QCOMPARE(found.toString(), QStringLiteral("1.19.0"));
    QCOMPARE(StyleBase::versionOfElement(document, "U").toString(), QStringLiteral("0.0.0"));
}

QTEST_MAIN(TestStyleBase)
#include "tst_stylebase.moc"
