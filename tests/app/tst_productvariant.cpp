/*
 * Checks three things in turn: how a program's file name picks a product variant, how command-line
 * arguments split into switches and files, and how a list of files is packed into one line of text
 * and unpacked again. The functions ending in _data fill a table, and Qt Test runs the function of
 * the same name once for each row. The three topics share one path: the variant gives an instance
 * its id, the parser makes the file names absolute, and the message carries them to another
 * instance. No state is kept between the tests, so their order is free.
 */
#include "app/entry/commandline.h"
#include "app/entry/productvariant.h"

#include <QDir>
#include <QtTest>

using namespace Velto::VeltoApp;

class TestProductVariant : public QObject
{
    Q_OBJECT

private slots:
    void variantFromProgramName_data();
    void variantFromProgramName();
    void brandFillsOnlyWhatTheVariantLeavesOpen();
    void switchesAreRecognisedByWholeNameOnly_data();
    void switchesAreRecognisedByWholeNameOnly();
    void filesMessageRoundTrip_data();
    void filesMessageRoundTrip();
    void otherMessagesCarryNoFiles();
};

// An empty application column means that no variant may be found; the test derives the expected
// isValid() from it.
void TestProductVariant::variantFromProgramName_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("documentExtension");

    // The search ignores case and accepts text around the key, so "MyVeltoJuniorCopy" still gives
    // VeltoJunior.
    QTest::newRow("key inside a longer name") << "/opt/MyVeltoJuniorCopy.exe"
                                              << "VeltoJunior"
                                              << "5.8.0002"
                                              << "vtd";
    // Position in the name must not decide: Factbook wins although "factbook" starts only at the
    // eleventh character.
    QTest::newRow("table order wins") << "quillcraftfactbook.exe"
                                      << "Factbook"
                                      << "2.8.0002"
                                      << "fbd";
    // Only "magister" is searched here. The row with "velto.magister" is the counterpart: it is
    // cut to "velto", which holds no key.
    QTest::newRow("base name ends at the first dot") << "magister.backup.exe"
                                                     << "VeltoMaster"
                                                     << "5.8.0002"
                                                     << "vtd";
    // A search through the whole path would meet "factbook" first and start the wrong product.
    QTest::newRow("folder names do not count") << "/home/factbook.d/bin/plainpen"
                                               << "Plainpen"
                                               << "2.8.0002"
                                               << "pnd";
    QTest::newRow("link name of the build") << "build/release/src/main/magister"
                                            << "VeltoMaster"
                                            << "5.8.0002"
                                            << "vtd";
    QTest::newRow("key after the first dot") << "velto.magister"
                                             << ""
                                             << ""
                                             << "";
    QTest::newRow("no key") << "velto"
                            << ""
                            << ""
                            << "";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
}

void TestProductVariant::variantFromProgramName()
{
    QFETCH(QString, program);
    QFETCH(QString, application);
    QFETCH(QString, version);
    QFETCH(QString, documentExtension);

    const ProductVariant variant = findProductVariant(program);
    QCOMPARE(variant.isValid(), !application.isEmpty());
    QCOMPARE(variant.applicationName, application);
    QCOMPARE(variant.version, version);
    QCOMPARE(variant.documentExtension, documentExtension);
    // An id is compared for valid variants only. For "magister" it is "VeltoMaster-5.8.0002", so
    // two versions of one product have different ids.
    if (variant.isValid())
        QCOMPARE(variant.instanceId(), application + QLatin1Char('-') + version);
}

void TestProductVariant::brandFillsOnlyWhatTheVariantLeavesOpen()
{
    const ProductVariant master = findProductVariant(QStringLiteral("magister"));
    const ProductVariant junior = findProductVariant(QStringLiteral("veltojunior"));
    const ProductVariant plainpen = findProductVariant(QStringLiteral("plainpen"));
    const ProductVariant mindloft = findProductVariant(QStringLiteral("mindloft"));

    QCOMPARE(master.brand.organisationName, QStringLiteral("Corvane"));
    QCOMPARE(junior.brand.organisationName, QStringLiteral("Corvane"));
    QCOMPARE(plainpen.brand.organisationName, QStringLiteral("Brellco"));
    QCOMPARE(mindloft.brand.organisationName, QStringLiteral("Tandor"));
    QCOMPARE(plainpen.splashTextColor, QColor(Qt::white));

    // VeltoMaster has pages of its own; VeltoJunior takes the maker's.
    QVERIFY(master.brand.purchasePage != junior.brand.purchasePage);
    QVERIFY(master.brand.supportPage != junior.brand.supportPage);
    // Without a product page of its own, a variant ends up with the web site as its product page.
    QCOMPARE(junior.brand.productPage, junior.brand.webSite);
    QCOMPARE(mindloft.brand.productPage, mindloft.brand.webSite);
    // Together the two checks demand a page below the web site: it starts with the site's address
    // but is longer.
    QVERIFY(plainpen.brand.productPage.startsWith(plainpen.brand.webSite));
    QVERIFY(plainpen.brand.productPage != plainpen.brand.webSite);
}

void TestProductVariant::switchesAreRecognisedByWholeNameOnly_data()
{
    // The first argument is the program's own name and must not turn up among the files. Relative
    // names are resolved against "/work", the folder the test passes to parse().
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("singleInstance");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("no arguments") << QStringList { "magister" } << true << QStringList();
    QTest::newRow("switch in capitals")
        << QStringList { "magister", "/NoSingleApp" } << false << QStringList();
    QTest::newRow("switch in lower case")
        << QStringList { "magister", "/nosingleapp", "a.vtd" } << false << QStringList { "/work/a.vtd" };
    // The slash is part of the switch. Without it the word is an ordinary relative file name.
    QTest::newRow("without slash it is a file")
        << QStringList { "magister", "nosingleapp" } << true << QStringList { "/work/nosingleapp" };
    // A leading slash alone does not make a switch, since absolute paths begin the same way. Only
    // the whole text decides, which is also why "/nosingleapp2" stays a file.
    QTest::newRow("absolute paths are files") << QStringList { "magister", "/data/b.vtd", "c d.vtd" } << true
                                              << QStringList { "/data/b.vtd", "/work/c d.vtd" };
    QTest::newRow("switch as a prefix is a file")
        << QStringList { "magister", "/nosingleapp2" } << true << QStringList { "/nosingleapp2" };
    // "/work" joined with "../x.vtd" must come out cleaned, as "/x.vtd". The empty argument would
    // otherwise resolve to "/work" itself, a folder instead of a document.
    QTest::newRow("empty argument ignored")
        << QStringList { "magister", "", "../x.vtd" } << true << QStringList { "/x.vtd" };
}

void TestProductVariant::switchesAreRecognisedByWholeNameOnly()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, singleInstance);
    QFETCH(QStringList, files);

    const CommandLine line = CommandLine::parse(arguments, QStringLiteral("/work"));
    QCOMPARE(line.singleInstance, singleInstance);
    QCOMPARE(line.files, files);
}

void TestProductVariant::filesMessageRoundTrip_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("message");

    // An empty list has a message of its own, "show", which carries no files, so decoding it
    // reports false.
    QTest::newRow("none") << QStringList() << "show";
    QTest::newRow("two") << QStringList { "/a.vtd", "/b.vtd" } << "open /a.vtd?/b.vtd";
    // "?" separates the names, so one inside a name is written as %3F; otherwise the receiver
    // would see three names instead of two.
    QTest::newRow("question mark in a name")
        << QStringList { "/what?.vtd", "/b.vtd" } << "open /what%3F.vtd?/b.vtd";
    // The percent sign is escaped as well: "%25" in the name becomes "%2525". Left alone, it would
    // be decoded to "100% sure", another file. Spaces and non-ASCII letters stay as they are.
    QTest::newRow("percent in a name") << QStringList { "/100%25 sure.vtd" } << "open /100%2525 sure.vtd";
    QTest::newRow("non-ASCII") << QStringList { QString::fromUtf8("/Übung/Karte ä.vtd") }
                               << QString::fromUtf8("open /Übung/Karte ä.vtd");
}

void TestProductVariant::filesMessageRoundTrip()
{
    QFETCH(QStringList, files);
    QFETCH(QString, message);

    QCOMPARE(filesMessage(files), message);
    // The old entry shows that decoding replaces the list instead of appending to it, also when
    // the message holds no files.
    QStringList decoded { "stale" };
    QCOMPARE(parseFilesMessage(message, &decoded), !files.isEmpty());
    QCOMPARE(decoded, files);
}

void TestProductVariant::otherMessagesCarryNoFiles()
{
    // "opened" starts with the letters of "open" but lacks the space that ends the command word,
    // so it must be refused and the list emptied.
    QStringList files { "stale" };
    QVERIFY(!parseFilesMessage(QStringLiteral("opened"), &files));
    QVERIFY(files.isEmpty());
    // Empty parts of a hostile message are dropped, not opened as the working folder.
    QVERIFY(parseFilesMessage(QStringLiteral("open ?"
                                             "?/x.vtd?"),
        &files));
    QCOMPARE(files, QStringList { "/x.vtd" });
}

// Runs on QCoreApplication, without a display. Tests added here must not create widgets.
QTEST_GUILESS_MAIN(TestProductVariant)
#include "tst_productvariant.moc"
