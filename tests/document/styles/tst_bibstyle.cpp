/*
 * Checks how a bibliography style is written to XML, read back, copied and changed. Styles are
 * written through a stream writer and looked at as a flat list of elements, while input comes from
 * small hand-made elements parsed into a DOM. Reading works on top of what the style already
 * holds, so several tests set values first and then check which of them survive. Signal spies are
 * attached before the change they count.
 */
#include "document/styles/bibstyle.h"
#include "document/styles/stylexml.h"
#include "references/model/bibutils.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Velto::Document;
namespace BU = Velto::BibRefLib::BibUtils;

namespace {

// Both arguments are put into the XML as they are, so they must already be valid XML. They are
// filled in by one arg call, so a percent sign followed by a digit in the first is not replaced by
// the second.
QDomElement bibElement(const QString &attributes, const QString &children = QString())
{
    return parseElement(QString("<BibStyle name=\"n\" %1>%2</BibStyle>").arg(attributes, children));
}

} // namespace

class TestBibStyle : public QObject
{
    Q_OBJECT
private slots:
    void newStyleWritesAttributesAndTypeTemplates();
    void filmHasItsOwnTemplates();
    void bareElementReadsMissingValues();
    void unknownKeysKeepTheHeldChoice_data();
    void unknownKeysKeepTheHeldChoice();
    void typeTemplatesAreReadByExactKey();
    void writtenStyleReadsBackEqual();
    void copyEmitsOnlyWhatChanges();
    void typeTemplateSignalsOnlyOnChange();
};

// The style writes itself first, then a list template for each type, then a caption for each type:
// 1 + 24 + 24 = 49 elements.
void TestBibStyle::newStyleWritesAttributesAndTypeTemplates()
{
    BibStyle style(nullptr);
    const QVector<XmlElement> elements = elementsOf(writeToText(style));
    QCOMPARE(elements.size(), 49);
    const XmlElement &own = elements.first();
    QCOMPARE(own.attributeNames(),
        QStringList({ "version", "name", "description", "bibtitle", "listsortedby", "dateformat", "refstyle",
            "authoralgorithm", "authorinlistalgorithm", "maxnoauthorsinid", "maxnoauthorsinlist",
            "unknownauthor", "andauthordirect", "andauthorindirect", "etalauthor", "sortauthorsinref",
            "unknownyear", "intextidstyle", "intextidconcat", "intextidlastconcat", "inlistidstyle",
            "inlistindent", "intextquotestyle" }));
    QCOMPARE(own.value("version"), QString("1.4.0"));
    QCOMPARE(own.value("description"), QString("Default indexed style"));
    QCOMPARE(own.value("listsortedby"), QString("index"));
    QCOMPARE(own.value("refstyle"), QString("indexed"));
    QCOMPARE(own.value("authoralgorithm"), QString("lastnameifnotuniqueinitials"));
    QCOMPARE(own.value("intextquotestyle"), QString("<i>\"%quote%\"</i>"));
    QCOMPARE(own.value("inlistindent"), QString("40"));

    QStringList listTypes;
    QStringList captionTypes;
    // Index 0 is the style's own element, so 1 to 24 are the list templates and 25 to 48 the
    // captions.
    for (int i = 1; i < elements.size(); ++i) {
        const XmlElement &child = elements[i];
        if (i <= 24) {
            QCOMPARE(child.name, QString("BibStyleListText"));
            // The reference type is the failure message, since the loop would not otherwise show
            // which template is empty.
            QVERIFY2(!child.value("style").isEmpty(), qPrintable(child.value("reftype")));
            listTypes << child.value("reftype");
        } else {
            QCOMPARE(child.name, QString("BibStyleCaption"));
            QCOMPARE(child.value("style"), QString("%caption% (%ref%)"));
            captionTypes << child.value("reftype");
        }
    }
    // Both runs of templates must follow the order of the type table.
    QStringList tableOrder;
    for (int type : BU::refTypes())
        tableOrder << BU::refTypeName(type);
    QCOMPARE(listTypes, tableOrder);
    QCOMPARE(captionTypes, tableOrder);
    // If two types shared one name, the table and the written list would still agree. Counting the
    // names shows that the film and the film still each have a key of their own.
    QCOMPARE(listTypes.count("filmstill"), 1);
    QCOMPARE(listTypes.count("film"), 1);
}

void TestBibStyle::filmHasItsOwnTemplates()
{
    BibStyle style(nullptr);
    const int filmStill = BU::refTypeFromName("filmstill");
    const int film = BU::refTypeFromName("film");
    // Type 0 stands for no type and holds no template, so a film that came out as 0 could not keep
    // one.
    QVERIFY(film != filmStill && film != 0);
    QCOMPARE(style.listTextMacroForType(film).macro, style.listTextMacroForType(filmStill).macro);
    QCOMPARE(style.captionMacroForType(film).macro, QString("%caption% (%ref%)"));

    // An old file's "filmstill" entry sets the film still only.
    style.readXml(bibElement(QString(), "<BibStyleListText reftype=\"filmstill\" style=\"still\"/>"));
    QCOMPARE(style.listTextMacroForType(filmStill).macro, QString("still"));
    QVERIFY(style.listTextMacroForType(film).macro != "still");
    // This element names only the film. The film still keeps the text from the read before, so
    // types that an element leaves out are not reset.
    style.readXml(bibElement(QString(), "<BibStyleListText reftype=\"film\" style=\"moving\"/>"));
    QCOMPARE(style.listTextMacroForType(film).macro, QString("moving"));
    QCOMPARE(style.listTextMacroForType(filmStill).macro, QString("still"));
}

// A missing attribute does not always mean the same: texts become empty, numbers 0 and flags
// false, but the indent remains 40 and the quote style and type templates stay.
void TestBibStyle::bareElementReadsMissingValues()
{
    BibStyle style(nullptr);
    // Set to something other than the default first, so that a kept value can be told from one put
    // back to the default.
    style.setInTextQuoteStyleString("<b>%quote%</b>");
    style.readXml(bibElement(QString()));
    QCOMPARE(style.bibTitle(), QString());
    QCOMPARE(style.unknownAuthorString(), QString());
    QCOMPARE(style.maxNoAuthorsInText(), 0);
    QVERIFY(!style.sortAuthorsInRef());
    QCOMPARE(style.inListIndent(), 40);
    QCOMPARE(style.inTextQuoteStyleString(), QString("<b>%quote%</b>"));
    QCOMPARE(style.listTextMacros().size(), 24);
}

// The numbers are the values the style should hold after reading. In the first two rows they are
// the ones set before: 2, 2, 1 and 3.
void TestBibStyle::unknownKeysKeepTheHeldChoice_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("refStyle");
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<int>("listAlgorithm");
    QTest::newRow("missing") << QString() << 2 << 2 << 1 << 3;
    // Keys match by exact case, so "Harvard" is not "harvard". An empty text and a number are no
    // keys either, and each leaves its choice as it was.
    QTest::newRow("unknown")
        << "refstyle=\"Harvard\" listsortedby=\"x\" authoralgorithm=\"\" authorinlistalgorithm=\"7\"" << 2
        << 2 << 1 << 3;
    QTest::newRow("known")
        << "refstyle=\"indexed\" listsortedby=\"index\" authoralgorithm=\"lastnameinitials\" "
           "authorinlistalgorithm=\"lastnamefirstname\""
        << 1 << 1 << 2 << 3;
}

void TestBibStyle::unknownKeysKeepTheHeldChoice()
{
    QFETCH(QString, attributes);
    BibStyle style(nullptr);
    // The first three choices differ from those of a new style, so falling back to the defaults
    // would show as a failure.
    style.setRefStyle(BU::RefStyleHarvard);
    style.setSortOrder(BU::SortByAuthorYear);
    style.setAuthorNameAlgorithm(BU::LastName);
    style.setAuthorNameInListAlgorithm(BU::LastNameFirstName);
    style.readXml(bibElement(attributes));
    QTEST(int(style.refStyle()), "refStyle");
    QTEST(int(style.sortOrder()), "sortOrder");
    QTEST(int(style.authorNameAlgorithm()), "algorithm");
    QTEST(int(style.authorNameInListAlgorithm()), "listAlgorithm");
}

// The element name is matched without regard to case but the type key is not: the capital in
// "Article" makes that entry count for nothing, while the upper-case caption element still sets
// the book.
void TestBibStyle::typeTemplatesAreReadByExactKey()
{
    BibStyle style(nullptr);
    const QString article = style.listTextMacroForType(1).macro;
    style.readXml(bibElement(QString(),
        "<BibStyleListText reftype=\"Article\" style=\"x\"/><BIBSTYLECAPTION reftype=\"book\" style=\"cap\"/>"
        "<BibStyleCaption reftype=\"nothing\" style=\"y\"/>"));
    QCOMPARE(style.listTextMacroForType(1).macro, article);
    QCOMPARE(style.captionMacroForType(2).macro, QString("cap"));
    // An entry for a type that is not known adds nothing, so the count stays at 24.
    QCOMPARE(style.captionMacros().size(), 24);
}

// The changes cover a number, a key, a flag and texts with markup, an ampersand and a leading
// space, which must survive escaping and parsing.
void TestBibStyle::writtenStyleReadsBackEqual()
{
    BibStyle source(nullptr);
    source.setMaxNoAuthorsInList(5);
    source.setRefStyle(QStringLiteral("harvard"));
    source.setEtalAuthorString(" <i>et al.</i>");
    source.setListTextMacroForType(QStringLiteral("book"), "%title% & %author%");
    source.setSortAuthorsInRef(false);
    const QString written = writeToText(source);
    BibStyle target(nullptr);
    target.readXml(parseElement(written));
    QCOMPARE(target.maxNoAuthorsInList(), 5);
    QCOMPARE(target.refStyle(), BU::RefStyleHarvard);
    // Comparing the whole text also covers the values not checked one by one, in the order they
    // are written.
    QCOMPARE(writeToText(target), written);
}

// Two new styles are equal, so the one changed limit is the only difference assign has to carry
// over.
void TestBibStyle::copyEmitsOnlyWhatChanges()
{
    BibStyle source(nullptr);
    source.setMaxNoAuthorsInList(2);
    BibStyle target(nullptr);
    AllSignalsSpy all(&target);
    QSignalSpy spy(&target, &BibStyle::maxNoAuthorsInListChanged);
    target.assign(&source);
    QCOMPARE(target.maxNoAuthorsInList(), 2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    // The first spy shows that the right signal came with the new value, this one that no other
    // signal came with it.
    QCOMPARE(all.count(), 1);
    // Assigning null changes nothing: the copied limit of 2 stays.
    target.assign(nullptr);
    QCOMPARE(target.maxNoAuthorsInList(), 2);
}

void TestBibStyle::typeTemplateSignalsOnlyOnChange()
{
    BibStyle style(nullptr);
    QSignalSpy spy(&style, &BibStyle::listTextStyleForTypeChanged);
    const int book = BU::refTypeFromName("book");
    // Setting the text a type already has is no change and sends no signal.
    style.setListTextMacroForType(BU::RefType(book), style.listTextMacroForType(book).macro);
    QCOMPARE(spy.count(), 0);
    style.setListTextMacroForType(BU::RefType(book), "new");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<BU::RefType>(), BU::RefType(2));
    QCOMPARE(spy.at(0).at(1).toString(), QString("new"));
    // Neither no type nor an unknown key has a place to store a template. Both calls are ignored,
    // so the count stays at 1.
    style.setListTextMacroForType(BU::NoRefType, "none");
    style.setListTextMacroForType(QStringLiteral("unknown"), "none");
    QCOMPARE(spy.count(), 1);
    // Asking for type 0 gives a default-made template, so the text "none" was not kept.
    QCOMPARE(style.listTextMacroForType(0), BibMacroForType());
}

QTEST_MAIN(TestBibStyle)
#include "tst_bibstyle.moc"
