/*
 * Checks the feature sets of the program variants: the shared feature table, what the sets enable,
 * the look and GUI styles that go with them, the overrides laid over them, and the feature matrix
 * written as HTML, CSV or C++. The manager is one object for the whole process and ignores a
 * second create(), so cleanup() deletes it to let the next test choose its own set. Tests that
 * save the matrix put a fake in place of the save dialog through SaveFileHook and inspect a
 * temporary folder made anew for each run.
 */
#include "foundation/kernel/exception.h"
#include "foundation/features/featuremanager.h"
#include "foundation/features/features.h"
#include "foundation/kernel/savefilehook.h"

#include <QtTest>

#include <memory>

using namespace Velto::FeatureMan;
using Velto::UIUtil::SaveFileHook;

namespace {

const char noManager[] = "Fatal error: No FeatureManager found";

// Tests of several feature sets share the process: deleting the manager lets the next create() start
// afresh. The accessor's warning when there is none is of no interest here.
void resetManager()
{
    // The handler swallows every message while it is installed, so it has to be put back at once
    // for QTest to see later warnings.
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Without a manager, instance() warns and returns null. Deleting null does nothing, so this
    // also works after tests that never created one.
    delete FeatureManager::instance();
    qInstallMessageHandler(previous);
}

// The result is ascending, since the bits are walked from 0 up. Callers compare whole lists and
// rely on that order.
QList<int> enabledNumbers(const Features &features)
{
    QList<int> numbers;
    for (int n = 0; n < Features::bitCount; ++n) {
        if (features.isSet(n))
            numbers.append(n);
    }
    return numbers;
}

// Also asks for two numbers beyond either end of the range: -2, -1, bitCount and bitCount + 1. If
// one of them counted as enabled, it would turn up here and the comparison with enabledNumbers()
// in featureSets would fail.
QList<int> managerNumbers()
{
    QList<int> numbers;
    for (int n = -2; n < Features::bitCount + 2; ++n) {
        if (FeatureManager::isFeatureEnabled(n))
            numbers.append(n);
    }
    return numbers;
}

// The answer a save dialog gives, and what it was asked.
struct FakeDialog
{
    // Left empty, it stands for a cancelled dialog; the filter is then not reported either.
    QString answer;
    QString filter;
    QString askedCaption;
    QString askedFilters;
    int calls = 0;
};

// The lambda keeps only the pointer, so the fake has to outlive any save made through it. Tests
// hold it on their stack, and cleanup() takes the hook away before the next test starts.
void installFake(FakeDialog *fake)
{
    SaveFileHook::install([fake](bool, QWidget *, const QString &caption, const QString &,
                              const QString &filter, QString *selectedFilter, int) {
        ++fake->calls;
        fake->askedCaption = caption;
        fake->askedFilters = filter;
        // Written only for an accepted dialog, and only if the caller passed a place for it.
        if (!fake->answer.isEmpty() && selectedFilter)
            *selectedFilter = fake->filter;
        return fake->answer;
    });
}

} // namespace

// QtTest runs init() and cleanup() around each test function, and once per row where a function
// has a _data partner. A manager created for one row therefore does not reach the next.
class TestFeatureManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void featureTableShape();
    void featureLabels_data();
    void featureLabels();
    void featureSets_data();
    void featureSets();
    void derivedSetsFollowTheirBase();
    void createOnlyOnce();
    void withoutManager();
    void defaultLook_data();
    void defaultLook();
    void guiStyles_data();
    void guiStyles();
    void overrides_data();
    void overrides();
    void overridesFromSettingsStore();
    void matrixAsCsvReadsBackInPython();
    void matrixAsHtml();
    void matrixFileNameAndFormat_data();
    void matrixFileNameAndFormat();
    void matrixCancelled();
    void matrixUnwritableFileThrows();

private:
    // Replaced by init() for each run. Dropping the old QTemporaryDir also deletes the files the
    // previous run left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFeatureManager::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFeatureManager::cleanup()
{
    resetManager();
    // An empty function removes the fake, whose FakeDialog has already ended with the test
    // function.
    SaveFileHook::install({});
}

void TestFeatureManager::featureTableShape()
{
    const Features::Row *table = Features::table();
    QCOMPARE(Features::tableSize(), 203);

    QMap<int, QStringList> keysByNumber;
    QMap<QString, QList<int>> numbersByKey;
    for (int i = 0; i < Features::tableSize(); ++i) {
        const Features::Row &row = table[i];
        QVERIFY2(row.number >= 0 && row.number < Features::bitCount, row.key);
        // Letters and digits only: override lists are split at commas and semicolons, so a key
        // containing one of those could not be named in them.
        QVERIFY2(QRegularExpression("^[A-Za-z][A-Za-z0-9]*$").match(row.key).hasMatch(), row.key);
        QVERIFY2(!QString::fromLatin1(row.label).isEmpty(), row.key);
        keysByNumber[row.number].append(row.key);
        numbersByKey[row.key].append(row.number);
    }
    // Every number 0 to 201 exactly once, except 152, which has two rows of the same key.
    QCOMPARE(keysByNumber.size(), 202);
    QCOMPARE(keysByNumber.firstKey(), 0);
    QCOMPARE(keysByNumber.lastKey(), 201);
    for (auto it = keysByNumber.begin(); it != keysByNumber.end(); ++it) {
        if (it.key() == 152)
            QCOMPARE(it.value(), QStringList({ "AddBibliography", "AddBibliography" }));
        else
            QVERIFY2(it.value().size() == 1, qPrintable(QString::number(it.key())));
    }
    QCOMPARE(numbersByKey.value("Buttons2015"), QList<int>({ 189, 190 }));
    // The 203 rows give 201 keys: one is lost to the repeated row of 152, the other to 189 and 190
    // sharing Buttons2015.
    QCOMPARE(numbersByKey.size(), 201);

    // The group rows head the table and no variant enables them.
    const QList<int> groups = { 0, 57, 76, 99, 143, 160, 167, 197 };
    for (int i = 0; i < groups.size(); ++i)
        QCOMPARE(table[i].number, groups.at(i));
    for (int set : { 1, 2, 3, 5, 7, 9, 15, 16, 17, 0 }) {
        const Features features = FeatureManager::featureSetFeatures(set);
        for (int group : groups)
            QVERIFY(!features.isSet(group));
        // 198 is no group row, yet none of these sets enables it.
        QVERIFY(!features.isSet(198));
    }
}

void TestFeatureManager::featureLabels_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("label");
    // Two rows carry this number, and the lookup has to give the label of the first.
    QTest::newRow("first of two rows") << 152 << "Bibliography";
    QTest::newRow("group row") << 0 << "File Features";
    QTest::newRow("2015 buttons") << 189 << "Use 2015 button set";
    QTest::newRow("2018 buttons share the key") << 190 << "Use 2018 button set";
    QTest::newRow("trailing blank kept") << 67 << "Call clipart library symbol library ";
    QTest::newRow("last row") << 113 << "Canvas Background Image";
    // A number without a row gets a made-up label instead of an empty one. matrixAsHtml looks for
    // that text to find numbers the table does not cover.
    QTest::newRow("no row") << 202 << "unknown feature 202";
    QTest::newRow("negative") << -1 << "unknown feature -1";
}

void TestFeatureManager::featureLabels()
{
    QFETCH(int, number);
    QFETCH(QString, label);
    QCOMPARE(Features::featureLabel(number), label);
}

void TestFeatureManager::featureSets_data()
{
    // The count is the full number of enabled features, while on and off are only samples. The
    // idea kinds are compared as a list, so their order counts too.
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("on");
    QTest::addColumn<QList<int>>("off");
    QTest::addColumn<QList<int>>("ideaKinds");

    // 128 and 256 come before 32 and 64 here. Sorting the list by value would break the comparison
    // in featureSets.
    const QList<int> all = { 1, 2, 4, 8, 16, 128, 256, 32, 64 };
    QTest::newRow("VeltoJunior") << 1 << 35 << QList<int> { 1, 3, 188, 169 } << QList<int> { 2, 104 }
                                 << QList<int> { 1 };
    QTest::newRow("VeltoTutor") << 2 << 85 << QList<int> { 104, 37, 177, 188 } << QList<int> { 4, 189 }
                                << QList<int> { 1, 2, 4, 8, 16 };
    QTest::newRow("VeltoScholar") << 3 << 74 << QList<int> { 1, 105, 188 } << QList<int> { 104, 37, 177, 88 }
                                  << QList<int> { 1, 2 };
    QTest::newRow("VeltoMaster") << 5 << 132 << QList<int> { 89, 1, 29, 31, 194 }
                                 << QList<int> { 104, 30, 200 } << all;
    QTest::newRow("Factbook") << 7 << 114 << QList<int> { 52, 200, 174, 89 } << QList<int> { 8, 194, 88 }
                              << QList<int> { 8, 16, 128, 256, 4, 1, 2 };
    QTest::newRow("TestCoach") << 9 << 85 << QList<int> { 104, 105, 94, 101, 144 } << QList<int> { 189, 198 }
                               << QList<int> { 1, 2, 4, 8, 16 };
    // The program's colour names follow X11, where grey is 190, 190, 190.
    QTest::newRow("Plainpen") << 15 << 111 << QList<int> { 171, 128, 200 } << QList<int> { 52, 53, 174, 175 }
                              << all;
    QTest::newRow("Mindloft") << 16 << 132 << QList<int> { 89, 175 } << QList<int> { 104 } << all;
    QTest::newRow("Quillcraft") << 17 << 128 << QList<int> { 37, 74, 95, 200, 64 }
                                << QList<int> { 8, 88, 157 } << QList<int> { 8, 16, 128, 256, 4, 1, 2 };
    // A count of 4 together with four numbers in the on column pins this set exactly: 88, 90, 91
    // and 161. The negative set below gets the same features, and neither has any idea kinds.
    QTest::newRow("no list of its own")
        << 4 << 4 << QList<int> { 88, 90, 91, 161 } << QList<int> { 1 } << QList<int> {};
    QTest::newRow("negative set") << -3 << 4 << QList<int> { 88, 90, 91, 161 } << QList<int> {}
                                  << QList<int> {};
}

void TestFeatureManager::featureSets()
{
    QFETCH(int, set);
    QFETCH(int, count);
    QFETCH(QList<int>, on);
    QFETCH(QList<int>, off);
    QFETCH(QList<int>, ideaKinds);

    FeatureManager::create(set);
    const QList<int> enabled = managerNumbers();
    // Compares the answers of the live manager with the set computed without one. Both routes must
    // agree, and numbers outside the range must read as disabled.
    QCOMPARE(enabled, enabledNumbers(FeatureManager::featureSetFeatures(set)));
    QCOMPARE(enabled.size(), count);
    for (int n : on)
        QVERIFY2(FeatureManager::isFeatureEnabled(n), qPrintable(QString::number(n)));
    for (int n : off)
        QVERIFY2(!FeatureManager::isFeatureEnabled(n), qPrintable(QString::number(n)));

    QCOMPARE(FeatureManager::variantIdeaTypes(), ideaKinds);
    // 0 and 3 are in none of the lists. As 3 is 1 | 2, the lookup has to match the exact value: in
    // VeltoScholar, which has kinds 1 and 2, a test for shared bits would accept 3.
    for (int kind : { 1, 2, 4, 8, 16, 32, 64, 128, 256, 0, 3 })
        QCOMPARE(FeatureManager::isVariantFeature(kind), ideaKinds.contains(kind));
}

void TestFeatureManager::derivedSetsFollowTheirBase()
{
    // Each variant defined from another differs from it in exactly the listed features.
    const auto difference = [](int set, int base) {
        const Features a = FeatureManager::featureSetFeatures(set);
        const Features b = FeatureManager::featureSetFeatures(base);
        // Removed features come first as positive numbers, added ones follow as negatives, each
        // part ascending. Feature 0 would lose its sign, but featureTableShape has it off in the
        // sets compared here.
        QList<int> removed, added;
        for (int n = 0; n < Features::bitCount; ++n) {
            if (b.isSet(n) && !a.isSet(n))
                removed.append(n);
            if (a.isSet(n) && !b.isSet(n))
                added.append(-n);
        }
        return removed + added;
    };
    // The list lengths agree with the counts in featureSets_data: 85 - 11 = 74 for set 3, and 114
    // - 4 + 1 = 111 for set 15.
    QCOMPARE(difference(3, 2), QList<int>({ 37, 42, 47, 48, 62, 81, 85, 88, 104, 127, 177 }));
    QCOMPARE(difference(15, 7), QList<int>({ 52, 53, 174, 175, -171 }));
    QCOMPARE(difference(16, 5), QList<int>());
    QCOMPARE(difference(9, 2), QList<int>());
    QCOMPARE(difference(7, 5),
        QList<int>({ 8, 10, 13, 21, 26, 31, 42, 63, 64, 65, 66, 68, 87, 88, 107, 108, 138, 146, 151, 157, 177,
            178, 194, -52, -53, -128, -174, -200 }));
}

void TestFeatureManager::createOnlyOnce()
{
    FeatureManager::create(1);
    FeatureManager *first = FeatureManager::instance();
    QVERIFY(first);
    // Must have no effect: the object stays the same and still reports the single idea kind of set
    // 1, where set 5 would list nine.
    FeatureManager::create(5);
    QCOMPARE(FeatureManager::instance(), first);
    QVERIFY(!FeatureManager::isFeatureEnabled(2));
    QCOMPARE(FeatureManager::variantIdeaTypes(), QList<int>({ 1 }));
}

void TestFeatureManager::withoutManager()
{
    // One warning for each of the ten accessor calls below. QTest fails the test if an announced
    // message does not arrive, so this number has to change along with the calls.
    for (int i = 0; i < 10; ++i)
        QTest::ignoreMessage(QtWarningMsg, noManager);
    QVERIFY(!FeatureManager::instance());
    // 90 is on even in a set without a list of its own, so false here comes from the missing
    // manager and not from the choice of number.
    QVERIFY(!FeatureManager::isFeatureEnabled(90));
    QVERIFY(!FeatureManager::isVariantFeature(1));
    QVERIFY(FeatureManager::variantIdeaTypes().isEmpty());
    QVERIFY(FeatureManager::defaultIdeaShape().isEmpty());
    QVERIFY(!FeatureManager::defaultIdeaFillColor().isValid());
    QVERIFY(!FeatureManager::defaultCanvasColor().isValid());
    QCOMPARE(FeatureManager::defaultIdeaFont(), QFont());
    QVERIFY(FeatureManager::defaultFillColorPalette().isEmpty());
    QVERIFY(!FeatureManager::isGUIStyleEnabled("fusion"));
}

void TestFeatureManager::defaultLook_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QList<QColor>>("palette");

    // The order matters, as defaultLook compares whole lists. Sets 5, 17 and the unlisted 42 share
    // this palette along with the bubble shape and the magenta fill.
    const QList<QColor> standard = { QColor("magenta"), QColor("blue"), QColor("lightgreen"), QColor("red"),
        QColor("yellow"), QColor("lightblue"), QColor("orange"), QColor("turquoise"), QColor("plum"),
        QColor("pink"), QColor("khaki") };
    QTest::newRow("VeltoMaster") << 5 << "bubble" << QColor(255, 0, 255) << standard;
    QTest::newRow("Quillcraft") << 17 << "bubble" << QColor(255, 0, 255) << standard;
    QTest::newRow("no list of its own") << 42 << "bubble" << QColor(255, 0, 255) << standard;
    // The program's colour names follow X11, where grey is 190, 190, 190.
    QTest::newRow("Plainpen") << 15 << "roundedsquaregradient" << QColor(173, 216, 230)
                              << QList<QColor> { QColor("magenta"), QColor("lightblue"), QColor("lightgreen"),
                                     QColor("red"), QColor("yellow"), QColor(190, 190, 190),
                                     QColor("orange") };
    // The fill 0x04, 0x96, 0xff is the same colour as #0496FF, the first entry of the palette.
    QTest::newRow("Mindloft") << 16 << "roundedsquare" << QColor(0x04, 0x96, 0xff)
                              << QList<QColor> { QColor("#0496FF"), QColor("#FFBC42"), QColor("#c87137"),
                                     QColor("#ff7f2a"), QColor("#ff9955"), QColor("#ffb380"),
                                     QColor("#ffccaa") };
}

void TestFeatureManager::defaultLook()
{
    QFETCH(int, set);
    QFETCH(QString, shape);
    QFETCH(QColor, fill);
    QFETCH(QList<QColor>, palette);

    FeatureManager::create(set);
    QCOMPARE(FeatureManager::defaultIdeaShape(), shape);
    QCOMPARE(FeatureManager::defaultIdeaFillColor(), fill);
    QCOMPARE(FeatureManager::defaultFillColorPalette(), palette);
    // Canvas colour and font are expected to be the same in all the rows, so they have no column
    // of their own.
    QCOMPARE(FeatureManager::defaultCanvasColor(), QColor(Qt::white));
    QCOMPARE(FeatureManager::defaultIdeaFont().family(), QString("Arial"));
    QCOMPARE(FeatureManager::defaultIdeaFont().pointSize(), 12);
}

void TestFeatureManager::guiStyles_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("enabled");
    // The names come in mixed case, such as Fusion, PinkSky and WINDOWSXP, so a lookup that took
    // lower-case names only would fail these rows.
    QTest::newRow("fusion in VeltoMaster") << 5 << "Fusion" << true;
    QTest::newRow("no fusion in Plainpen") << 15 << "fusion" << false;
    QTest::newRow("pink sky in Plainpen") << 15 << "PinkSky" << true;
    QTest::newRow("vista in Factbook") << 7 << "WindowsVista" << true;
    QTest::newRow("xp in Quillcraft") << 17 << "WINDOWSXP" << true;
    QTest::newRow("windows in Quillcraft") << 17 << "windows" << true;
    QTest::newRow("windows not in VeltoMaster") << 5 << "windows" << false;
    QTest::newRow("calm blue is in no set") << 5 << "CalmBlue" << false;
    QTest::newRow("kids style is no style name") << 1 << "kidsstyle" << false;
    QTest::newRow("empty name") << 5 << "" << false;
}

void TestFeatureManager::guiStyles()
{
    QFETCH(int, set);
    QFETCH(QString, style);
    QFETCH(bool, enabled);
    FeatureManager::create(set);
    QCOMPARE(FeatureManager::isGUIStyleEnabled(style), enabled);
}

void TestFeatureManager::overrides_data()
{
    // A row starts from features 89 (Undo) and 90 (Zoom), which overrides() switches on first.
    // Numbers in neither on nor off must keep that starting state.
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("disabled");
    QTest::addColumn<QList<int>>("on");
    QTest::addColumn<QList<int>>("off");

    QTest::newRow("key of two rows") << "Buttons2015"
                                     << "" << QList<int> { 189, 190, 89, 90 } << QList<int> {};
    QTest::newRow("disabled with comma") << ""
                                         << "Undo,Zoom" << QList<int> {} << QList<int> { 89, 90 };
    QTest::newRow("disabled with semicolon") << ""
                                             << "Undo;Zoom" << QList<int> {} << QList<int> { 89, 90 };
    QTest::newRow("enabled with comma and semicolon") << "TestCoach,Layers;GLView"
                                                      << "" << QList<int> { 104, 131, 201 } << QList<int> {};
    // Disabling wins: TestCoach is in both lists and 104 ends up off, while enabling Undo again
    // leaves 89 on.
    QTest::newRow("named in both ends disabled") << "TestCoach;Undo"
                                                 << "TestCoach" << QList<int> { 89 } << QList<int> { 104 };
    QTest::newRow("blanks and empty parts") << " TestCoach ;; ,Layers "
                                            << " , Zoom ;" << QList<int> { 104, 131 } << QList<int> { 90 };
    // Keys are case-sensitive. Here undo and zoom match nothing, so 89 and 90 stay as they were,
    // and testcoach does not switch on 104.
    QTest::newRow("unknown and wrong-case keys ignored")
        << "NoSuchFeature;testcoach;undo"
        << "zoom;Nonsense" << QList<int> { 89, 90 } << QList<int> { 104 };
}

void TestFeatureManager::overrides()
{
    QFETCH(QString, enabled);
    QFETCH(QString, disabled);
    QFETCH(QList<int>, on);
    QFETCH(QList<int>, off);

    Features features;
    features.setFeature(89, true);
    features.setFeature(90, true);
    features.applyOverrides(enabled, disabled);
    // Builds the complete expected list as start plus on minus off. For the row with blanks, 89
    // and 90 gain 104 and 131 and lose 90, which leaves 89, 104, 131.
    QList<int> expected = { 89, 90 };
    for (int n : on)
        if (!expected.contains(n))
            expected.append(n);
    for (int n : off)
        expected.removeAll(n);
    // enabledNumbers() returns ascending numbers and the lists are compared element by element, so
    // the order has to match whatever order a row uses.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(enabledNumbers(features), expected);
}

void TestFeatureManager::overridesFromSettingsStore()
{
    const QString ini = m_dir->filePath("user.ini");
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Unquoted commas: QSettings reads these values as lists.
    file.write("EnabledFeatures=TestCoach,Buttons2015\nDisabledFeatures=Undo, Zoom\n");
    // Closed before QSettings reads the file, as the written lines could otherwise still sit in
    // the buffer.
    file.close();

    QSettings store(ini, QSettings::IniFormat);
    Features features = FeatureManager::featureSetFeatures(5);
    FeatureManager::applySettingsOverrides(features, &store);
    // Set 5 by itself has 104 off and 89 on, so these checks see the overrides at work. 190 is
    // reached through Buttons2015, the key it shares with 189.
    QVERIFY(features.isSet(104));
    QVERIFY(features.isSet(190));
    QVERIFY(!features.isSet(89));
    QVERIFY(!features.isSet(90));

    Features untouched = FeatureManager::featureSetFeatures(5);
    // A null store and empty.ini, a file that is not written here, both count as having no
    // overrides, so the set must come through unchanged.
    FeatureManager::applySettingsOverrides(untouched, nullptr);
    QSettings empty(m_dir->filePath("empty.ini"), QSettings::IniFormat);
    FeatureManager::applySettingsOverrides(untouched, &empty);
    QVERIFY(untouched == FeatureManager::featureSetFeatures(5));
}

void TestFeatureManager::matrixAsCsvReadsBackInPython()
{
    FakeDialog fake;
    // The answer has no suffix; .csv is added from the chosen filter, giving the matrix.csv opened
    // below.
    fake.answer = m_dir->filePath("matrix");
    fake.filter = "CSV File (*.csv)";
    installFake(&fake);
    FeatureManager::saveFeatureMatrix(nullptr);
    QCOMPARE(fake.calls, 1);
    QCOMPARE(fake.askedCaption, QString("Choose the filename for the Feature Matrix"));
    QCOMPARE(fake.askedFilters, QString("HTML File (*.html *.htm);;CSV File (*.csv);;CPP File (*.cpp)"));

    const QString path = m_dir->filePath("matrix.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(
        bytes.startsWith("Feature List\n\nEdition,VeltoJunior,VeltoScholar,VeltoTutor,VeltoMaster,Factbook,"
                         "Quillcraft\nFile Features,,,,,,\nNew File,X,X,X,X,X,X\n"));
    // This label has commas in the HTML matrix. The CSV shows semicolons instead, because the cell
    // is not quoted and two extra commas would make 9 cells of the row's 7.
    QVERIFY(bytes.contains("\nIdea Style Toolbar (shape;color;fill),X,X,X,X,X,X\n"));
    // Feature 104 is on in VeltoTutor alone, the third edition column.
    QVERIFY(bytes.contains("\nTest Coach Features,,,X,,,\n"));

    const QString python = QStandardPaths::findExecutable("python3");
    QVERIFY2(!python.isEmpty(), "python3 is needed to read the CSV back");
    QProcess process;
    // Python's csv module acts as an independent reader. Title, blank line and header come before
    // the features, so rows[3 + 117] is feature 117. The sorted set holds the distinct row
    // lengths, and [7] means that no label has split a row.
    process.start(python,
        { "-c",
            "import csv, sys\n"
            "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))\n"
            "print(len(rows), rows[0], rows[1], sorted(set(len(r) for r in rows[2:])))\n"
            "print(rows[3 + 117][0])\n",
            path });
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    // Title, blank line, header and one row per feature number 0 to 201; every table row has 7 cells.
    QCOMPARE(lines.value(0), QString("205 ['Feature List'] [] [7]"));
    QCOMPARE(lines.value(1), QString("Idea Fill Color Dropdown"));
}

void TestFeatureManager::matrixAsHtml()
{
    // Fetched directly as text, so this test needs no dialog, file or manager.
    const QString html = FeatureManager::featureMatrixText("html");
    QVERIFY(html.startsWith("<h1>Feature List</h1>\n\n<table ncols=7 align=center >\n<tr>\n"
                            "<td align=right>Edition</td>\n<td align=center>VeltoJunior</td>\n"
                            "<td align=center>VeltoScholar</td>\n<td align=center>VeltoTutor</td>\n"
                            "<td align=center>VeltoMaster</td>\n<td align=center>Factbook</td>\n"
                            "<td align=center>Quillcraft</td>\n</tr>\n"));
    QVERIFY(html.endsWith("</tr>\n</table>"));
    // The header and features 0 to 201 make 203 rows with six edition cells each. Label cells are
    // right-aligned, so the second check does not count them.
    QCOMPARE(html.count("<tr>\n"), 203);
    QCOMPARE(html.count("<td align=center>"), 203 * 6);
    // Feature 104: only VeltoTutor.
    QVERIFY(html.contains("<tr>\n<td align=right>\nTest Coach Features\n</td>\n"
                          "<td align=center>&nbsp;</td>\n<td align=center>&nbsp;</td>\n"
                          "<td align=center>X</td>\n<td align=center>&nbsp;</td>\n"
                          "<td align=center>&nbsp;</td>\n<td align=center>&nbsp;</td>\n</tr>\n"));
    QVERIFY(html.contains("\nIdea Style Toolbar (shape,color,fill)\n"));
    // featureLabel() gives this text to a number without a row, so the check fails if the matrix
    // runs past 201.
    QVERIFY(!html.contains("unknown feature"));
}

void TestFeatureManager::matrixFileNameAndFormat_data()
{
    // A known suffix in the answer is kept and decides the format, even against the filter: m.csv
    // under the HTML filter is written as CSV. Otherwise the filter's suffix is appended, so m.txt
    // becomes m.txt.csv. With no filter reported, HTML is used.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("startsWith");

    QTest::newRow("html filter appends .html") << "m"
                                               << "HTML File (*.html *.htm)"
                                               << "m.html"
                                               << "<h1>";
    QTest::newRow("cpp filter appends .cpp") << "m"
                                             << "CPP File (*.cpp)"
                                             << "m.cpp"
                                             << "// VeltoJunior";
    QTest::newRow("other suffix kept, filter's appended") << "m.txt"
                                                          << "CSV File (*.csv)"
                                                          << "m.txt.csv"
                                                          << "Feature List\n";
    QTest::newRow("known suffix in capitals decides") << "m.HTM"
                                                      << "CSV File (*.csv)"
                                                      << "m.HTM"
                                                      << "<h1>";
    QTest::newRow("csv name under the html filter") << "m.csv"
                                                    << "HTML File (*.html *.htm)"
                                                    << "m.csv"
                                                    << "Feature List\n";
    QTest::newRow("no filter reported") << "m"
                                        << ""
                                        << "m.html"
                                        << "<h1>";
}

void TestFeatureManager::matrixFileNameAndFormat()
{
    QFETCH(QString, answer);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QString, startsWith);

    FakeDialog fake;
    fake.answer = m_dir->filePath(answer);
    fake.filter = filter;
    installFake(&fake);
    FeatureManager::saveFeatureMatrix(nullptr);

    // The folder is new for each row, so it must hold just this one file. A second file under the
    // name without the appended suffix would fail the check too.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({ written }));
    QFile file(m_dir->filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The first characters are enough to tell the three formats apart; on failure the first 40
    // bytes are printed.
    QVERIFY2(bytes.startsWith(startsWith.toUtf8()), bytes.left(40));
}

void TestFeatureManager::matrixCancelled()
{
    // An untouched FakeDialog has an empty answer, which means cancelled. The dialog must still
    // have been asked once.
    FakeDialog fake;
    installFake(&fake);
    FeatureManager::saveFeatureMatrix(nullptr);
    QCOMPARE(fake.calls, 1);
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());

    // Without any dialog installed nothing is written either.
    SaveFileHook::install({});
    // Has to come before the call. The warning must then arrive and match, or the test fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No file dialog installed"));
    FeatureManager::saveFeatureMatrix(nullptr);
}

void TestFeatureManager::matrixUnwritableFileThrows()
{
    FakeDialog fake;
    // The parent folder does not exist, so the file cannot be opened for writing.
    fake.answer = m_dir->filePath("no-such-folder/matrix.csv");
    fake.filter = "CSV File (*.csv)";
    installFake(&fake);
    try {
        FeatureManager::saveFeatureMatrix(nullptr);
        // Reached only if the save returned normally.
        QFAIL("no exception");
    } catch (const Velto::Util::Exception &e) {
        // The message shows the path in the platform's own form, with backslashes on Windows, so
        // the expected path is converted the same way.
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(fake.answer)), qPrintable(e.message()));
        QVERIFY(e.message().contains("feature matrix"));
    }
}

// Supplies the application object that QFont needs. The moc file is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFeatureManager)
#include "tst_featuremanager.moc"
