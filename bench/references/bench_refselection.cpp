// Times opening the "Reference Selection" dialog as the reference views open it, on a map of 10 000
// ideas: 7 999 text ideas in trees of 1 000 and a bibliography idea with 1 000 reference ideas below
// it, and 500 image and 500 table ideas spread over the trees. Opening fills the idea and reference
// trees (heading numbers, reference columns) and the sorted image and table lists, then shows and
// paints the first page.

#include "../documentapp.h"
#include "../native/nativedocgenerator.h"
#include "../stopwatch.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "icons/pixmapdatabase.h"
#include "references/ui/refselectiondialogimpl.h"

#include <QListWidget>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

using Velto::Document::IdeaNode;
using Velto::RefMan::RefSelectionDialogImpl;

namespace {

int rowCount(const QTreeWidget *tree)
{
    int count = 0;
    QVector<const QTreeWidgetItem *> pending;
    for (int row = 0; row < tree->topLevelItemCount(); ++row)
        pending.append(tree->topLevelItem(row));
    while (!pending.isEmpty()) {
        const QTreeWidgetItem *item = pending.takeLast();
        ++count;
        for (int row = 0; row < item->childCount(); ++row)
            pending.append(item->child(row));
    }
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);
    Velto::IconDB::PixmapDatabaseImpl::create(2015);
    const std::unique_ptr<Velto::Document::DocumentObj> doc(
        Bench::generateReferencedDocument(8000, 1000, 500, 500));
    // The target: a text idea deep in the third tree, as one the user is writing in.
    IdeaNode *target = nullptr;
    for (Velto::Document::Node *child : doc->documentNode()->childNodes()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(child);
        if (idea && idea->title() == QLatin1String("Idea 2500 of the map"))
            target = idea;
    }
    if (!target) {
        std::fprintf(stderr, "no target idea\n");
        return 1;
    }

    for (int run = 0; run < 3; ++run) {
        Bench::Stopwatch watch;
        // What RefSelectionDialogImpl::run builds before it runs the dialog, on the reference views' layer.
        RefSelectionDialogImpl dialog(nullptr, target, 0, true, true, true);
        dialog.show();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        Bench::report(
            QByteArray("open reference selection, 10000 ideas, run ") + QByteArray::number(run + 1), watch);
        if (run == 0) {
            auto *ideas = dialog.findChild<QTreeWidget *>(QStringLiteral("textIdeasTW"));
            auto *refs = dialog.findChild<QTreeWidget *>(QStringLiteral("bibRefsTW"));
            auto *images = dialog.findChild<QListWidget *>(QStringLiteral("imageRefsLW"));
            auto *tables = dialog.findChild<QListWidget *>(QStringLiteral("tableRefsLW"));
            std::printf("rows: %d text, %d references, %d images, %d tables\n", ideas ? rowCount(ideas) : -1,
                refs ? rowCount(refs) : -1, images ? images->count() : -1, tables ? tables->count() : -1);
        }
    }
    return 0;
}
