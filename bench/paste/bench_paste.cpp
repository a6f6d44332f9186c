// Times pasting every idea and link of a map into an empty document through the node clipboard, as
// Edit > Paste does, at three sizes: the figures show whether the work grows linearly.

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/node.h"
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
    return 0;
}
