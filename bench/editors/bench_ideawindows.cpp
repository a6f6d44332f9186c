// Times the text and table idea windows: the text window opening over a 50-page note (25 000 words
// with headings, lists and 20 pictures), one typed character in it, pasting 200 ideas copied from
// another document, and the table window opening over a 1 000 x 50 table. Each step is painted before
// its watch stops.

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/rootnode.h"
#include "document/ideas/ideanode.h"
#include "document/undo/documentundostack.h"
#include "editors/tables/ideatableeditmainwidget.h"
#include "editors/text/ideatexteditmainwidget.h"
#include "editors/text/ideatexteditwidget.h"
#include "editors/windows/ideatableeditsubwindowwidget.h"
#include "editors/windows/ideatexteditsubwindowwidget.h"
#include "io/native/nodeclipboard.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>

#include <cstdio>
#include <memory>

using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;

namespace {

// The first pass delivers what has been posted, such as layout requests, and the second takes any
// update request still queued after it. Neither runs the event loop, so timers do not fire between
// timed steps.
void paintNow()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// The caller owns the document and, with it, the ideas added to it: a raw IdeaNode pointer must
// not be used once its document is gone.
std::unique_ptr<DocumentObj> newDocument()
{
    auto document = std::make_unique<DocumentObj>(nullptr);
    document->initNewDocument();
    document->setState(2);
    return document;
}

IdeaNode *addIdea(DocumentObj *document, int kind, const QString &title)
{
    // The new child is looked up by the id it was created with, then made live and titled. The
    // result of toIdeaNode is used unchecked, so kind has to be one of the idea kinds.
    const QUuid id = QUuid::createUuid();
    document->documentNode()->createChild(IdeaNode::typeCodeOf(kind), id);
    IdeaNode *idea = IdeaNode::toIdeaNode(document->documentNode()->childById(id));
    idea->setState_p(Velto::Document::Node::Live);
    idea->setTitle_p(title);
    return idea;
}

// 50 pages: 25 sections, each a heading, four paragraphs of 250 words and a list of five items, the
// first 20 with a picture from the document's store.
QString longNote(DocumentObj *document)
{
    static const char *const words[] = { "river", "delta", "estuary", "tide", "current", "sediment", "basin",
        "meander", "flood", "channel" };
    QString html;
    // Runs on from one paragraph to the next. As 250 is a multiple of the ten words, each
    // paragraph starts again at "river"; 25 sections x 4 paragraphs x 250 words make the 25 000.
    int word = 0;
    for (int section = 0; section < 25; ++section) {
        html += QStringLiteral("<h2>Section %1</h2>").arg(section + 1);
        for (int paragraph = 0; paragraph < 4; ++paragraph) {
            html += QStringLiteral("<p>");
            for (int i = 0; i < 250; ++i)
                html += QLatin1String(words[word++ % 10]) + QLatin1Char(' ');
            html += QStringLiteral("</p>");
        }
        html += QStringLiteral("<ul>");
        for (int item = 0; item < 5; ++item)
            html += QStringLiteral("<li>point %1</li>").arg(item + 1);
        html += QStringLiteral("</ul>");
        if (section < 20) {
            QImage picture(320, 200, QImage::Format_RGB32);
            // Hues go from 0 to 19 x 15 = 285, inside the 0 to 359 that fromHsv takes, so the
            // pictures of one note all differ in colour.
            picture.fill(QColor::fromHsv(section * 15, 160, 220));
            // The img tag uses the name addImage returns, not the one asked for: the four calls
            // that build the longer note ask for picture0.png to picture19.png again.
            const QString name = document->addImage(QStringLiteral("picture%1.png").arg(section), picture);
            html += QStringLiteral("<p><img src=\"%1\"/></p>").arg(name);
        }
    }
    return html;
}

} // namespace

int main(int argc, char **argv)
{
    // Declared first and so destroyed last: widgets need the application object for as long as
    // they live.
    const Bench::DocumentApp app(argc, argv);
    // Declared before the window, so that it outlives the window and the editors parented to it.
    const std::unique_ptr<DocumentObj> document = newDocument();
    IdeaNode *note = addIdea(document.get(), IdeaNode::TextIdea, QStringLiteral("Rivers"));
    note->setText_p(longNote(document.get()));
    // Drops the making of the note from the history, so that the single undo() further down
    // reaches the typing step and not the setup.
    document->undoStack()->clear();
    QWidget window;
    window.resize(1280, 800);
    window.show();
    // The parent's own first paint is done here, outside the figures.
    paintNow();

    Velto::DocUI::IdeaTextEditSubWindowWidget *text = nullptr;
    {
        Bench::Stopwatch watch;
        text = new Velto::DocUI::IdeaTextEditSubWindowWidget(
            &window, note, nullptr, document.get(), QStringLiteral("Rivers"));
        text->showWindow();
        paintNow();
        Bench::report("text window opens on a 50-page note", watch);
    }
    QTextEdit *editor = text->editor()->editor();
    // A rough check that the note arrived, not an exact count: only spaces split, so "point 1", a
    // line break and "point 2" give three pieces, not four.
    std::printf("note words: %d\n", int(editor->toPlainText().split(QLatin1Char(' ')).size()));
    editor->setFocus();
    // Start is in the first heading and Down goes one line on, into the first paragraph, so the
    // keys land in a block of 250 words.
    editor->moveCursor(QTextCursor::Start);
    editor->moveCursor(QTextCursor::Down);
    const auto typeKeys = [](QWidget *target, int keys) {
        for (int i = 0; i < keys; ++i) {
            // Sent straight to the target and handled before sendEvent returns, which is why the
            // event can live on the stack. Painting after each pair makes every key pay for its
            // own repaint instead of sharing one.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(target, &release);
            paintNow();
        }
    };
    {
        constexpr int keys = 100;
        Bench::Stopwatch watch;
        typeKeys(editor, keys);
        // The mean per key: 250 ms for the 100 keys is reported as 2.5 ms.
        Bench::report("typed character in the 50-page note", watch.wallMs() / keys, "ms");
        Bench::report("typed character in the 50-page note cpu", watch.cpuMs() / keys, "ms");
    }
    // What the typing leaves for a moment later or for the end of the step: the map, the text view
    // and the word count follow once, and the step makes its patches.
    {
        Bench::Stopwatch watch;
        note->followTextChange();
        Bench::report("idea follows a typing run", watch);
    }
    {
        Bench::Stopwatch watch;
        note->closeTypingRun();
        Bench::report("typing step closes", watch);
    }
    {
        Bench::Stopwatch watch;
        // Relies on the run having been closed just above, on a stack that was emptied before the
        // typing.
        document->undoStack()->undo();
        paintNow();
        Bench::report("undo of the typing step", watch);
        // The undo figure is already reported, so this is not timed; it puts the typed text back
        // for the runs that follow.
        document->undoStack()->redo();
        paintNow();
    }
    // A second editor on the same note, as the text view beside the map shows it.
    {
        // On the stack although it has a parent: it is destroyed at the end of this block and
        // leaves the window's children then, before the window would delete it.
        Velto::DocUI::IdeaTextEditWidget second(document.get(), note, nullptr, &window, document.get(), true);
        second.resize(600, 400);
        second.show();
        paintNow();
        editor->setFocus();
        constexpr int keys = 100;
        Bench::Stopwatch watch;
        typeKeys(editor, keys);
        Bench::report("typed character with a second editor open", watch.wallMs() / keys, "ms");
        // Compares the plain text only; a difference in formatting would not show.
        std::printf("second editor in step: %s\n",
            second.document()->toPlainText() == editor->toPlainText() ? "yes" : "no");
        // Finishes this run's postponed work outside the watch, so that it does not fall into a
        // later figure.
        note->followTextChange();
        note->closeTypingRun();
    }

    // The cost of a key does not grow with the note: the same keys in a 200-page one.
    {
        IdeaNode *delta = addIdea(document.get(), IdeaNode::TextIdea, QStringLiteral("Delta"));
        QString body;
        // Four copies make 100 000 words and 80 pictures.
        for (int part = 0; part < 4; ++part)
            body += longNote(document.get());
        delta->setText_p(body);
        auto *bigWindow = new Velto::DocUI::IdeaTextEditSubWindowWidget(
            &window, delta, nullptr, document.get(), QStringLiteral("Delta"));
        bigWindow->showWindow();
        paintNow();
        QTextEdit *bigEditor = bigWindow->editor()->editor();
        bigEditor->setFocus();
        // The last section has no picture, so the note ends with its list: End is at "point 5" and
        // Up goes to "point 4". The keys are typed with nearly the whole note above them.
        bigEditor->moveCursor(QTextCursor::End);
        bigEditor->moveCursor(QTextCursor::Up);
        constexpr int keys = 100;
        Bench::Stopwatch watch;
        typeKeys(bigEditor, keys);
        Bench::report("typed character in a 200-page note", watch.wallMs() / keys, "ms");
        delete bigWindow;
    }
    editor->setFocus();

    // 200 ideas of another document on the clipboard: they are copied beside the note and referred to.
    const std::unique_ptr<DocumentObj> source = newDocument();
    QVector<Velto::Document::Node *> copied;
    for (int i = 0; i < 200; ++i)
        copied.append(addIdea(source.get(), IdeaNode::TextIdea, QStringLiteral("Copied %1").arg(i)));
    auto *data = new QMimeData;
    Velto::Document::NodeClipboard::writeNodes(data, copied);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    {
        // Only direct children of the document node are counted, before and after the paste. The
        // result is 200 if each copied idea becomes one new child and nothing else is added.
        const int before = int(document->documentNode()->childNodes().size());
        Bench::Stopwatch watch;
        editor->paste();
        paintNow();
        Bench::report("pasting 200 copied ideas", watch);
        std::printf("nodes added: %d\n", int(document->documentNode()->childNodes().size()) - before);
    }
    // Also deletes the editor inside it: the editor pointer must not be used from here on. The
    // note and its document are still alive at this point.
    delete text;

    IdeaNode *tableIdea = addIdea(document.get(), IdeaNode::TableIdea, QStringLiteral("Gauges"));
    Velto::TableLib::Table *table = tableIdea->table();
    // Width is the number of columns and height the number of rows, the reverse of the row, column
    // order of createCell below.
    table->setSize(QSize(50, 1000));
    for (int row = 0; row < 1000; ++row) {
        // Gives each cell its own number: row 2, column 3 holds 103 and the last cell 49999.
        for (int column = 0; column < 50; ++column)
            table->createCell(row, column)->setValue_p(row * 50 + column);
    }
    {
        Bench::Stopwatch watch;
        auto *window2 = new Velto::DocUI::IdeaTableEditSubWindowWidget(
            &window, tableIdea, nullptr, document.get(), QStringLiteral("Gauges"));
        window2->showWindow();
        paintNow();
        Bench::report("table window opens on a 1000 x 50 table", watch);
        // The figure is reported before the window is torn down, so closing it is not part of it.
        delete window2;
    }
    return 0;
}
