// Times the read-only text view and the test coach on a generated 10 000-idea map (the native
// benchmark's generator): the text view made over the document and shown with the document's page,
// the page regenerated after one idea's title changes, and the test coach control's progress over
// every idea. Views are shown and painted before their watch stops; each figure after the first
// showing is the fastest of a few runs. Printing: a generated document of about 200 pages paginated
// as the editable view paginates it, its pages rendered and written into a PDF.

#include "../native/nativedocgenerator.h"

#include "app/docwindows/docwindow.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/ideanode.h"
#include "document/undo/documentundostack.h"
#include "io/html/documenthtml.h"
#include "managers/testcoach/testcoachcontrol.h"
#include "textedit/textedit.h"
#include "textview/ideaeditors/ideaeditor.h"
#include "textview/ideaeditors/ideatitleeditor.h"
#include "textview/print/textpaginator.h"
#include "textview/textviewimpl.h"
#include "textview/views/texteditimpl.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <memory>

using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;
using Velto::TView::TextEditImpl;
using Velto::TView::TextViewImpl;

namespace {

// Paints what the last step asked for, as the event loop would before reading the next input.
void paintNow()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

QVector<IdeaNode *> documentIdeas(DocumentObj *document)
{
    QVector<IdeaNode *> ideas;
    for (auto it = document->documentNode()->childIterator(); !it.atEnd(); it.next()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(it.current()))
            ideas.append(idea);
    }
    return ideas;
}

int runs()
{
    return qBound(1, qEnvironmentVariableIntValue("BENCH_RUNS") ?: 3, 100);
}

// The fastest of several runs, wall and processor time each.
struct Best
{
    double wall = 1e300;
    double cpu = 1e300;
    void add(const Bench::Stopwatch &watch)
    {
        wall = std::min(wall, watch.wallMs());
        cpu = std::min(cpu, watch.cpuMs());
    }
    void report(const QByteArray &name) const
    {
        Bench::report(name.constData(), wall, "ms");
        Bench::report((name + " cpu").constData(), cpu, "ms");
    }
};

// A text view over the document, sized as in a window, shown and painted.
std::unique_ptr<TextViewImpl> showTextView(DocumentObj *document)
{
    auto view = std::make_unique<TextViewImpl>(nullptr, "tview", Qt::WindowFlags(), nullptr, document);
    view->resize(1280, 800);
    view->show();
    paintNow();
    return view;
}

// Whether the view shows the title: the page holds it and the viewer's text was replaced by that page.
bool showsTitle(const TextViewImpl &view, const QString &title)
{
    return view.lastHtml().contains(title) && view.viewer()->document()->toPlainText().contains(title);
}

// The editable view makes the titles and bodies near the visible part from a zero timer, and what
// it made moves the editors below: run that until it settles, painting as the event loop would.
void settleEditableView()
{
    for (int pass = 0; pass < 8; ++pass) {
        QCoreApplication::processEvents();
        paintNow();
    }
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

IdeaNode *addCentralIdea(DocumentObj *document, const QString &title)
{
    const QUuid id = QUuid::createUuid();
    document->documentNode()->createChild(IdeaNode::typeCodeOf(1), id);
    IdeaNode *added = IdeaNode::toIdeaNode(document->documentNode()->childById(id));
    added->setState_p(Velto::Document::Node::Live);
    added->setTitle_p(title);
    added->setCentralIdea_p(0, true, false);
    return added;
}

void benchEditableView(int size)
{
    const long before = residentKiB();
    DocumentObj *document = Bench::generateNativeDocument(size);
    document->addContainerReference(Velto::DocLib::Doc::DocumentWindow);
    const QByteArray suffix = ", " + QByteArray::number(size) + " ideas";
    const long generated = residentKiB();
    Bench::Stopwatch watch;
    auto editable = std::make_unique<TextEditImpl>(nullptr, "tedit", Qt::WindowFlags(), nullptr, document);
    editable->resize(1280, 800);
    editable->show();
    settleEditableView();
    Bench::report("editable view first screen" + suffix, watch);
    const Velto::TView::IdeaEditor *first = editable->orderedIdeas().isEmpty()
        ? nullptr
        : editable->madeEditorFor(editable->orderedIdeas().first());
    if (!first || !first->titleEditor()->builtEdit()) {
        std::fprintf(stderr, "the first screen shows no made title\n");
        std::exit(1);
    }
    Bench::report(("editable view memory" + suffix).constData(), (residentKiB() - generated) / 1024.0, "MiB");
    Bench::report(("document memory" + suffix).constData(), (generated - before) / 1024.0, "MiB");
    Best rebuilt;
    for (int run = 0; run < runs(); ++run) {
        addCentralIdea(document, QStringLiteral("Added %1").arg(run));
        Bench::Stopwatch rebuild;
        emit document->documentChanged(TextEditImpl::treeChangedFlag);
        paintNow();
        rebuilt.add(rebuild);
    }
    rebuilt.report("editable view rebuilt after one new idea" + suffix);
    // Deleting an idea renumbers its siblings one by one, each a change the view hears: it reorders
    // once, after the deletion. One idea deleted, then a tenth of the ideas deleted in one step.
    QVector<IdeaNode *> ideas = documentIdeas(document);
    Best deletedOne;
    for (int run = 0; run < runs(); ++run) {
        Bench::Stopwatch watch;
        document->documentNode()->deleteChild(ideas.takeLast());
        QCoreApplication::processEvents();
        paintNow();
        deletedOne.add(watch);
    }
    deletedOne.report("editable view following one idea deleted" + suffix);
    const int deleted = int(ideas.size()) / 10;
    Bench::Stopwatch deleting;
    document->undoStack()->beginMacro(QStringLiteral("delete"));
    for (int i = 0; i < deleted; ++i)
        document->documentNode()->deleteChild(ideas.takeLast());
    document->undoStack()->endMacro();
    QCoreApplication::processEvents();
    paintNow();
    Bench::report(
        "editable view following " + QByteArray::number(deleted) + " ideas deleted in one step" + suffix,
        deleting);
    if (editable->orderedIdeas().size() < size - deleted) {
        std::fprintf(stderr, "the editable view shows %d editors of %d ideas\n",
            int(editable->orderedIdeas().size()), size - deleted);
        std::exit(1);
    }
}

// A key typed into the body of an idea whose text is 200 pages long, among 1 000 ideas: the body
// grows by a line now and then, which moves every editor below it.
void benchTypingIntoALongBody()
{
    DocumentObj *document = Bench::generateNativeDocument(1000);
    document->addContainerReference(Velto::DocLib::Doc::DocumentWindow);
    IdeaNode *idea = addCentralIdea(document, QStringLiteral("A long text"));
    QString html;
    const QString paragraph = QStringLiteral("<p>%1</p>")
                                  .arg(QString(QStringLiteral("Some words of a long text. ")).repeated(15));
    for (int i = 0; i < 200 * 9; ++i)
        html += paragraph;
    idea->setText_p(html);
    auto editable = std::make_unique<TextEditImpl>(nullptr, "tedit", Qt::WindowFlags(), nullptr, document);
    editable->resize(1280, 800);
    editable->show();
    settleEditableView();
    Velto::TView::IdeaEditor *editor = editable->editorFor(idea->id());
    QTextEdit *body = editor ? editor->bodyTextEdit() : nullptr;
    if (!body) {
        std::fprintf(stderr, "the long idea has no text body in the editable view\n");
        std::exit(1);
    }
    body->setFocus();
    QTextCursor cursor = body->textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor, 100);
    body->setTextCursor(cursor);
    paintNow();
    Best key;
    double total = 0;
    const int keys = 40;
    for (int i = 0; i < keys; ++i) {
        Bench::Stopwatch watch;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(body, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(body, &release);
        paintNow();
        key.add(watch);
        total += watch.wallMs();
    }
    key.report("key typed into a 200-page body, fastest");
    Bench::report("key typed into a 200-page body, mean", total / keys, "ms");
    if (!body->toPlainText().contains(QString(keys, QLatin1Char('x')))) {
        std::fprintf(stderr, "the typed keys did not reach the body\n");
        std::exit(1);
    }
}

// Pagination and printing of a document of some 200 pages: every idea of a generated map gets a body
// of a few paragraphs, so that headings fall all over the pages and many are pushed down.
bool benchPrinting()
{
    DocumentObj *document = Bench::generateNativeDocument(1500);
    document->addContainerReference(Velto::DocLib::Doc::DocumentWindow);
    const QVector<IdeaNode *> ideas = documentIdeas(document);
    for (int i = 0; i < ideas.size(); ++i) {
        ideas.at(i)->setText_p(
            QStringLiteral("<p>The body of idea %1 has a sentence or two, long enough to wrap "
                           "once on an A4 page.</p>")
                .arg(i)
                .repeated(1 + i % 3));
    }
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("print.pdf"));
    Best paginated;
    Best rendered;
    Best written;
    Best all;
    int pageCount = 0;
    int pushDowns = 0;
    for (int run = 0; run < runs(); ++run) {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(96);
        const QRect page(QPoint(0, 0), writer.pageLayout().paintRectPixels(96).size());
        Bench::Stopwatch allWatch;
        Bench::Stopwatch watch;
        const Velto::TView::TextPaginator::Result result
            = Velto::TView::TextPaginator::paginate(document, 0, page);
        paginated.add(watch);
        pushDowns = result.pushDowns;
        Bench::Stopwatch renderWatch;
        const QList<QPicture> pages
            = Velto::TView::TextPaginator::printPages(document, 0, page, false, nullptr);
        rendered.add(renderWatch);
        Bench::Stopwatch writeWatch;
        QPainter painter(&writer);
        for (int at = 0; at < pages.size(); ++at) {
            if (at > 0)
                writer.newPage();
            painter.drawPicture(0, 0, pages.at(at));
        }
        painter.end();
        written.add(writeWatch);
        all.add(allWatch);
        pageCount = pages.size();
    }
    const QByteArray suffix = ", " + QByteArray::number(pageCount) + " pages";
    Bench::report(("line breaks pushed in before headings" + suffix).constData(), pushDowns, "breaks");
    paginated.report("pagination" + suffix);
    rendered.report("pages rendered" + suffix);
    written.report("pages written into the PDF" + suffix);
    all.report("pagination, rendering and PDF" + suffix);
    if (pageCount < 150) {
        std::fprintf(stderr, "the printed document has only %d pages\n", pageCount);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);
    if (qEnvironmentVariableIsSet("BENCH_PRINT_ONLY"))
        return benchPrinting() ? 0 : 1;
    // BENCH_TYPING measures only the typing, BENCH_EDITABLE=N only the editable view of N ideas.
    if (qEnvironmentVariableIsSet("BENCH_TYPING")) {
        benchTypingIntoALongBody();
        return 0;
    }
    if (const int only = qEnvironmentVariableIntValue("BENCH_EDITABLE")) {
        benchEditableView(only);
        return 0;
    }
    // The views hold references of their own; this one keeps the document when they go.
    DocumentObj *document = Bench::generateNativeDocument(10000);
    document->addContainerReference(Velto::DocLib::Doc::DocumentWindow);
    const QVector<IdeaNode *> ideas = documentIdeas(document);
    const QByteArray suffix = ", " + QByteArray::number(ideas.size()) + " ideas";

    // The page alone, as the view makes it.
    Best page;
    int pageSize = 0;
    for (int run = 0; run < runs(); ++run) {
        Bench::Stopwatch watch;
        pageSize = Velto::Document::toHtml(document, 0, true, true, false, false, false, false).size();
        page.add(watch);
    }
    page.report("page generated" + suffix);
    Bench::report(("page size" + suffix).constData(), pageSize / 1024.0, "KiB");

    // One parent of many children, as an imported bookmark folder: every heading numbered among its
    // siblings, which must not cost a walk over all of them each.
    for (const int children : { 2000, 20000 }) {
        const std::unique_ptr<DocumentObj> star(Bench::generateStarOfChildren(children));
        Best starPage;
        for (int run = 0; run < runs(); ++run) {
            Bench::Stopwatch watch;
            Velto::Document::toHtml(star.get(), 0, true, true, false, false, false, false);
            starPage.add(watch);
        }
        starPage.report("page generated, one parent of " + QByteArray::number(children) + " children");
    }

    // The first showing pays what any first text layout pays (fonts, glyph caches), so it is shown apart.
    {
        Bench::Stopwatch watch;
        const std::unique_ptr<TextViewImpl> first = showTextView(document);
        Bench::report("text view shown with the page, first" + suffix, watch);
    }
    Best shown;
    for (int run = 0; run < runs(); ++run) {
        Bench::Stopwatch watch;
        const std::unique_ptr<TextViewImpl> view = showTextView(document);
        shown.add(watch);
    }
    shown.report("text view shown with the page" + suffix);

    // One idea in the middle of the map renamed. The view's own regeneration, with the document's
    // announcement held back, and the whole undoable rename with the announcement that the shown
    // view follows.
    std::unique_ptr<TextViewImpl> view = showTextView(document);
    IdeaNode *renamed = ideas.at(ideas.size() / 2);
    Best regenerated;
    Best announced;
    bool followed = true;
    for (int run = 0; run < runs(); ++run) {
        const QString quiet = QStringLiteral("Quietly renamed %1").arg(run);
        document->blockSignals(true);
        renamed->setTitle_p(quiet);
        document->blockSignals(false);
        Bench::Stopwatch watch;
        view->refresh();
        paintNow();
        regenerated.add(watch);
        followed = followed && showsTitle(*view, quiet);

        const QString title = QStringLiteral("Renamed %1").arg(run);
        Bench::Stopwatch renameWatch;
        renamed->setTitle(title);
        paintNow();
        announced.add(renameWatch);
        followed = followed && showsTitle(*view, title);
    }
    regenerated.report("page regenerated after one title change" + suffix);
    announced.report("one idea renamed, shown page follows" + suffix);
    if (!followed) {
        std::fprintf(stderr, "the text view did not show the new title\n");
        return 1;
    }

    view.reset();
    if (!benchPrinting())
        return 1;

    // The editable view on maps of 1 000 and 10 000 ideas: its first screen and the memory it took,
    // then a new idea, which rebuilds the editors' order.
    for (const int size : { 1000, 10000 })
        benchEditableView(size);
    benchTypingIntoALongBody();

    // The test coach over every idea: points 1 to 5, every third idea done. The text views are gone,
    // so that the changes made here reach nothing but the control.
    qint64 points = 0;
    qint64 donePoints = 0;
    for (int i = 0; i < ideas.size(); ++i) {
        ideas.at(i)->setExamPoints_p(1 + i % 5);
        ideas.at(i)->setTaskDone_p(i % 3 == 0);
        points += 1 + i % 5;
        donePoints += i % 3 == 0 ? 1 + i % 5 : 0;
    }
    // The window is never closed: closing stores its place among the options, which this program
    // does not set up. It goes with the process.
    auto *window = new Velto::DocWindowMan::DocWindow(nullptr, Qt::WindowFlags(), nullptr, document);
    window->resize(1280, 800);
    window->show();
    auto *control = new Velto::TestCoachMan::TestCoachControl(window);
    control->setActive(true);
    control->attachWindow(window);
    paintNow();
    Best progress;
    for (int run = 0; run < std::max(5, runs()); ++run) {
        Bench::Stopwatch watch;
        control->updateProgress();
        progress.add(watch);
    }
    progress.report("test coach progress" + suffix);
    const QProgressBar *bar = control->progressBar();
    std::printf("test coach points done: %d of %d\n", bar->value(), bar->maximum());
    if (bar->maximum() != points || bar->value() != donePoints) {
        std::fprintf(stderr, "the test coach counted %d of %d points, not %lld of %lld\n", bar->value(),
            bar->maximum(), donePoints, points);
        return 1;
    }
    return 0;
}
