/*
 * Checks the number of words of an idea, taken from its title and rich text, the totals carried up
 * the tree on each layer, and the required shares of the main branches. Some expected counts are
 * fixed numbers; others come from reference readings made in the tests, QTextDocument for the
 * markup and a Unicode regular expression for the words. Trees are built through addCentral and
 * addChild. Before the step they measure, the tests compute the totals once or clear the undo
 * stack, so that only that step shows.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"
#include "foundation/kernel/exception.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextDocument>
#include <QUndoCommand>
#include <QtTest/QTest>

using namespace Velto::Document;
using Velto::UIUtil::Vec2D;

namespace {

IdeaNode *newIdea(LiveDocument &doc, int kind = 4873)
{
    const QUuid id = QUuid::createUuid();
    doc.documentNode()->createChild(kind, id);
    IdeaNode *idea = IdeaNode::toIdeaNode(doc.documentNode()->childById(id));
    idea->setState_p(Node::Live);
    return idea;
}

IdeaNode *addCentral(LiveDocument &doc)
{
    IdeaNode *central = newIdea(doc);
    central->setCentralIdea_p(0, true, false);
    return central;
}

IdeaNode *addChild(LiveDocument &doc, IdeaNode *parent, const Vec2D &position)
{
    IdeaNode *child = newIdea(doc);
    child->setPosition_p(0, position, false, true);
    LinkNode::addLinkBetween(doc.documentNode(), 0, parent->id(), child->id(), {}, parent->id());
    return child;
}

// Gives the text as the HTML that Qt writes for it, with characters such as < escaped. Passed to
// setText as it stands, a plain <two> would be read as a tag.
QString paragraphs(const QString &plain)
{
    QTextDocument document;
    document.setPlainText(plain);
    return document.toHtml();
}

} // namespace

class TestIdeaWordCounts : public QObject
{
    Q_OBJECT

private slots:
    void ownWordsOfTextIdeas_data();
    void ownWordsOfTextIdeas();
    void textWordsAsTheTextDocumentReadsThem_data();
    void textWordsAsTheTextDocumentReadsThem();
    void otherKindsCountNothing();
    void countsAsTheExpression_data();
    void countsAsTheExpression();
    void everyCharacterOfThePlaneAsTheExpression();
    void titleKindChangeRecounts();
    void licenceTextCountsAsPythonDoes();
    void raisingACountClimbsToTheCentralIdea();
    void loopAbortsTheTreeWalk();
    void requiredSharesAddUpTo100_data();
    void requiredSharesAddUpTo100();
    void normalizingWithoutBranchesOrOffCentreDoesNothing();
};

void TestIdeaWordCounts::ownWordsOfTextIdeas_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("words");
    QTest::newRow("title only") << "two words" << QString() << 2;
    // Without a separate title the first sentence is the title and counts again.
    QTest::newRow("first sentence as title") << QString() << "One two. Three" << 5;
    QTest::newRow("letters outside ASCII") << "Müller grüßt" << QString() << 2;
    // The title gives one word and the text two, bold and x_1: digits and the underscore belong to
    // a word, the exclamation mark does not.
    QTest::newRow("markup is no word") << QString("a") << "<p><b>bold</b> <i>x_1</i>!</p>" << 3;
}

void TestIdeaWordCounts::ownWordsOfTextIdeas()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, words);
    LiveDocument doc;
    IdeaNode *idea = newIdea(doc);
    if (title.isEmpty())
        idea->setHasSeparateTitle_p(false);
    else
        idea->setTitle(title);
    idea->setText(text);
    QCOMPARE(idea->wordCount(), words);
    // Counting again with either flag must give the same number, so a new count replaces the old
    // one and is not added to it.
    idea->recalcWordCount(true);
    idea->recalcWordCount(false);
    QCOMPARE(idea->wordCount(), words);
}

void TestIdeaWordCounts::textWordsAsTheTextDocumentReadsThem_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("written rich text") << paragraphs(QStringLiteral("One <two> & three\n\nfour_5 Müller"));
    QTest::newRow("inline tags join") << "wo<b>rd</b> s<span style=\"color:red\">plit</span> x<sup>2</sup>";
    // Here the tags part the words: wo and rd are two, whereas in the row above they join to one.
    QTest::newRow("blocks separate") << "wo<div>rd</div><p>a</p>b<br>c<img src=\"x.png\">d<hr>e";
    QTest::newRow("table and list")
        << "<table><tr><td>a</td><td>b</td></tr></table><ul><li>c</li><li>d</li></ul>";
    QTest::newRow("head and style hold no words") << "<html><head><title>Three more words</title><style>p { "
                                                     "x: y }</style></head><body>one</body></html>";
    QTest::newRow("entities") << "caf&#233; &#x4e2d;&amp;b &lt;c&gt; d&nbsp;e &quot;f&quot;";
    // The > inside a quoted attribute must not end the tag, or the rest of the tag would be
    // counted as text.
    QTest::newRow("upper case and quoted >") << "<P ALIGN=\"a>b\">one</P><B title='>'>two</B>";
    // What the plain reading does not take, the text document reads.
    QTest::newRow("named entity") << "M&uuml;ller gr&ouml;&szlig;t";
    QTest::newRow("comment") << "wo<!-- x y -->rd";
    QTest::newRow("unknown tag") << "a<foo>b</foo>c";
    QTest::newRow("lone <") << "a < b <3";
    QTest::newRow("unclosed tag") << "a <b";
    QTest::newRow("display changed") << "a<span style=\"display:block\">b</span>";
    QTest::newRow("bare ampersand") << "a & b &c d";
}

void TestIdeaWordCounts::textWordsAsTheTextDocumentReadsThem()
{
    QFETCH(QString, html);
    QTextDocument document;
    document.setHtml(html);
    LiveDocument doc;
    IdeaNode *idea = newIdea(doc);
    idea->setTitle(QStringLiteral("title"));
    idea->setText(html);
    // The 1 is the single word of the title; the text must add what countWords finds in the plain
    // text of the document.
    QCOMPARE(idea->wordCount(), 1 + IdeaNode::countWords(document.toPlainText()));
}

void TestIdeaWordCounts::otherKindsCountNothing()
{
    LiveDocument doc;
    IdeaNode *link = newIdea(doc, IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea));
    link->setTitle(QStringLiteral("three little words"));
    link->recalcWordCount(true);
    QCOMPARE(link->wordCount(), 0);
}

namespace {

// The rule of an idea's words: the ends of words, with Unicode properties.
int expressionWordCount(const QString &text)
{
    // Each match is the last character of a word. Without Unicode properties ü would end a word,
    // and Müller would count as two. The expression is compiled once, since
    // everyCharacterOfThePlaneAsTheExpression calls this more than 120,000 times.
    static const QRegularExpression wordEnd(
        QStringLiteral("\\w\\b"), QRegularExpression::UseUnicodePropertiesOption);
    int count = 0;
    for (QRegularExpressionMatchIterator it = wordEnd.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

} // namespace

void TestIdeaWordCounts::countsAsTheExpression_data()
{
    QTest::addColumn<QString>("text");
    // Characters beyond U+FFFF take two code units here, so a count that looks at single code
    // units would judge them wrongly.
    const char16_t *texts[] = { u"", u" ", u"...!?", u"word", u" two  words ", u"don't stop-gap",
        u"3.14 1,000 42", u"__init__ _ a_b", u"x² ½ ³", u"中文字符 日本語のテキスト", u"한국어 문장",
        u"naïve café", u"e\u0301te\u0301", u"नमस्ते दुनिया", u"مرحبا بالعالم", u"a\u00a0b\u2003c",
        u"ＡＢＣ１２３", u"&amp; &lt;x&gt;", u"line\nbreak\ttab", u"\U0001d4b3 \U0001d7d9 \U0001f600 a",
        u"\U00020000\U00020001 b" };
    int row = 0;
    for (const char16_t *text : texts) {
        const QString value = QString::fromUtf16(text);
        QTest::addRow("%d", row++) << value;
    }
    // The length is passed because fromUtf16 would otherwise stop at the zero and leave only the
    // a.
    QTest::addRow("nul inside") << QString::fromUtf16(u"a\u0000b", 3);
    QTest::addRow("lone high surrogate") << QLatin1String("a") + QChar(0xd800) + QLatin1String("b");
    QTest::addRow("lone low surrogate") << QChar(0xdc00) + QLatin1String("a");
    QTest::addRow("cut pair at the end") << QLatin1String("end") + QChar(0xd83d);
}

void TestIdeaWordCounts::countsAsTheExpression()
{
    QFETCH(QString, text);
    QCOMPARE(IdeaNode::countWords(text), expressionWordCount(text));
}

// Each character alone, and between letters, is a word character exactly when the expression says so.
void TestIdeaWordCounts::everyCharacterOfThePlaneAsTheExpression()
{
    for (uint code = 0; code < 0x10000; ++code) {
        // A surrogate is half of a pair and no character; lone ones are rows of
        // countsAsTheExpression.
        if (QChar::isSurrogate(code))
            continue;
        const QString alone = QString(QChar(ushort(code)));
        // Between letters a word character gives one word, as in aéb, and any other gives two, as
        // in a-b.
        const QString between = QLatin1String("a") + alone + QLatin1String("b");
        // Reported only on a mismatch, so that the failure can name the code point, such as U+002d
        // for the hyphen.
        if (IdeaNode::countWords(alone) != expressionWordCount(alone)
            || IdeaNode::countWords(between) != expressionWordCount(between))
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0'))));
    }
}

// The words of an idea counted again when its title becomes the text's first sentence.
void TestIdeaWordCounts::titleKindChangeRecounts()
{
    LiveDocument doc;
    IdeaNode *idea = newIdea(doc);
    idea->setTitle(QStringLiteral("x"));
    idea->setText(QStringLiteral("One two. Three"));
    // One for x and three for the text. With the first sentence as title, its two words count
    // again and make five; switching back must bring x and the four back.
    QCOMPARE(idea->wordCount(), 4);
    idea->setHasSeparateTitle_p(false);
    idea->recalcWordCount(false);
    QCOMPARE(idea->wordCount(), 5);
    idea->setHasSeparateTitle_p(true);
    idea->recalcWordCount(false);
    QCOMPARE(idea->wordCount(), 4);
}

void TestIdeaWordCounts::licenceTextCountsAsPythonDoes()
{
    QFile file(QStringLiteral("/usr/share/common-licenses/GPL-3"));
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("The Debian licence texts are not installed.");
    const QString plain = QString::fromUtf8(file.readAll());
    // Python 3: len(re.findall(r'\w\b', open('/usr/share/common-licenses/GPL-3').read())).
    const int python = 5700;
    QCOMPARE(IdeaNode::countWords(plain), python);

    LiveDocument doc;
    IdeaNode *idea = newIdea(doc);
    // The same text now goes through the HTML reading and must give the same number. No title was
    // set, so none adds to it.
    idea->setText(paragraphs(plain));
    QCOMPARE(idea->wordCount(), python);
}

void TestIdeaWordCounts::raisingACountClimbsToTheCentralIdea()
{
    LiveDocument doc;
    IdeaNode *c = addCentral(doc);
    IdeaNode *a = addChild(doc, c, Vec2D(100, 0));
    IdeaNode *b = addChild(doc, a, Vec2D(200, 0));
    IdeaNode *other = addChild(doc, c, Vec2D(-100, 0));
    // The same tree on a second layer.
    doc.documentNode()->addLayer(0, false, false);
    QCOMPARE(doc.documentNode()->noOfLayers(), 2);
    c->setCentralIdea_p(1, true, false);
    for (const auto &[from, to] : { std::pair { c, a }, std::pair { a, b }, std::pair { c, other } })
        LinkNode::addLinkBetween(doc.documentNode(), 1, from->id(), to->id(), {}, from->id());
    QCOMPARE(b->parentIdea(1), a);
    // The totals are computed once here, before the words are set. From here on setTitle and
    // setText must keep them right on both layers by themselves.
    for (int layer = 0; layer < 2; ++layer)
        c->recalculateTreeWordCount(layer);

    c->setTitle(QStringLiteral("centre"));
    other->setTitle(QStringLiteral("side branch"));
    b->setTitle(QStringLiteral("leaf"));
    // Holds b, a and c for layer 0, then the same for layer 1, so 3 * layer is the start of a
    // layer.
    QVector<int> before;
    for (int layer = 0; layer < 2; ++layer) {
        before << b->subtreeWordCount(layer) << a->subtreeWordCount(layer) << c->subtreeWordCount(layer);
        // One word for centre, two for side branch and one for leaf; a has none.
        QCOMPARE(c->subtreeWordCount(layer), 4);
        QCOMPARE(other->subtreeWordCount(layer), 2);
    }
    QSignalSpy counted(b, &IdeaNode::wordCountChanged);
    b->setText(QStringLiteral("<p>one two three four</p>"));
    // One change of text gives one signal, although the totals of two layers change.
    QCOMPARE(counted.count(), 1);
    QCOMPARE(b->wordCount(), 5);
    for (int layer = 0; layer < 2; ++layer) {
        QCOMPARE(b->subtreeWordCount(layer), before.at(3 * layer) + 4);
        QCOMPARE(a->subtreeWordCount(layer), before.at(3 * layer + 1) + 4);
        QCOMPARE(c->subtreeWordCount(layer), before.at(3 * layer + 2) + 4);
        QCOMPARE(other->subtreeWordCount(layer), 2);
    }
}

void TestIdeaWordCounts::loopAbortsTheTreeWalk()
{
    LiveDocument doc;
    IdeaNode *c = addCentral(doc);
    IdeaNode *a = addChild(doc, c, Vec2D(100, 100));
    IdeaNode *b = addChild(doc, a, Vec2D(-100, 200));
    // A tree link back to the central idea, as a damaged file can hold.
    LinkNode *back = LinkNode::createIn(doc.documentNode());
    back->setVisibleOnLayer(0);
    back->linkLoaded_p(0, b);
    back->linkLoaded_p(0, c);
    // A reference is no tree edge, so the walk would not follow it and would find no loop.
    QVERIFY(!back->isReference());

    QList<QUuid> visited;
    try {
        // The walk goes from c to a to b and back to c, which is then met for a second time.
        c->computeSubtreeWordCount(0, visited);
        QFAIL("no exception on a loop");
    } catch (const Velto::Util::Exception &e) {
        QCOMPARE(e.message(), QStringLiteral("Document structure corrupt, cannot continue."));
        QCOMPARE(e.code(), 0x80000000u);
    }
    // recalculateTreeWordCount must not let the exception out, but log this warning instead. The
    // message has to be announced before the call, and the test fails if it does not come.
    QTest::ignoreMessage(QtWarningMsg, "recalculateTreeWordCount aborted");
    b->recalculateTreeWordCount(0);
}

void TestIdeaWordCounts::requiredSharesAddUpTo100_data()
{
    QTest::addColumn<QVector<int>>("shares");
    QTest::addColumn<QVector<int>>("expected");
    // Each share is 33.33 percent and rounds to 33, which adds up to 99; the missing one goes to
    // the first of the equal shares.
    QTest::newRow("thirds") << QVector<int> { 1, 1, 1 } << QVector<int> { 34, 33, 33 };
    QTest::newRow("already 100") << QVector<int> { 50, 50 } << QVector<int> { 50, 50 };
    QTest::newRow("scaled") << QVector<int> { 10, 30 } << QVector<int> { 25, 75 };
    // 16.67, 33.33 and 50 round to 17, 33 and 50, which add up to 100 as they stand.
    QTest::newRow("largest corrected") << QVector<int> { 1, 2, 3 } << QVector<int> { 17, 33, 50 };
    // Nothing to divide by: equal shares.
    QTest::newRow("all zero") << QVector<int> { 0, 0, 0 } << QVector<int> { 34, 33, 33 };
}

void TestIdeaWordCounts::requiredSharesAddUpTo100()
{
    QFETCH(QVector<int>, shares);
    QFETCH(QVector<int>, expected);
    LiveDocument doc;
    IdeaNode *c = addCentral(doc);
    QVector<IdeaNode *> branches;
    for (int i = 0; i < shares.size(); ++i) {
        branches << addChild(doc, c, Vec2D(100, 100 * i));
        branches.last()->setRequiredWordCount_p(0, shares.at(i));
    }
    // A grandchild with a share is no main branch.
    IdeaNode *deep = addChild(doc, branches.first(), Vec2D(300, 0));
    deep->setRequiredWordCount_p(0, 7);
    // Emptied so that the count below shows only what normalizeRequiredWordCounts pushes.
    doc.undoStack()->clear();

    c->normalizeRequiredWordCounts(0);
    for (int i = 0; i < shares.size(); ++i)
        QCOMPARE(branches.at(i)->requiredWordCount(0), expected.at(i));
    QCOMPARE(deep->requiredWordCount(0), 7);
    // Shares that already fit must leave no undo step. Otherwise a single step covers all the
    // branches, so one undo brings every share back.
    const bool changed = shares != expected;
    QCOMPARE(doc.undoStack()->count(), changed ? 1 : 0);
    if (changed) {
        QCOMPARE(doc.undoStack()->command(0)->text(), QStringLiteral("adjust required number of words"));
        doc.undoStack()->undo();
        for (int i = 0; i < shares.size(); ++i)
            QCOMPARE(branches.at(i)->requiredWordCount(0), shares.at(i));
    }
}

void TestIdeaWordCounts::normalizingWithoutBranchesOrOffCentreDoesNothing()
{
    LiveDocument doc;
    IdeaNode *c = addCentral(doc);
    // A centre without branches has no shares to add up or divide by.
    c->normalizeRequiredWordCounts(0);
    IdeaNode *a = addChild(doc, c, Vec2D(100, 0));
    IdeaNode *b = addChild(doc, a, Vec2D(200, 0));
    b->setRequiredWordCount_p(0, 3);
    doc.undoStack()->clear();
    // a is not central, so the share of b stays 3, where scaling it as a lone branch would have
    // made it 100.
    a->normalizeRequiredWordCounts(0);
    QCOMPARE(b->requiredWordCount(0), 3);
    QCOMPARE(doc.undoStack()->count(), 0);
}

DOCUMENT_TEST_MAIN(TestIdeaWordCounts)
#include "tst_ideawordcounts.moc"
