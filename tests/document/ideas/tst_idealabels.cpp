/*
 * Checks the texts, icons and preview pictures an idea shows for its kind, the signals its actions
 * send, and when it counts as having contents. Icons come from one global lookup in NodeTypes; the
 * tests replace it and use the names it was asked for to see which icon was chosen and whether a
 * cached picture was reused. Since the lookup is global, each test that installs one has to take
 * it away again.
 */
#include "document/livedocument.h"
#include "document/testdocument.h"

#include "document/core/nodetypes.h"
#include "document/ideas/ideanode.h"

#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest/QTest>

using namespace Velto::Document;

namespace {

// A lookup that answers a blue picture of 40 x 20 for every name and records the names asked.
struct RecordingLookup
{
    // The installed function captures this and writes to asked, so the object must stay in place
    // while the lookup is in use. Tests keep it as a local variable and do not copy it.
    RecordingLookup()
    {
        NodeTypes::setPixmapLookup([this](const QString &name) {
            asked << name;
            QPixmap blue(40, 20);
            blue.fill(Qt::blue);
            return blue;
        });
    }
    // Also runs when a failing QCOMPARE returns early, so no later test calls into a destroyed
    // object.
    ~RecordingLookup() { NodeTypes::setPixmapLookup(nullptr); }
    // One entry per lookup call, in order. A request answered from a cache adds none, which makes
    // the length a measure of cache misses.
    QStringList asked;
};

} // namespace

class TestIdeaLabels : public QObject
{
    Q_OBJECT

private slots:
    void kindTextsAndIcons_data();
    void kindTextsAndIcons();
    void hyperlinkIconFollowsTheScheme_data();
    void hyperlinkIconFollowsTheScheme();
    void changedAddressRenewsTheIcon();
    void previewIsTheScaledIconAndKeepsOneSize();
    void previewWithoutIconIsADrawnEllipse();
    void ideasOfAKindShareOnePreview();
    void actionsAreAnnounced();
    void hasContents_data();
    void hasContents();
};

void TestIdeaLabels::kindTextsAndIcons_data()
{
    // An empty string in a row means that the kind has no such text, as with the edit action of a
    // table of contents. An ampersand marks the shortcut letter in the menu text.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("editAction");
    QTest::addColumn<QString>("icon");

    QTest::newRow("text") << 4873 << "T"
                          << "&Edit Idea"
                          << "&Edit Idea"
                          << "text";
    QTest::newRow("hyperlink") << 2825 << "L"
                               << "&Follow Hyperlink"
                               << "Edit H&yperlink"
                               << "hyperlink";
    QTest::newRow("toc") << 8969 << "TOC"
                         << "&Show Table of Contents" << QString() << "toc";
    QTest::newRow("bib") << 17161 << "RL"
                         << "Show Reference &List"
                         << "Show Reference &List"
                         << "bib";
    QTest::newRow("bibref") << 33545 << "R"
                            << "Edit &Reference"
                            << "Edit &Reference"
                            << "bibref";
    QTest::newRow("table") << 66313 << QString() << "Edit &Table" << QString() << "table";
    QTest::newRow("lot") << 131849 << QString() << "Show Tables &List" << QString() << "listoftablerefs";
    QTest::newRow("image") << 262921 << "IMG"
                           << "Edit &Image" << QString() << "image";
    QTest::newRow("loi") << 525065 << "LOI"
                         << "Show Images &List" << QString() << "listofimagerefs";
}

void TestIdeaLabels::kindTextsAndIcons()
{
    QFETCH(int, code);
    QFETCH(QString, label);
    QFETCH(QString, action);
    QFETCH(QString, editAction);
    QFETCH(QString, icon);

    LiveDocument doc;
    IdeaNode *idea = doc.addIdea(code);
    QVERIFY(idea);
    QCOMPARE(idea->typeLabel(), label);
    QCOMPARE(idea->actionText(), action);
    QCOMPARE(idea->editActionText(), editAction);

    // Installed only after the texts have been read, so the list holds just what kindIcon() asks
    // for: one name, once.
    RecordingLookup lookup;
    QVERIFY(!idea->kindIcon().isNull());
    QCOMPARE(lookup.asked, QStringList { icon });
}

void TestIdeaLabels::hyperlinkIconFollowsTheScheme_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("icon");

    QTest::newRow("http") << QUrl(QStringLiteral("http://example.org/")) << "weblink";
    QTest::newRow("https") << QUrl(QStringLiteral("https://example.org/")) << "hyperlink";
    QTest::newRow("mailto") << QUrl(QStringLiteral("mailto:a@example.org")) << "maillink";
    QTest::newRow("file") << QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")) << "filelink";
    // QUrl turns the scheme into lower case when parsing, so capitals lead to the same icon.
    QTest::newRow("HTTP in capitals") << QUrl(QStringLiteral("HTTP://example.org/")) << "weblink";
    // An empty address gets the same icon as https.
    QTest::newRow("empty") << QUrl() << "hyperlink";
}

void TestIdeaLabels::hyperlinkIconFollowsTheScheme()
{
    QFETCH(QUrl, url);
    QFETCH(QString, icon);
    QCOMPARE(IdeaNode::hyperlinkPixmapName(url), icon);
}

void TestIdeaLabels::changedAddressRenewsTheIcon()
{
    LiveDocument doc;
    IdeaNode *link = doc.addIdea(2825);
    RecordingLookup lookup;
    link->setURL_p(QUrl(QStringLiteral("http://example.org/")));
    link->kindIcon();
    link->setURL_p(QUrl(QStringLiteral("mailto:a@example.org")));
    // An icon kept from the first call would leave weblink as the only entry. The second lookup
    // shows that setting the URL discarded it.
    link->kindIcon();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(lookup.asked, (QStringList { QStringLiteral("weblink"), QStringLiteral("maillink") }));
}

void TestIdeaLabels::previewIsTheScaledIconAndKeepsOneSize()
{
    LiveDocument doc;
    IdeaNode *table = doc.addIdea(66313);
    RecordingLookup lookup;

    const QPixmap preview = table->previewPixmap(QSize(16, 16));
    // The 40 x 20 icon becomes 16 x 16, so its proportions are not kept.
    QCOMPARE(preview.size(), QSize(16, 16));
    // The icon, squeezed to the size; never a drawn ellipse, whose corners are transparent.
    QCOMPARE(preview.toImage().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(lookup.asked.size(), 1);

    table->previewPixmap(QSize(16, 16));
    // The same size again is served from the cache, so the count stays at 1.
    QCOMPARE(lookup.asked.size(), 1);
    QCOMPARE(table->previewPixmap(QSize(8, 30)).size(), QSize(8, 30));
    // A different size misses the cache and takes the place of the one kept. Returning to 16 x 16
    // therefore needs a third lookup.
    QCOMPARE(lookup.asked.size(), 2);
    table->previewPixmap(QSize(16, 16));
    QCOMPARE(lookup.asked.size(), 3);

    table->clearLabelCache();
    table->previewPixmap(QSize(16, 16));
    // Clearing the cache forces a lookup although the size is unchanged.
    QCOMPARE(lookup.asked.size(), 4);
    // The icon's own size needs no scaling.
    QCOMPARE(table->previewPixmap(QSize(40, 20)).size(), QSize(40, 20));
}

void TestIdeaLabels::previewWithoutIconIsADrawnEllipse()
{
    // With no lookup installed there is no icon to scale, so the preview is drawn.
    NodeTypes::setPixmapLookup(nullptr);
    LiveDocument doc;
    IdeaNode *text = doc.addIdea(4873);
    const QImage drawn = text->previewPixmap(QSize(32, 32)).toImage();
    QCOMPARE(drawn.size(), QSize(32, 32));
    // The ellipse does not reach the corner, which stays transparent. Pixel (16, 3) lies on the
    // vertical middle line just below the top edge, inside the white fill.
    QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);
    QCOMPARE(drawn.pixelColor(16, 3), QColor(Qt::white));

    // A subtype of no kind: the ellipse without a label, and no action.
    IdeaNode odd(3);
    QVERIFY(odd.kindIcon().isNull());
    QCOMPARE(odd.typeLabel(), QString());
    QCOMPARE(odd.previewPixmap(QSize(20, 20)).size(), QSize(20, 20));
    QSignalSpy done(&odd, &IdeaNode::doActionSignal);
    odd.doAction(0, QUuid());
    QCOMPARE(done.count(), 0);
    QCOMPARE(odd.actionText(), QString());
    QVERIFY(!odd.hasContents());
}

void TestIdeaLabels::ideasOfAKindShareOnePreview()
{
    // A map of thousands of ideas keeps one preview picture per kind, not one per idea.
    NodeTypes::setPixmapLookup(nullptr);
    LiveDocument doc;
    IdeaNode *first = doc.addIdea(4873);
    IdeaNode *second = doc.addIdea(4873);
    const QPixmap drawn = first->previewPixmap(QSize(24, 24));
    // Copies of a QPixmap share their cache key, so equal keys prove one shared picture, not just
    // two that look alike.
    QCOMPARE(second->previewPixmap(QSize(24, 24)).cacheKey(), drawn.cacheKey());
    QVERIFY(second->previewPixmap(QSize(12, 12)).cacheKey() != drawn.cacheKey());
    QCOMPARE(second->previewPixmap(QSize(12, 12)).size(), QSize(12, 12));

    QPixmap icon(40, 20);
    icon.fill(Qt::blue);
    // The icon is captured by value, so the lookup does not depend on the local variable.
    NodeTypes::setPixmapLookup([icon](const QString &) { return icon; });
    IdeaNode *table = doc.addIdea(66313);
    IdeaNode *other = doc.addIdea(66313);
    const QPixmap scaled = table->previewPixmap(QSize(16, 16));
    QCOMPARE(scaled.size(), QSize(16, 16));
    QCOMPARE(other->previewPixmap(QSize(16, 16)).cacheKey(), scaled.cacheKey());
    // No RecordingLookup is at work here, so the lookup is removed by hand.
    NodeTypes::setPixmapLookup(nullptr);
}

void TestIdeaLabels::actionsAreAnnounced()
{
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea(262921);
    const QUuid view = QUuid::createUuid();
    QSignalSpy done(idea, &IdeaNode::doActionSignal);
    QSignalSpy edited(idea, &IdeaNode::editActionSignal);
    QSignalSpy closed(idea, &IdeaNode::closeActionSignal);
    QSignalSpy bodyText(idea, &IdeaNode::editBodyTextActionSignal);
    QSignalSpy rotation(idea, &IdeaNode::setAsRotationCenter);

    // Each call gets a different number, so a value passed to the wrong signal would show up.
    idea->doAction(2, view);
    idea->editAction(1, view);
    idea->closeAction(3, view);
    idea->emitEditBodyTextAction(4);
    idea->emitSetAsRotationCenter(5);
    // The order of the arguments is idea id, number, view id. The checks below pick out single
    // positions of the same order.
    const QVariantList expected { QVariant::fromValue(idea->id()), 2, QVariant::fromValue(view) };
    QCOMPARE(done, QList<QVariantList> { expected });
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(1).toInt(), 1);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(2).toUuid(), view);
    QCOMPARE(bodyText.count(), 1);
    QCOMPARE(bodyText.at(0).at(1).toInt(), 4);
    QCOMPARE(rotation.count(), 1);
}

void TestIdeaLabels::hasContents_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("contents");

    // QTextDocument writes a whole HTML page even for an empty text, so hasContents() cannot go by
    // the length of the string and has to look for text outside the tags.
    QTextDocument empty;
    QTextDocument word;
    word.setPlainText(QStringLiteral("x"));
    QTest::newRow("editor's empty document") << 4873 << empty.toHtml() << false;
    QTest::newRow("editor's one letter") << 4873 << word.toHtml() << true;
    QTest::newRow("markup only") << 4873 << "<p><b></b><br /></p>" << false;
    // An escaped character is visible text and counts as contents, unlike the bare tags in the row
    // above.
    QTest::newRow("a reference") << 4873 << "<p>&amp;</p>" << true;
    // The null strings from here on mean that no text is set. The bibliography and the reference
    // count as having contents even so, while the table and the hyperlink do not.
    QTest::newRow("bibliography") << 17161 << QString() << true;
    QTest::newRow("reference") << 33545 << QString() << true;
    QTest::newRow("table") << 66313 << QString() << false;
    QTest::newRow("hyperlink") << 2825 << QString() << false;
}

void TestIdeaLabels::hasContents()
{
    QFETCH(int, code);
    QFETCH(QString, html);
    QFETCH(bool, contents);
    LiveDocument doc;
    IdeaNode *idea = doc.addIdea(code);
    // Only rows that bring HTML set a text; the others test the idea just as it was created.
    if (!html.isNull())
        idea->setText_p(html);
    QCOMPARE(idea->hasContents(), contents);
}

DOCUMENT_TEST_MAIN(TestIdeaLabels)
#include "tst_idealabels.moc"
