/*
 * Compares documents filled through setHtmlWithNamedAnchors() with what QTextDocument reads by
 * itself, and checks that every expected anchor name ends up on the right text. One test then
 * scrolls a real QTextEdit to such an anchor and saves the page again. The last pair covers
 * replaceChangedSections(), which either brings a document from one page to the next or returns
 * false and leaves it as it was. The helpers at the top turn a document into plain string lists
 * and build pages whose sections can be varied one at a time.
 */
#include "richtext/namedanchors.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {

// Every anchor name in the document with the text that carries it, "name=text".
QStringList anchorRuns(const QTextDocument &document)
{
    // A fragment is a stretch of text with one format. A name that sits on the first letter only
    // therefore shows as "x=n" for "named text", while a name spread over the whole stretch would
    // show all of it.
    QStringList runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor()) {
                // One format can hold several names, and each gives its own entry. Plain links are
                // anchors too, but without names they add nothing.
                for (const QString &name : format.anchorNames())
                    runs.append(name + '=' + it.fragment().text());
            }
        }
    }
    return runs;
}

// Whether any run still carries a tooltip.
QStringList toolTips(const QTextDocument &document)
{
    // Gathered per fragment, so one tooltip over text in two formats would be listed twice.
    QStringList tips;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().toolTip().isEmpty())
                tips.append(it.fragment().charFormat().toolTip());
        }
    }
    return tips;
}

// A page as the text view writes one: a head, then each section a heading inside its anchor and notes.
QString page(const QStringList &sections, const QString &colour = "#000000")
{
    // The colour occurs in the head and nowhere else, which lets a test change the head while the
    // sections stay identical.
    QString html = QStringLiteral("<html><head><style type=\"text/css\">p { color:%1; }</style></head>"
                                  "<body style=\"font-size:12pt;\">")
                       .arg(colour);
    // Names, levels and notes follow the title, so that a section gone or added leaves the others be.
    for (const QString &title : sections) {
        const int kind = qHash(title);
        html += QStringLiteral("<a name=\"{%1}\"><h%2>%1</h%2></a>").arg(title).arg(1 + kind % 3)
            + (kind % 2 ? QStringLiteral("<p>Notes of %1</p><ul><li>one</li><li>two</li></ul>").arg(title)
                        : QStringLiteral("<table border=\"1\"><tr><td>cell %1</td></tr></table><p>after</p>")
                              .arg(title));
    }
    return html + QStringLiteral("</body></html>");
}

QStringList titles(int count)
{
    // Numbering starts at 0 and does not depend on the count, so titles(13) is titles(12) with
    // "Idea 12" added at the end.
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("Idea %1").arg(i));
    return list;
}

} // namespace

class TestNamedAnchors : public QObject
{
    Q_OBJECT

private slots:
    void anchorsReadAsTheToolkitReadsThem_data();
    void anchorsReadAsTheToolkitReadsThem();
    void theEditorScrollsToAnchorsAndWritesThemBack();
    void changedSectionsReadAgainAlone_data();
    void changedSectionsReadAgainAlone();
};

void TestNamedAnchors::anchorsReadAsTheToolkitReadsThem_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("anchors");
    QTest::addColumn<QStringList>("tips");

    // Expected entries pair a name with the first letter it names. The second heading's text
    // starts with "1.", hence "h{2}=1", and the bold part after it plays no role.
    QTest::newRow("headings wrapped in anchors")
        << "<a name=\"{1}\"><h1>First</h1></a><p>text</p><a name=\"h{2}\"><h2>1. <b>Second</b></h2></a>"
        << QStringList({ "{1}=F", "h{2}=1" }) << QStringList();
    QTest::newRow("anchor inside a paragraph, upper case tag")
        << "<p>before <A NAME=\"mid\">middle</A> after</p>" << QStringList({ "mid=m" }) << QStringList();
    // The anchor encloses nothing, so its name moves to the first character that follows.
    QTest::newRow("empty anchor names the text after it")
        << "<p><a name=\"x\"></a>named text</p>" << QStringList({ "x=n" }) << QStringList();
    QTest::newRow("anchor with a link keeps its link")
        << "<p><a name=\"n\" href=\"http://example.org\">link</a></p>" << QStringList({ "n=l" })
        << QStringList();
    // The span's own title has to be the only tooltip left afterwards; any other would have been
    // added by the reading.
    QTest::newRow("a page's own tooltips stay")
        << "<p><span title=\"own tip\">tipped</span> <a name=\"t\">named</a></p>" << QStringList({ "t=n" })
        << QStringList({ "own tip" });
    QTest::newRow("character references in a name") << "<p><a name=\"a&amp;b\">x</a> <a name=\"c\">y</a></p>"
                                                    << QStringList({ "a&b=x", "c=y" }) << QStringList();
    // Anchor b has no character to sit on and disappears. It must not shift the others: c still
    // has to land on "C", not on a neighbour.
    QTest::newRow("an anchor without text among others")
        << "<a name=\"a\"><h1>A</h1></a><a name=\"b\"><p></p></a><a name=\"c\"><h2>C</h2></a>"
        << QStringList({ "a=A", "c=C" }) << QStringList();
    // Enough anchors to go beyond the number of distinct markers, so that names must stay right
    // when markers repeat.
    QString many;
    QStringList named;
    for (int i = 0; i < 700; ++i) {
        many += QStringLiteral("<a name=\"{%1}\"><h2>%1 title</h2></a>").arg(i);
        // Both %1 take the number, and the cut keeps one character after the equals sign. For 150
        // the prefix "{150}=" has 6 characters, so the first 7 remain: "{150}=1".
        named.append(QStringLiteral("{%1}=%1").arg(i).left(QStringLiteral("{%1}=").arg(i).size() + 1));
    }
    QTest::newRow("more anchors than the markers tell apart") << many << named << QStringList();
}

void TestNamedAnchors::anchorsReadAsTheToolkitReadsThem()
{
    QFETCH(QString, html);
    QFETCH(QStringList, anchors);
    QFETCH(QStringList, tips);

    // Qt's own reading serves as the reference for the text, the modified flag and the size of the
    // format table.
    QTextDocument plain;
    plain.setHtml(html);
    QTextDocument fast;
    setHtmlWithNamedAnchors(&fast, html);

    QCOMPARE(fast.toPlainText(), plain.toPlainText());
    // The toolkit reads the same anchors, but for anchors wrapping a heading after the first.
    for (const QString &anchor : anchorRuns(plain))
        QVERIFY(anchors.contains(anchor));
    // This compares order and number as well, so a name that is doubled, lost or moved fails here
    // even if the loop above passes.
    QCOMPARE(anchorRuns(fast), anchors);
    QCOMPARE(toolTips(fast), tips);
    QCOMPARE(fast.isModified(), plain.isModified());
    // Each anchor leaves one format of its own in the document's format table, the one naming it, as
    // in the toolkit's own reading; the markers add a few hundred at most, however many anchors.
    QVERIFY2(fast.allFormats().size() <= plain.allFormats().size() + 300,
        qPrintable(QStringLiteral("%1 formats, %2 read plainly")
                       .arg(fast.allFormats().size())
                       .arg(plain.allFormats().size())));
}

void TestNamedAnchors::theEditorScrollsToAnchorsAndWritesThemBack()
{
    QString html;
    for (int i = 0; i < 200; ++i)
        html += QStringLiteral("<a name=\"{%1}\"><h2>Heading %1</h2></a><p>Some text under heading %1.</p>")
                    .arg(i);
    QTextEdit edit;
    // The view is far smaller than 200 headings with their paragraphs, so reaching heading 150
    // requires scrolling.
    edit.resize(400, 300);
    edit.show();
    setHtmlWithNamedAnchors(&edit, html);
    // The view starts at the top; only because of this does a value above 0 later prove that
    // scrollToAnchor() found the name.
    QCOMPARE(edit.verticalScrollBar()->value(), 0);
    edit.scrollToAnchor("{150}");
    QVERIFY(edit.verticalScrollBar()->value() > 0);
    // The text near the upper left corner shows where the view stopped. The heading may lie just
    // above that point, with its paragraph under it, so the previous block is accepted too.
    const QTextCursor top = edit.cursorForPosition(QPoint(5, 5));
    QVERIFY2(top.block().text().contains("150") || top.block().previous().text().contains("150"),
        qPrintable(top.block().text()));

    // Saved again, the page names its headings as it did.
    const QString saved = edit.toHtml();
    // Both ends are checked because Qt's plain reading can keep the first heading's anchor and
    // lose later ones; {0} alone would prove little.
    QVERIFY(saved.contains("<a name=\"{0}\">"));
    QVERIFY(saved.contains("<a name=\"{199}\">"));
    // U+E000 is a private use character with no place in the page's text, so none may remain in
    // what is saved.
    QVERIFY(!saved.contains(QChar(0xE000)));
}

void TestNamedAnchors::changedSectionsReadAgainAlone_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("replaced");

    const QStringList ideas = titles(12);
    const QString original = page(ideas);
    // Each call changes one title in a copy of the list, so the rows do not affect each other.
    auto with = [&](int index, const QString &title) {
        QStringList changed = ideas;
        changed[index] = title;
        return page(changed);
    };
    QTest::newRow("title after a list") << original << with(5, "Renamed") << true;
    QTest::newRow("title after a table") << original << with(4, "Renamed <b>bold</b>") << true;
    QTest::newRow("first section") << original << with(0, "First renamed") << true;
    // A change in the last section is not handled in place: the call returns false, and the caller
    // has to read the whole page again.
    QTest::newRow("last section, read again whole") << original << with(11, "Last renamed") << false;
    QStringList fewer = ideas;
    fewer.removeAt(6);
    QTest::newRow("a section gone") << original << page(fewer) << true;
    // Idea 12 comes after the former last section, so this row is refused like the one above,
    // while a section inserted at index 3 is accepted.
    QTest::newRow("a section more at the end") << original << page(titles(13)) << false;
    QStringList more = ideas;
    more.insert(3, "Inserted");
    QTest::newRow("a section more") << original << page(more) << true;
    // Identical pages count as success with nothing to replace.
    QTest::newRow("same page") << original << original << true;
    // Styles in the head apply to every section, so no section can be kept from the old reading.
    QTest::newRow("the head changed") << original << page(ideas, "#ff0000") << false;
    // All twelve titles change, which leaves too little unchanged for a replacement in place.
    QStringList renamed = ideas;
    for (QString &title : renamed)
        title += " renamed";
    QTest::newRow("most of the page") << original << page(renamed) << false;
}

void TestNamedAnchors::changedSectionsReadAgainAlone()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, replaced);

    QTextDocument document;
    setHtmlWithNamedAnchors(&document, before);
    // Taken before the call, to show that a refusal leaves the document exactly as it was.
    const QString unchanged = document.toHtml();
    QCOMPARE(replaceChangedSections(&document, before, after), replaced);
    if (!replaced) {
        QCOMPARE(document.toHtml(), unchanged);
        return;
    }
    // A document updated in place must be indistinguishable from one that reads the new page from
    // scratch, both in its saved HTML and in the runs that carry the names.
    QTextDocument fresh;
    setHtmlWithNamedAnchors(&fresh, after);
    QCOMPARE(document.toHtml(), fresh.toHtml());
    QCOMPARE(anchorRuns(document), anchorRuns(fresh));
}

QTEST_MAIN(TestNamedAnchors)
#include "tst_namedanchors.moc"
