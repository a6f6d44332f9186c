// Times pasting every idea and link of a map into an empty document through the node clipboard at
// three sizes, and the map's paste of one idea with thousands of children (the clipboard read into a
// detached fragment, then inserted in one step; the read and the insert are also timed alone) into a
// map of 10 000 ideas: the figures show whether the work grows linearly with what is pasted, whatever
// the map.

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/node.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationhandle.h"
#include "io/fill/documentfragment.h"
#include "io/native/nodeclipboard.h"

#include "../documentapp.h"
#include "../native/nativedocgenerator.h"
#include "../stopwatch.h"

#include <QMimeData>

#include <cstdio>
#include <memory>

using namespace Velto::Document;

int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);
    for (const int count : { 5000, 10000, 20000 }) {
        const std::unique_ptr<DocumentObj> source(Bench::generateNativeDocument(count));
        QMimeData data;
        if (!NodeClipboard::writeNodes(&data, source->documentNode()->childNodes())) {
            std::fprintf(stderr, "nothing copied\n");
            return 1;
        }
        auto *target = new DocumentObj;
        target->initNewDocument();
        target->setState(2);
        Bench::Stopwatch watch;
        const bool pasted = NodeClipboard::readNodes(&data, target->documentNode());
        Bench::report(QByteArray("paste ") + QByteArray::number(count) + " ideas", watch);
        if (!pasted || target->ideaCount() != count) {
            std::fprintf(stderr, "pasted %d ideas of %d\n", target->ideaCount(), count);
            return 1;
        }
        delete target;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    const std::unique_ptr<DocumentObj> map(Bench::generateNativeDocument(10000));
    map->setState(2);
    for (const int children : { 2000, 20000 }) {
        QMimeData data;
        if (!Bench::copyStarOfChildren(children, &data)) {
            std::fprintf(stderr, "nothing copied\n");
            return 1;
        }
        {
            // The clipboard's read alone, into a detached fragment, as the paste does first.
            Bench::Stopwatch readWatch;
            const std::unique_ptr<Node> fragment(new Node());
            const bool read = NodeClipboard::readNodes(&data, fragment.get());
            Bench::report(QByteArray("read the copy of one idea of ") + QByteArray::number(children)
                    + " children into a detached fragment",
                readWatch);
            if (!read) {
                std::fprintf(stderr, "the copy did not read\n");
                return 1;
            }
        }
        const int before = map->ideaCount();
        Bench::Stopwatch watch;
        auto *fragment = new Node();
        QList<QUuid> added;
        if (NodeClipboard::readNodes(&data, fragment)) {
            const Velto::VeltoUtil::OperationHandle step
                = map->documentNode()->operationHandle(QStringLiteral("paste"));
            // The document's part alone: the copies made from the fragment read above.
            Bench::Stopwatch insertWatch;
            added = insertDocumentFragment(map.get(), fragment, 0, 0, 0, nullptr);
            Bench::report(QByteArray("insert the read copy of one idea of ") + QByteArray::number(children)
                    + " children into 10000 ideas",
                insertWatch);
        }
        delete fragment;
        Bench::report(
            QByteArray("paste one idea of ") + QByteArray::number(children) + " children into 10000 ideas",
            watch);
        if (map->ideaCount() - before != children + 1) {
            std::fprintf(stderr, "pasted %d ideas of %d\n", map->ideaCount() - before, children + 1);
            return 1;
        }
        Bench::Stopwatch undoWatch;
        map->undoStack()->undo();
        Bench::report(QByteArray("undo the paste of one idea of ") + QByteArray::number(children)
                + " children into 10000 ideas",
            undoWatch);
        if (map->ideaCount() != before) {
            std::fprintf(stderr, "undo left %d ideas of %d\n", map->ideaCount(), before);
            return 1;
        }
    }
    return 0;
}
