/*
 * Checks how a highlighter marks the first, middle and last part of each paragraph in a QTextEdit.
 * The marking is read from the format ranges of the block's layout, which lie over the text
 * without belonging to the document. The tests compare ranges, colours and underline styles, and
 * use a cleared overlay to see whether a setter highlighted again. The last test confirms that the
 * document itself stays as it was.
 */
#include "widgets/text/paragraphstructurehighlighter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {

using Ranges = QVector<QTextLayout::FormatRange>;

// The highlighter's overlay of a paragraph, in text order.
Ranges overlay(const QTextEdit &editor, int paragraph = 0)
{
    Ranges ranges = editor.document()->findBlockByNumber(paragraph).layout()->formats();
    // Sorting by start lets the tests use the position in the list as first, middle and last part,
    // without relying on the order in which the layout holds the ranges.
    std::sort(ranges.begin(), ranges.end(),
        [](const QTextLayout::FormatRange &a, const QTextLayout::FormatRange &b) {
            return a.start < b.start;
        });
    return ranges;
}

QString rangeText(const QString &text, const QTextLayout::FormatRange &range)
{
    return text.mid(range.start, range.length);
}

// The number of marked parts of the first paragraph.
int overlayRangeCount(const QTextEdit &editor)
{
    return editor.document()->findBlockByNumber(0).layout()->formats().size();
}

} // namespace

class TestParagraphStructureHighlighter : public QObject
{
    Q_OBJECT
private slots:
    void marksSentences_data();
    void marksSentences();
    void styles_data();
    void styles();
    void settersReHighlightOnlyOnChange();
    void documentFormatsStay();
};

// Elements are numbered 0 for the first part, 1 for the middle and 2 for the last. Each part
// includes the space after its sentence, so together the parts cover the paragraph without gaps.
void TestParagraphStructureHighlighter::marksSentences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QList<int>>("elements");
    QTest::newRow("three sentences") << "One is here. Two is there. Three ends."
                                     << QStringList({ "One is here. ", "Two is there. ", "Three ends." })
                                     << QList<int>({ 0, 1, 2 });
    // All sentences between the first and the last share one range: "C d. " and "E f. " are marked
    // together as element 1.
    QTest::newRow("four sentences") << "A b. C d. E f. G h." << QStringList({ "A b. ", "C d. E f. ", "G h." })
                                    << QList<int>({ 0, 1, 2 });
    // With two sentences the middle is missing, and the second range has the colour of element 2,
    // not 1.
    QTest::newRow("two sentences, no middle")
        << "First one. Last one." << QStringList({ "First one. ", "Last one." }) << QList<int>({ 0, 2 });
    QTest::newRow("one sentence is all first")
        << "Only one sentence here" << QStringList({ "Only one sentence here" }) << QList<int>({ 0 });
    // An empty paragraph gets no range at all, not one of length zero.
    QTest::newRow("empty paragraph") << "" << QStringList() << QList<int>();
}

void TestParagraphStructureHighlighter::marksSentences()
{
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    QFETCH(QList<int>, elements);
    QTextEdit editor;
    ParagraphStructureHighlighter highlighter(&editor);
    editor.setPlainText(text);
    const Ranges ranges = overlay(editor);
    QCOMPARE(ranges.size(), parts.size());
    for (int i = 0; i < ranges.size(); ++i) {
        QCOMPARE(rangeText(text, ranges.at(i)), parts.at(i));
        // No style was set, so this is the default, style 0, which colours the background.
        QCOMPARE(ranges.at(i).format.background().color(), highlighter.elementColor(elements.at(i)));
    }
}

void TestParagraphStructureHighlighter::styles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("underline");
    QTest::addColumn<bool>("coloured");
    QTest::newRow("text colour") << 1 << int(QTextCharFormat::NoUnderline) << true;
    QTest::newRow("underline") << 2 << int(QTextCharFormat::SingleUnderline) << true;
    QTest::newRow("wavy underline") << 3 << int(QTextCharFormat::WaveUnderline) << true;
    // -1 stands for no common underline: each element then has its own pattern, taken from the
    // array in styles(), and no colour.
    QTest::newRow("dash, dot, dash-dot") << 4 << -1 << false;
}

void TestParagraphStructureHighlighter::styles()
{
    QFETCH(int, style);
    QFETCH(int, underline);
    QFETCH(bool, coloured);
    QTextEdit editor;
    ParagraphStructureHighlighter highlighter(&editor);
    highlighter.setStyle(style);
    // A colour that is not the default for the middle element shows that the marking uses the
    // configured colours and not fixed ones.
    highlighter.setElementColor(1, QColor("#123456"));
    editor.setPlainText("A b. C d. E f.");
    const Ranges ranges = overlay(editor);
    QCOMPARE(ranges.size(), 3);
    const QTextCharFormat::UnderlineStyle patterns[3]
        = { QTextCharFormat::DashUnderline, QTextCharFormat::DotLine, QTextCharFormat::DashDotLine };
    for (int element = 0; element < 3; ++element) {
        const QTextCharFormat format = ranges.at(element).format;
        // None of the styles 1 to 4 may leave a background behind; that belongs to style 0.
        QVERIFY(!format.hasProperty(QTextFormat::BackgroundBrush));
        QCOMPARE(int(format.underlineStyle()), underline < 0 ? int(patterns[element]) : underline);
        // An invalid QColor is what an underline without a set colour reports, so the uncoloured
        // style can be compared in the same way as the others.
        const QColor expected = coloured ? highlighter.elementColor(element) : QColor();
        if (style == 1) {
            QCOMPARE(format.foreground().color(), expected);
        } else {
            // The underline styles put their colour on the line and leave the text colour alone.
            QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
            QCOMPARE(format.underlineColor(), expected);
        }
    }
}

void TestParagraphStructureHighlighter::settersReHighlightOnlyOnChange()
{
    QTextEdit editor;
    ParagraphStructureHighlighter highlighter(&editor);
    editor.setPlainText("A b. C d. E f.");
    QCOMPARE(highlighter.elementColor(0), QColor("#f3c2c2"));
    QCOMPARE(highlighter.elementColor(1), QColor("#f1e96d"));
    QCOMPARE(highlighter.elementColor(2), QColor("#bdefac"));
    QVERIFY(highlighter.enabled());
    QCOMPARE(overlayRangeCount(editor), 3);

    // A re-highlight rewrites the overlay; wiping it by hand shows whether one happened.
    auto wipe = [&editor] { editor.document()->findBlockByNumber(0).layout()->clearFormats(); };
    wipe();
    // The first three calls set the values already in force and the fourth names an element
    // outside 0 to 2. None may bring the overlay back, so the count below stays at 0.
    highlighter.setEnabled(true);
    highlighter.setStyle(0);
    highlighter.setElementColor(0, QColor("#f3c2c2"));
    highlighter.setElementColor(3, Qt::red);
    QCOMPARE(overlayRangeCount(editor), 0);
    // The colour given for element 3 was not stored: asking for it returns an invalid colour.
    QVERIFY(!highlighter.elementColor(3).isValid());

    highlighter.setElementColor(2, Qt::red);
    // The ranges are sorted, so the last one is the paragraph's final part, element 2.
    QCOMPARE(overlay(editor).last().format.background().color(), QColor(Qt::red));
    wipe();
    highlighter.setStyle(2);
    QCOMPARE(overlayRangeCount(editor), 3);

    // A style without a marking marks nothing.
    highlighter.setStyle(9);
    QCOMPARE(overlayRangeCount(editor), 0);
    highlighter.setStyle(0);
    QCOMPARE(overlayRangeCount(editor), 3);

    // Switching off removes the marking at once.
    highlighter.setEnabled(false);
    QCOMPARE(overlayRangeCount(editor), 0);
}

void TestParagraphStructureHighlighter::documentFormatsStay()
{
    QTextEdit editor;
    editor.setHtml("<p>One. <b>Two.</b> Three.</p><p>Next paragraph.</p>");
    // Taken before the highlighter exists, so the comparison covers its creation, the change of
    // style and the highlighting.
    const QString before = editor.toHtml();
    ParagraphStructureHighlighter highlighter(&editor);
    highlighter.setStyle(1);
    // The second paragraph has one sentence and so one range, which shows that the overlay was
    // really there when the HTML is compared.
    QCOMPARE(overlay(editor, 1).size(), 1);
    QCOMPARE(editor.toHtml(), before);
    QVERIFY(!editor.document()->isModified());
    QTextCursor cursor(editor.document());
    // Position 2 is inside the first sentence, which is marked on screen. The cursor reads the
    // document's own format, where no colour may appear.
    cursor.setPosition(2);
    QVERIFY(!cursor.charFormat().hasProperty(QTextFormat::BackgroundBrush));
    QVERIFY(!cursor.charFormat().hasProperty(QTextFormat::ForegroundBrush));
}

QTEST_MAIN(TestParagraphStructureHighlighter)
#include "tst_paragraphstructurehighlighter.moc"
