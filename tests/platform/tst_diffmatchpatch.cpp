/*
 * Runs the diff, match and patch functions of DiffMatchPatch under QtTest, against results stored
 * in a JSON fixture and against round trips. Expected texts, diffs and flags come from one
 * document that the first caller loads and later callers share. A round trip turns a patch list
 * into text, parses that text and applies it, so making, writing, reading and applying are checked
 * together. Further tests feed in emoji, malformed headers and random damage, and one bounds the
 * run time. The random generators have fixed seeds, so a failure comes back on the next run.
 */
#include "platform/diffmatchpatch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

using namespace Velto::Platform;

// QtTest keeps table cells by meta type, so QList<Diff> has to be declared before addColumn and
// QFETCH can use it. The macro must stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(QList<Diff>)

namespace {

QJsonObject fixtures()
{
    // The lambda runs once, on the first call. A file that cannot be opened stops the whole
    // program through qFatal, since no fixture test could say anything useful without it.
    static const QJsonObject root = [] {
        QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/dmp/cases.json"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot open %s", qPrintable(file.fileName()));
        // Text that is not valid JSON raises no error here: it gives an empty object, and the
        // arrays looked up in it are then empty too.
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return root;
}

// Only the sign of the first element counts: [-1,"ab"] becomes a deletion, [1,"ab"] an insertion
// and [0,"ab"] an equality.
QList<Diff> diffsFromJson(const QJsonArray &list)
{
    QList<Diff> diffs;
    for (const QJsonValue &value : list) {
        const QJsonArray pair = value.toArray();
        const int op = pair.at(0).toInt();
        diffs.append(Diff(op < 0 ? Operation::Delete
                : op > 0         ? Operation::Insert
                                 : Operation::Equal,
            pair.at(1).toString()));
    }
    return diffs;
}

// Comparing these strings instead of the lists lets a failed QCOMPARE print both diffs in readable
// form.
QString show(const QList<Diff> &diffs)
{
    QStringList parts;
    for (const Diff &diff : diffs)
        parts << diff.toString();
    return parts.join(QLatin1Char(' '));
}

// Looks for half a surrogate pair. U+1F600 is stored as D83D DE00: both units together pass, while
// D83D at the end of the text or DE00 without a high half before it is reported.
bool hasSplitPair(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return true;
            // Steps over the low half just checked; otherwise the next round would take it for a
            // lone one.
            ++i;
        } else if (text.at(i).isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

// Every piece of a patch is whole text: no half of a surrogate pair anywhere.
bool patchesKeepPairs(const QList<Patch> &patches)
{
    for (const Patch &patch : patches) {
        for (const Diff &diff : patch.diffs) {
            if (hasSplitPair(diff.text))
                return false;
        }
    }
    return true;
}

// A text of roughly `size` characters in lines, like the HTML of a long note.
QString noteText(int size, quint32 seed)
{
    static const char *const words[] = { "idea", "map", "school", "the", "a", "river", "energy", "notes",
        "<b>", "</b>", "question", "answer", "light", "water" };
    QRandomGenerator random(seed);
    QString text;
    // The size is tested between paragraphs only, so the text ends with a complete one and may run
    // past the requested size by part of a paragraph.
    while (text.size() < size) {
        text += QLatin1String("<p style=\" margin-top:0px;\">");
        // Gives 5 to 19 words per paragraph.
        const int count = 5 + int(random.bounded(15));
        for (int i = 0; i < count; ++i)
            text
                += QLatin1String(words[random.bounded(int(sizeof words / sizeof *words))]) + QLatin1Char(' ');
        text += QLatin1String("</p>\n");
    }
    return text;
}

// Makes ten removals of up to 12 characters and ten insertions of 15, scattered over the text. A
// removal close to the end takes fewer, so the result is about 30 characters longer than the
// input.
QString editedNote(QString text, quint32 seed)
{
    QRandomGenerator random(seed);
    for (int i = 0; i < 20; ++i) {
        // Drawn against the current length, because the previous edit has changed it.
        const int at = int(random.bounded(text.size()));
        if (i % 2)
            text.insert(at, QStringLiteral("inserted words "));
        else
            text.remove(at, 12);
    }
    return text;
}

} // namespace

// QtTest finds the tests through the private slots. A slot whose name ends in _data runs first and
// fills the table; the slot without the suffix then runs once per row, fetching cells by column
// name.
class TestDiffMatchPatch : public QObject
{
    Q_OBJECT

private slots:
    void patchTextsMatchReference_data();
    void patchTextsMatchReference();
    void fuzzyApply_data();
    void fuzzyApply();
    void diffsAndCleanups_data();
    void diffsAndCleanups();
    void matchMain_data();
    void matchMain();
    void surrogatePairsStayWhole_data();
    void surrogatePairsStayWhole();
    void randomEmojiEditsRoundTrip();
    void malformedPatchText_data();
    void malformedPatchText();
    void hostilePatchesApplySafely_data();
    void hostilePatchesApplySafely();
    void mutatedPatchTextsNeverCrash();
    void largeTextsWithinTimeout();
    void benchmarkPatchMake_data();
    void benchmarkPatchMake();
};

void TestDiffMatchPatch::patchTextsMatchReference_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<double>("timeout");
    // Kept as a QJsonValue and not as a string, so that a null, meaning there is no reference text
    // to compare with, stays distinct from an empty patch.
    QTest::addColumn<QJsonValue>("expected");
    for (const QJsonValue &value : fixtures().value(QLatin1String("cases")).toArray()) {
        const QJsonObject c = value.toObject();
        // The group goes in front so that equal case names in two groups still give different row
        // names.
        const QString name = c.value(QLatin1String("group")).toString() + QLatin1String(": ")
            + c.value(QLatin1String("name")).toString();
        QTest::newRow(qPrintable(name))
            << c.value(QLatin1String("a")).toString() << c.value(QLatin1String("b")).toString()
            << c.value(QLatin1String("timeout")).toDouble() << c.value(QLatin1String("patch"));
    }
}

// Compares the patch text with the reference where there is one, then checks in both branches that
// the patches turn a into b and b into a.
void TestDiffMatchPatch::patchTextsMatchReference()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, timeout);
    QFETCH(QJsonValue, expected);

    DiffMatchPatch dmp;
    dmp.Diff_Timeout = timeout;
    const QList<Patch> patches = dmp.patch_make(a, b);
    const QString text = DiffMatchPatch::patch_toText(patches);
    if (!expected.isNull()) {
        QCOMPARE(text, expected.toString());
        // Reading and writing again gives the same text.
        QCOMPARE(DiffMatchPatch::patch_toText(dmp.patch_fromText(text)), text);
    } else {
        // Where the reference splits a surrogate pair and fails, the patches must stay whole.
        QVERIFY(patchesKeepPairs(patches));
        // Guards the branch without a reference text: an empty patch text would pass the surrogate
        // check without recording any change.
        QVERIFY(!text.isEmpty());
    }
    // Redo and undo through the patch text restore each side exactly.
    const auto redo = dmp.patch_apply(dmp.patch_fromText(text), a);
    QCOMPARE(redo.first, b);
    // The second member holds the flags of the placed pieces; a false one marks a piece that found
    // no place in the text.
    QVERIFY(!redo.second.contains(false));
    // Undo is not the redo patch read backwards. It is a patch of its own, made from b to a and
    // applied to b.
    const auto undo
        = dmp.patch_apply(dmp.patch_fromText(DiffMatchPatch::patch_toText(dmp.patch_make(b, a))), b);
    QCOMPARE(undo.first, a);
    QVERIFY(!undo.second.contains(false));
}

void TestDiffMatchPatch::fuzzyApply_data()
{
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QJsonArray>("results");
    for (const QJsonValue &value : fixtures().value(QLatin1String("applies")).toArray()) {
        const QJsonObject c = value.toObject();
        QTest::newRow(qPrintable(c.value(QLatin1String("name")).toString()))
            << c.value(QLatin1String("patch")).toString() << c.value(QLatin1String("target")).toString()
            << c.value(QLatin1String("text")).toString() << c.value(QLatin1String("results")).toArray();
    }
}

void TestDiffMatchPatch::fuzzyApply()
{
    QFETCH(QString, patch);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    QFETCH(QJsonArray, results);

    DiffMatchPatch dmp;
    // Zero lifts the time limit, so the outcome does not depend on the speed of the machine.
    dmp.Diff_Timeout = 0;
    const auto applied = dmp.patch_apply(dmp.patch_fromText(patch), target);
    QCOMPARE(applied.first, expected);
    // Collected into a JSON array so that one comparison covers the number of flags, their order
    // and their values.
    QJsonArray flags;
    for (bool ok : applied.second)
        flags.append(ok);
    QCOMPARE(flags, results);
}

void TestDiffMatchPatch::diffsAndCleanups_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QList<Diff>>("diff");
    QTest::addColumn<QList<Diff>>("semantic");
    QTest::addColumn<QList<Diff>>("efficiency");
    int row = 0;
    for (const QJsonValue &value : fixtures().value(QLatin1String("diffs")).toArray()) {
        const QJsonObject c = value.toObject();
        // These cases are identified by a running number. The cells must follow in the order in
        // which the columns were added.
        QTest::addRow("%d", row++) << c.value(QLatin1String("a")).toString()
                                   << c.value(QLatin1String("b")).toString()
                                   << diffsFromJson(c.value(QLatin1String("diff")).toArray())
                                   << diffsFromJson(c.value(QLatin1String("semantic")).toArray())
                                   << diffsFromJson(c.value(QLatin1String("efficiency")).toArray());
    }
}

void TestDiffMatchPatch::diffsAndCleanups()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QList<Diff>, diff);
    QFETCH(QList<Diff>, semantic);
    QFETCH(QList<Diff>, efficiency);

    DiffMatchPatch dmp;
    dmp.Diff_Timeout = 0;
    // The last argument switches off the line-by-line first pass, so this is the plain character
    // diff that the fixture describes.
    const QList<Diff> raw = dmp.diff_main(a, b, false);
    QCOMPARE(show(raw), show(diff));
    // Equalities and deletions together must give back a; equalities and insertions must give back
    // b.
    QCOMPARE(DiffMatchPatch::diff_text1(raw), a);
    QCOMPARE(DiffMatchPatch::diff_text2(raw), b);
    QList<Diff> cleaned = raw;
    dmp.diff_cleanupSemantic(cleaned);
    QCOMPARE(show(cleaned), show(semantic));
    // The cleanups change the list in place. Starting again from the raw diff keeps the efficiency
    // result independent of the semantic cleanup before it.
    cleaned = raw;
    dmp.diff_cleanupEfficiency(cleaned);
    QCOMPARE(show(cleaned), show(efficiency));
}

void TestDiffMatchPatch::matchMain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("loc");
    QTest::addColumn<int>("found");
    for (const QJsonValue &value : fixtures().value(QLatin1String("matches")).toArray()) {
        const QJsonObject c = value.toObject();
        const QString pattern = c.value(QLatin1String("pattern")).toString();
        // An empty pattern would leave the row without a readable name in the output.
        QTest::newRow(qPrintable(pattern.isEmpty() ? QStringLiteral("(empty)") : pattern))
            << c.value(QLatin1String("text")).toString() << pattern << c.value(QLatin1String("loc")).toInt()
            << c.value(QLatin1String("found")).toInt();
    }
}

void TestDiffMatchPatch::matchMain()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(int, loc);
    QFETCH(int, found);
    // A fresh object keeps the default match settings, on which the expected positions depend.
    QCOMPARE(DiffMatchPatch().match_main(text, pattern, loc), found);
}

void TestDiffMatchPatch::surrogatePairsStayWhole_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // U+1F600 and U+1F601 share their high surrogate; U+1F389 shares nothing with them.
    const QString grin = QString::fromUcs4(U"\U0001F600");
    // As UTF-16 the first two emoji are D83D DE00 and D83D DE01. A diff by code unit would keep
    // D83D as common text and replace only the second half, which is what these rows provoke.
    const QString beam = QString::fromUcs4(U"\U0001F601");
    const QString party = QString::fromUcs4(U"\U0001F389");
    const QString music = QString::fromUcs4(U"\U0001D11E"); // another plane's high surrogate
    QTest::newRow("emoji replaced") << "smile " + grin + " now"
                                    << "smile " + beam + " now";
    QTest::newRow("alone") << grin << beam;
    QTest::newRow("at start") << grin + "abc" << beam + "abc";
    QTest::newRow("at end") << "abc" + grin << "abc" + beam;
    // Here the common prefix by code unit is D83D DE00 D83D, so it ends in the middle of the
    // second emoji.
    QTest::newRow("inserted beside") << grin + grin << grin + beam + grin;
    QTest::newRow("deleted beside") << grin + beam + grin << grin + grin;
    // Joins D834 from the first string with DE00 from the other into U+1D200, a valid pair. It
    // shares its low half with D83D DE00, so now the common suffix would cut the pair.
    QTest::newRow("low half same") << grin << music.left(1) + grin.right(1);
    QTest::newRow("run of emoji") << grin + beam + grin + beam << beam + grin + beam + party + grin;
    QTest::newRow("in html") << "<p>" + grin + "</p>\n<p>" + party + "</p>"
                             << "<p>" + beam + "</p>\n<p>" + party + "</p>";
    // Only the last character changes, and an emoji stands right before it, so any context the
    // patch takes from that side touches a pair.
    QTest::newRow("context edge") << "abcd" + grin + "efghijkl" + grin + "x"
                                  << "abcd" + grin + "efghijkl" + grin + "y";
}

void TestDiffMatchPatch::surrogatePairsStayWhole()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    // Runs once without a limit and once with one second, because a time limit may lead to a
    // different, less minimal diff. Whole pairs and exact round trips are required of both.
    for (double timeout : { 0.0, 1.0 }) {
        DiffMatchPatch dmp;
        dmp.Diff_Timeout = timeout;
        const QList<Diff> diffs = dmp.diff_main(a, b);
        for (const Diff &diff : diffs)
            QVERIFY2(!hasSplitPair(diff.text), qPrintable(show(diffs)));
        QCOMPARE(DiffMatchPatch::diff_text1(diffs), a);
        QCOMPARE(DiffMatchPatch::diff_text2(diffs), b);

        const QList<Patch> redo = dmp.patch_make(a, b);
        QVERIFY(patchesKeepPairs(redo));
        QCOMPARE(dmp.patch_apply(dmp.patch_fromText(DiffMatchPatch::patch_toText(redo)), a).first, b);
        const QList<Patch> undo = dmp.patch_make(b, a);
        QVERIFY(patchesKeepPairs(undo));
        QCOMPARE(dmp.patch_apply(dmp.patch_fromText(DiffMatchPatch::patch_toText(undo)), b).first, a);
    }
}

void TestDiffMatchPatch::randomEmojiEditsRoundTrip()
{
    const QVector<QString> pieces = { QString::fromUcs4(U"\U0001F600"), QString::fromUcs4(U"\U0001F601"),
        QString::fromUcs4(U"\U0001F602"), QString::fromUcs4(U"\U0001F389"), QStringLiteral("a"),
        QStringLiteral(" "), QStringLiteral("\n"), QString::fromUtf8("\xc3\xa4") };
    // The fixed seed yields the same 300 pairs of texts on each run.
    QRandomGenerator random(7);
    // Counts pieces, not code units: an emoji adds two units to the text, the other pieces one.
    const auto make = [&](int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += pieces.at(int(random.bounded(pieces.size())));
        return text;
    };
    DiffMatchPatch dmp;
    dmp.Diff_Timeout = 0;
    for (int round = 0; round < 300; ++round) {
        const QString a = make(int(random.bounded(40)));
        QString b = a;
        // Edits at whole-character places only, so b is valid text as well.
        for (int k = 0; k < 3; ++k) {
            // The extra one allows the position after the last character, so text can be appended
            // too.
            int at = b.isEmpty() ? 0 : int(random.bounded(b.size() + 1));
            // Moves out of the middle of a pair. For "a" followed by an emoji, position 2 is the
            // low half and becomes 1. The end position is excluded first because there is no
            // character to read there.
            if (at > 0 && at < b.size() && b.at(at).isLowSurrogate())
                --at;
            b.insert(at, make(1 + int(random.bounded(3))));
        }
        const QString redo = DiffMatchPatch::patch_toText(dmp.patch_make(a, b));
        const QString undo = DiffMatchPatch::patch_toText(dmp.patch_make(b, a));
        QCOMPARE(dmp.patch_apply(dmp.patch_fromText(redo), a).first, b);
        QCOMPARE(dmp.patch_apply(dmp.patch_fromText(undo), b).first, a);
    }
}

void TestDiffMatchPatch::malformedPatchText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("no header") << "Bad\nPatch\n"
                               << "Invalid patch string: Bad";
    QTest::newRow("broken header") << "@@ -1,3 +1,3 @\n abc\n"
                                   << "Invalid patch string: @@ -1,3 +1,3 @";
    QTest::newRow("letters in header") << "@@ -a +1 @@\n"
                                       << "Invalid patch string: @@ -a +1 @@";
    QTest::newRow("huge number") << "@@ -99999999999999999999 +1 @@\n-a\n"
                                 << "Invalid patch string: @@ -99999999999999999999 +1 @@";
    // The rest of a line is decoded before its mode character is judged, so the message shows a
    // blank where the text has %20.
    QTest::newRow("bad mode") << "@@ -1 +1 @@\n-a\n*b%20c\n"
                              << "Invalid patch mode '*' in: b c";
    // The first patch is complete and correct, yet the bad second header must make the whole text
    // fail.
    QTest::newRow("second header bad") << "@@ -1 +1 @@\n-a\n+b\n@@ junk\n"
                                       << "Invalid patch string: @@ junk";
    QTest::newRow("broken escape") << "@@ -1 +1 @@\n-%zz\n"
                                   << "Invalid patch string: -%zz";
    QTest::newRow("cut escape") << "@@ -1 +1 @@\n+ab%4\n"
                                << "Invalid patch string: +ab%4";
    // C3 opens a two-byte sequence, but 28 is no continuation byte. The message quotes the line
    // still encoded, as it was read.
    QTest::newRow("not utf-8") << "@@ -1 +1 @@\n+%C3%28\n"
                               << "Invalid patch string: +%C3%28";
    // C0 AF would spell the slash, 2F, in two bytes. UTF-8 allows only the shortest form.
    QTest::newRow("overlong utf-8") << "@@ -1 +1 @@\n+%C0%AF\n"
                                    << "Invalid patch string: +%C0%AF";
    // Lines are split at the line feed alone, so the carriage return stays on the header, which
    // then no longer fits the pattern.
    QTest::newRow("windows line end") << "@@ -1 +1 @@\r\n-a\r\n"
                                      << "Invalid patch string: @@ -1 +1 @@\r";
}

void TestDiffMatchPatch::malformedPatchText()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    DiffMatchPatch dmp;
    // Both overloads are tried with the same text: the throwing one here, then the one that
    // returns false and fills a string. They must report the same message.
    try {
        dmp.patch_fromText(text);
        QFAIL("no error");
    } catch (const DiffMatchPatchError &error) {
        QCOMPARE(error.message(), message);
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
    // Starts with one patch in the list, so the last check proves that a failed parse empties it
    // rather than leaving it alone.
    QList<Patch> patches { Patch() };
    QString error;
    QVERIFY(!dmp.patch_fromText(text, patches, &error));
    QCOMPARE(error, message);
    QVERIFY(patches.isEmpty());
}

void TestDiffMatchPatch::hostilePatchesApplySafely_data()
{
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QString>("text");
    QTest::newRow("far beyond the text") << "@@ -1000000,5 +1000000,5 @@\n-abcde\n+x\n"
                                         << "short text";
    // Header positions count from one, so stepping down to a zero-based start would give -1 here.
    QTest::newRow("start zero without count") << "@@ -0 +0 @@\n-a\n+b\n"
                                              << "abc";
    // The header claims 2^30 characters where the diff deletes three; twice that number no longer
    // fits into a 32-bit int.
    QTest::newRow("lengths lie") << "@@ -1,1073741824 +1,1 @@\n-abc\n+x\n"
                                 << "abcdef";
    QTest::newRow("no diffs") << "@@ -3,0 +3,0 @@\n"
                              << "abcdef";
    QTest::newRow("long deletion elsewhere") << "@@ -1,80 +1,0 @@\n-" + QString(80, QLatin1Char('q')) + "\n"
                                             << QString(200, QLatin1Char('z'));
    QTest::newRow("empty text") << "@@ -5,3 +5,4 @@\n abc\n+d\n"
                                << "";
}

void TestDiffMatchPatch::hostilePatchesApplySafely()
{
    QFETCH(QString, patch);
    QFETCH(QString, text);
    DiffMatchPatch dmp;
    // These texts are well formed and must parse. What is wrong in them is how their numbers and
    // contents relate to the target.
    const QList<Patch> patches = dmp.patch_fromText(patch);
    const auto applied = dmp.patch_apply(patches, text);
    // Nothing is lost beyond what the patches delete.
    QVERIFY(applied.first.size() >= text.size() - 80);
}

void TestDiffMatchPatch::mutatedPatchTextsNeverCrash()
{
    QStringList seeds;
    QStringList targets;
    for (const QJsonValue &value : fixtures().value(QLatin1String("cases")).toArray()) {
        const QJsonObject c = value.toObject();
        // Skips cases whose reference patch is null, and long texts, which would slow down the
        // 1500 rounds.
        if (c.value(QLatin1String("patch")).isString()
            && c.value(QLatin1String("a")).toString().size() < 2000) {
            seeds << c.value(QLatin1String("patch")).toString();
            // Both lists grow together, so one index picks a patch text and the text it was made
            // for.
            targets << c.value(QLatin1String("a")).toString();
        }
    }
    QVERIFY(!seeds.isEmpty());
    // Mostly characters with a meaning in patch text, such as modes, header digits, escapes and
    // line ends, so that damage tends to reach the parser's special cases.
    const QString alphabet = QStringLiteral("@-+ ,%0123456789\nAaF\xe9");
    QRandomGenerator random(99);
    DiffMatchPatch dmp;
    dmp.Diff_Timeout = 0;
    int parsed = 0;
    for (int round = 0; round < 1500; ++round) {
        const int which = int(random.bounded(seeds.size()));
        QString text = seeds.at(which);
        const int edits = 1 + int(random.bounded(4));
        // A truncation at position 0 empties the text, and there is no character left to edit
        // after that.
        for (int k = 0; k < edits && !text.isEmpty(); ++k) {
            const int at = int(random.bounded(text.size()));
            switch (random.bounded(3)) {
            case 0:
                text[at] = alphabet.at(int(random.bounded(alphabet.size())));
                break;
            case 1:
                text.insert(at, alphabet.at(int(random.bounded(alphabet.size()))));
                break;
            default:
                text.truncate(at);
                break;
            }
        }
        QList<Patch> patches;
        QString error;
        if (!dmp.patch_fromText(text, patches, &error)) {
            // Both kinds of error, bad string and bad mode, share this beginning. A rejected text
            // must carry one of them.
            QVERIFY(error.startsWith(QLatin1String("Invalid patch ")));
            continue;
        }
        ++parsed;
        // One flag per placed piece: long patches are split first and pure context drops out.
        const auto applied = dmp.patch_apply(patches, targets.at(which));
        QVERIFY(applied.second.size() <= 2 * text.size() + 1);
    }
    // If no damaged text had parsed, patch_apply would not have been tried at all.
    QVERIFY(parsed > 0);
}

void TestDiffMatchPatch::largeTextsWithinTimeout()
{
    DiffMatchPatch dmp; // default settings: 1.0 s
    const QString a = noteText(100 * 1024, 1);
    const QString b = editedNote(a, 2);
    QElapsedTimer timer;
    timer.start();
    const QList<Patch> patches = dmp.patch_make(a, b);
    const qint64 elapsed = timer.elapsed();
    // The bound equals the default limit of one second, so making the patch for this note must not
    // use up the limit.
    QVERIFY2(elapsed < 1000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    QCOMPARE(dmp.patch_apply(dmp.patch_fromText(DiffMatchPatch::patch_toText(patches)), a).first, b);

    // Two unrelated texts of one long line each make the diff run out of time; the coarse result is
    // still a correct patch.
    QString c;
    QString d;
    QRandomGenerator random(3);
    // Letters from a to t without a line break, so comparing by lines first finds nothing to
    // share.
    for (int i = 0; i < 30000; ++i) {
        c += QChar(ushort('a' + random.bounded(20)));
        d += QChar(ushort('a' + random.bounded(20)));
    }
    dmp.Diff_Timeout = 0.2;
    timer.restart();
    const QList<Diff> diffs = dmp.diff_main(c, d);
    // Far above the 0.2 s limit, which leaves room for overrun on a slow machine but still catches
    // a diff that ignores the limit.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
    QCOMPARE(DiffMatchPatch::diff_text1(diffs), c);
    QCOMPARE(DiffMatchPatch::diff_text2(diffs), d);
}

void TestDiffMatchPatch::benchmarkPatchMake_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("10 kB note") << 10 * 1024;
    QTest::newRow("100 kB note") << 100 * 1024;
}

void TestDiffMatchPatch::benchmarkPatchMake()
{
    QFETCH(int, size);
    // The texts are made outside the measured block, which QtTest may run many times.
    const QString a = noteText(size, 11);
    const QString b = editedNote(a, 12);
    DiffMatchPatch dmp;
    QString redo;
    QString undo;
    // One patch pair as a note's undo step records it.
    QBENCHMARK
    {
        redo = DiffMatchPatch::patch_toText(dmp.patch_make(a, b));
        undo = DiffMatchPatch::patch_toText(dmp.patch_make(b, a));
    }
    QVERIFY(!redo.isEmpty() && !undo.isEmpty());
}

// Needs no GUI. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestDiffMatchPatch)
#include "tst_diffmatchpatch.moc"
