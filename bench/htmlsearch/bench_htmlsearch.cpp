// Times the HTML search and clean-up functions, and the split of an imported page by its headings, on
// large and hostile texts. Each should take time in proportion to the length of its text.

#include "richtext/htmlheadingsplit.h"
#include "richtext/htmlsearch.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QUuid>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

using namespace Velto::UIUtil;

namespace {

int sink = 0; // keeps the results alive

// The best of three runs, in milliseconds.
double bestOf(const std::function<int()> &run)
{
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        sink += run();
        best = qMin(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

void report(const char *name, const std::function<int()> &run)
{
    std::printf("%s: %.2f ms\n", name, bestOf(run));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // The heading split reads the headings' fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    const QUuid oldId = QUuid::createUuid();
    const QUuid newId = QUuid::createUuid();
    const QString images = QString(QStringLiteral("<img")).repeated(25000);
    const QString anchors = QString(QStringLiteral("<a")).repeated(25000);
    const QString boldTags = QString(QStringLiteral("<b>x")).repeated(400000); // 1.6 M characters
    const QString unclosedTags = QString(QStringLiteral("<b")).repeated(800000);
    const QString paragraphs = QString(QStringLiteral("<p style=\"margin:0\">x</p>")).repeated(64000);
    const QString heads = QString(QStringLiteral("<head>x</head>y")).repeated(100000);
    QString links;
    for (int i = 0; i < 20000; ++i)
        links += QStringLiteral("<a title=\"%1\" href=\"#%2\">idea %1</a> ").arg(i).arg(oldId.toString());

    report("findImgTagTexts of 25000 unended <img", [&] { return findImgTagTexts(images).size(); });
    report("findImgTags of 25000 unended <img", [&] { return findImgTags(images).size(); });
    report("findImgTagTexts of 25000 <img and one >",
        [&] { return findImgTagTexts(images + QLatin1Char('>')).size(); });
    report("findUuidAnchors of 25000 unended <a", [&] { return findUuidAnchors(anchors).size(); });
    report("removeTags of 400000 tags (1.6 M characters)", [&] { return removeTags(boldTags, "b").size(); });
    report("removeTags of 800000 unended tags (1.6 M characters)",
        [&] { return removeTags(unclosedTags, "b").size(); });
    report("removeTagAttributes of 64000 paragraphs",
        [&] { return removeTagAttributes(paragraphs, "p", { QStringLiteral("style") }).size(); });
    report("stripHtmlDocumentTags of 64000 paragraphs",
        [&] { return stripHtmlDocumentTags(paragraphs).size(); });
    const QString emptyPairs = QString(QStringLiteral("<b></b><p><br /></p>x")).repeated(80000);
    report("removeEmptyTags of 160000 empty pairs", [&] { return removeEmptyTags(emptyPairs).size(); });
    report("removeElements of 100000 elements", [&] { return removeElements(heads, "head").size(); });
    report(
        "replaceAnchorUuid over 20000 links", [&] { return replaceAnchorUuid(links, oldId, newId).size(); });
    report(
        "updateAnchorTexts over 20000 links", [&] { return updateAnchorTexts(links, oldId, "new").size(); });
    report("findUuidAnchors of 20000 links", [&] { return findUuidAnchors(links).size(); });
    const auto splitByHeadings = [](const QString &page) {
        QStringList titles;
        QVector<QFont> fonts;
        QVector<QColor> colours;
        QStringList bodies;
        QVector<int> levels;
        splitHtmlByHeadings(page, titles, fonts, colours, bodies, levels);
        return int(titles.size());
    };
    const QString headings = QString(QStringLiteral("<h2>T</h2><p>x</p>")).repeated(20000);
    const QString unclosedHeadings = QString(QStringLiteral("<h2>T<p>x</p>")).repeated(20000);
    report("splitHtmlByHeadings of 20000 headings",
        [&] { return splitByHeadings(QStringLiteral("<h1>Top</h1>") + headings); });
    report("splitHtmlByHeadings of 20000 unclosed headings",
        [&] { return splitByHeadings(QStringLiteral("<h1>Top</h1>") + unclosedHeadings); });

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.0f MB\n", usage.ru_maxrss / 1024.0);
    return sink == 0 ? 1 : 0;
}
