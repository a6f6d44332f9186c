#include "foundation/features/featuremanager.h"
#include "language/dictionary/dictionarymodel.h"
#include "tools/phrasebankfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Velto::SpellMan::DictionaryModel;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString linksPage(const QStringList &words)
{
    QString page = "<html><body>";
    for (const QString &word : words)
        page += QString("<a href=\"%1\">%1</a><br>").arg(word);
    return page + "</body></html>";
}

} // namespace

class TestDictionaryModel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    DictionaryModel m_model;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
        write(m_dir.filePath("biology.txt"),
            "Cell\tThe smallest unit of life, held by a membrane & a nucleus <b>here</b>.\n"
            "Membrane\tA thin layer around a cell or an organ.\n"
            "\t\tNucleus\t\tThe part of a cell holding DNA.\n"
            "mitosis\n"
            "Meiosis\tA cell division giving four cells.\n"
            "a\tShould link nowhere.\n");
        write(m_dir.filePath("extra.csv"),
            "Enzyme,\"A protein that speeds up a reaction, like catalase.\"\nCatalase\n");
        write(m_dir.filePath("CAPS.TXT"), "Ignored\tnot read\n");
        write(m_dir.filePath("words.dic"), "Ignored\n");
        m_model.loadFile(m_dir.filePath("biology.txt"));
        m_model.loadFile(m_dir.filePath("extra.csv"));
        m_model.loadFile(m_dir.filePath("CAPS.TXT"));
        m_model.loadFile(m_dir.filePath("words.dic"));
        m_model.loadFile(m_dir.filePath("missing.txt"));
        m_model.loadFile(m_dir.path());
    }

    void filesAddTheirRowsBySuffix()
    {
        QCOMPARE(m_model.words(),
            QStringList({ "Cell", "Membrane", "Nucleus", "mitosis", "Meiosis", "a", "Enzyme", "Catalase" }));
        QCOMPARE(m_model.wordCount(), 8);
    }

    void addWordKeepsOneKeyPerWord()
    {
        DictionaryModel model;
        model.addWord("Photo Synthesis", "first");
        model.addWord("PHOTO  SYNTHESIS", "second");
        model.addWord("Photo Synthesis", "third");
        model.addWord("photo synthesis", "ignored: already the key");
        model.addWord("", "none");
        QCOMPARE(model.words(), QStringList({ "Photo Synthesis", "PHOTO  SYNTHESIS" }));
        QCOMPARE(model.wordCount(), 1);
        QCOMPARE(model.lookUp("photo synthesis"), QString("<html><body>second</body></html>"));
        model.clear();
        QCOMPARE(model.wordCount(), 0);
        QVERIFY(!model.contains(""));
        QCOMPARE(model.lookUp("x"), QString());
    }

    void lookUp_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("page");
        QTest::newRow("definition links other words, escapes the rest")
            << "cell" << true
            << "<html><body>The smallest unit of life, held by a <a href=\"membrane\">membrane</a> &amp; a "
               "<a href=\"nucleus\">nucleus</a> &lt;b&gt;here&lt;/b&gt;.</body></html>";
        QTest::newRow("whole words only, capitals kept in the link")
            << "Meiosis" << true
            << "<html><body>A <a href=\"cell\">cell</a> division giving four cells.</body></html>";
        QTest::newRow("word without definition") << "MITOSIS" << true << "<html><body></body></html>";
        QTest::newRow("prefix, any case, sorted case-sensitively")
            << "m" << true << linksPage({ "Meiosis", "Membrane", "mitosis" });
        QTest::newRow("piece no word begins with") << "osis" << true << linksPage({ "Meiosis", "mitosis" });
        QTest::newRow("containment is case-sensitive") << "ucleu" << true << linksPage({ "Nucleus" });
        QTest::newRow("wildcard") << "m*sis" << true << linksPage({ "mitosis" });
        QTest::newRow("wildcard with a set")
            << "*[ae]*" << true
            << linksPage({ "Catalase", "Cell", "Enzyme", "Meiosis", "Membrane", "Nucleus", "a" });
        QTest::newRow("empty word lists all in their order")
            << "" << true
            << linksPage({ "Cell", "Membrane", "Nucleus", "mitosis", "Meiosis", "a", "Enzyme", "Catalase" });
        QTest::newRow("csv definition with a comma")
            << "enzyme" << true
            << "<html><body>A protein that speeds up a reaction, like <a "
               "href=\"catalase\">catalase</a>.</body></html>";
        QTest::newRow("nothing") << "zebra" << false << "";
        QTest::newRow("capitals suffix not read") << "ignored" << false << "";
    }
    void lookUp()
    {
        QFETCH(QString, word);
        QFETCH(bool, found);
        QFETCH(QString, page);
        QCOMPARE(m_model.contains(word), found);
        QCOMPARE(m_model.lookUp(word), page);
    }

    void markupInWordsIsEscapedInLinks()
    {
        DictionaryModel model;
        model.addWord("<i>", "");
        model.addWord("tag", "see <i>");
        QCOMPARE(model.lookUp(""),
            QString("<html><body><a href=\"&lt;i&gt;\">&lt;i&gt;</a><br>"
                    "<a href=\"tag\">tag</a><br></body></html>"));
    }

    void nativeDocumentGivesItsTextIdeas()
    {
        using Velto::Document::IdeaNode;
        const QString path = m_dir.filePath("topic.vtd");
        QVERIFY(PhraseBankFixture::write(
            { { "Biology", -1, "The central idea" }, { "Osmosis", 0, "Water moving through a membrane" },
                { "Web", 0, "", IdeaNode::HyperlinkIdea, QUrl("https://example.org") },
                { "Diffusion", 0, "" } },
            path));
        DictionaryModel model;
        model.addWord("membrane", "");
        model.loadFile(path);
        QCOMPARE(model.words(), QStringList({ "membrane", "Osmosis", "Diffusion" }));
        QCOMPARE(model.lookUp("osmosis"),
            QString("<html><body>Water moving through a <a href=\"membrane\">membrane</a></body></html>"));
    }

    void damagedFilesAddNothing()
    {
        DictionaryModel model;
        write(m_dir.filePath("broken.vtd"), "<?xml version=\"1.0\"?><document><not closed");
        model.loadFile(m_dir.filePath("broken.vtd"));
        write(m_dir.filePath("empty.vtd"), "");
        model.loadFile(m_dir.filePath("empty.vtd"));
        model.loadFile(m_dir.filePath("biology.txt"));
        QCOMPARE(model.wordCount(), 6);
    }

    void mutatedFixturesNeverCrash()
    {
        // Deterministic mutations of the txt and csv fixtures: flipped, dropped and doubled bytes.
        const QStringList names { "biology.txt", "extra.csv" };
        for (const QString &name : names) {
            QFile file(m_dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray original = file.readAll();
            quint32 seed = 12345;
            for (int round = 0; round < 200; ++round) {
                QByteArray bytes = original;
                for (int change = 0; change < 4; ++change) {
                    seed = seed * 1103515245u + 12345u;
                    const int at = int((seed >> 8) % quint32(bytes.size()));
                    switch (seed % 3) {
                    case 0:
                        bytes[at] = char(seed >> 16);
                        break;
                    case 1:
                        bytes.remove(at, 1);
                        break;
                    default:
                        bytes.insert(at, bytes.mid(at, 7));
                        break;
                    }
                }
                const QString path = m_dir.filePath("mutated." + QFileInfo(name).suffix());
                write(path, bytes);
                DictionaryModel model;
                model.loadFile(path);
                for (const QString &word : model.words())
                    model.lookUp(word);
                model.lookUp("*");
            }
        }
    }
};

QTEST_MAIN(TestDictionaryModel)
#include "tst_dictionarymodel.moc"
