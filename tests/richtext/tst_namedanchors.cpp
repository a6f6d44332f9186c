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
    QStringList runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor()) {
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
    QStringList tips;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().toolTip().isEmpty())
                tips.append(it.fragment().charFormat().toolTip());
        }
    }
    return tips;
}

} // namespace

class TestNamedAnchors : public QObject
{
    Q_OBJECT

private slots:
    void anchorsReadAsTheToolkitReadsThem_data();
    void anchorsReadAsTheToolkitReadsThem();
    void theEditorScrollsToAnchorsAndWritesThemBack();
};

void TestNamedAnchors::anchorsReadAsTheToolkitReadsThem_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("anchors");
    QTest::addColumn<QStringList>("tips");

    QTest::newRow("headings wrapped in anchors")
        << "<a name=\"{1}\"><h1>First</h1></a><p>text</p><a name=\"h{2}\"><h2>1. <b>Second</b></h2></a>"
        << QStringList({ "{1}=F", "h{2}=1" }) << QStringList();
    QTest::newRow("anchor inside a paragraph, upper case tag")
        << "<p>before <A NAME=\"mid\">middle</A> after</p>" << QStringList({ "mid=m" }) << QStringList();
    QTest::newRow("empty anchor names the text after it")
        << "<p><a name=\"x\"></a>named text</p>" << QStringList({ "x=n" }) << QStringList();
    QTest::newRow("anchor with a link keeps its link")
        << "<p><a name=\"n\" href=\"http://example.org\">link</a></p>" << QStringList({ "n=l" })
        << QStringList();
    QTest::newRow("a page's own tooltips stay")
        << "<p><span title=\"own tip\">tipped</span> <a name=\"t\">named</a></p>" << QStringList({ "t=n" })
        << QStringList({ "own tip" });
}

void TestNamedAnchors::anchorsReadAsTheToolkitReadsThem()
{
    QFETCH(QString, html);
    QFETCH(QStringList, anchors);
    QFETCH(QStringList, tips);

    QTextDocument plain;
    plain.setHtml(html);
    QTextDocument fast;
    setHtmlWithNamedAnchors(&fast, html);

    QCOMPARE(fast.toPlainText(), plain.toPlainText());
    // The toolkit reads the same anchors, but for anchors wrapping a heading after the first.
    for (const QString &anchor : anchorRuns(plain))
        QVERIFY(anchors.contains(anchor));
    QCOMPARE(anchorRuns(fast), anchors);
    QCOMPARE(toolTips(fast), tips);
    QCOMPARE(fast.isModified(), plain.isModified());
}

void TestNamedAnchors::theEditorScrollsToAnchorsAndWritesThemBack()
{
    QString html;
    for (int i = 0; i < 200; ++i)
        html += QStringLiteral("<a name=\"{%1}\"><h2>Heading %1</h2></a><p>Some text under heading %1.</p>")
                    .arg(i);
    QTextEdit edit;
    edit.resize(400, 300);
    edit.show();
    setHtmlWithNamedAnchors(&edit, html);
    QCOMPARE(edit.verticalScrollBar()->value(), 0);
    edit.scrollToAnchor("{150}");
    QVERIFY(edit.verticalScrollBar()->value() > 0);
    const QTextCursor top = edit.cursorForPosition(QPoint(5, 5));
    QVERIFY2(top.block().text().contains("150") || top.block().previous().text().contains("150"),
        qPrintable(top.block().text()));

    // Saved again, the page names its headings as it did.
    const QString saved = edit.toHtml();
    QVERIFY(saved.contains("<a name=\"{0}\">"));
    QVERIFY(saved.contains("<a name=\"{199}\">"));
    QVERIFY(!saved.contains(QChar(0xE000)));
}

QTEST_MAIN(TestNamedAnchors)
#include "tst_namedanchors.moc"
