// Times the idea editor windows on a generated 10 000-idea map (the native benchmark's generator):
// the text link dialog listing every idea of the document as a link target, the reference editor
// window opening over a reference idea with its fields, and the person list of 1 000 persons. Each is
// shown and painted before its watch stops.

#include "../native/nativedocgenerator.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/ideanode.h"
#include "editors/links/ideatextlinkdialog.h"
#include "editors/references/bibrefauthoredit.h"
#include "editors/references/ideabibrefedit.h"
#include "editors/references/ideabibreffieldsmodel.h"
#include "editors/windows/ideabibrefeditsubwindowwidget.h"
#include "editors/windows/ideaeditorfactories.h"
#include "references/model/bibutils.h"
#include "richtext/anchortag.h"
#include "widgets/links/hyperlinkeditdialog.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <QTableView>

#include <cstdio>
#include <memory>

using Velto::Document::DocumentObj;
using Velto::Document::IdeaNode;
namespace BibUtils = Velto::BibRefLib::BibUtils;

namespace {

// Paints what the last step asked for, as the event loop would before reading the next input.
void paintNow()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

IdeaNode *firstIdea(DocumentObj *document)
{
    for (auto it = document->documentNode()->childIterator(); !it.atEnd(); it.next()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(it.current()))
            return idea;
    }
    return nullptr;
}

QString personList(int persons)
{
    QStringList list;
    for (int i = 0; i < persons; ++i)
        list << QStringLiteral("Lastname%1,Firstname,F.").arg(i);
    return list.join(QLatin1Char(';'));
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);
    const std::unique_ptr<DocumentObj> document(Bench::generateNativeDocument(10000));
    IdeaNode *editing = firstIdea(document.get());
    QWidget window;
    window.resize(1280, 800);
    window.show();
    paintNow();

    {
        Bench::Stopwatch watch;
        Velto::DocUI::IdeaTextLinkDialog dialog(&window, false);
        dialog.setLink(Velto::UIUtil::AnchorTag(QStringLiteral("<a href=\"http://x.example\">X</a>")),
            editing, document.get());
        dialog.dialog()->show();
        paintNow();
        Bench::report("text link dialog lists every idea, 10000 ideas", watch);
        std::printf("ideas listed: %d\n", int(dialog.ideas().size()));
        dialog.dialog()->hide();
    }

    // A reference idea of the first type that has persons, with a title and a few authors.
    const QUuid id = QUuid::createUuid();
    document->documentNode()->createChild(IdeaNode::typeCodeOf(IdeaNode::ReferenceIdea), id);
    IdeaNode *reference = IdeaNode::toIdeaNode(document->documentNode()->childById(id));
    reference->setState_p(Velto::Document::Node::Live);
    for (int type : BibUtils::refTypes()) {
        if (BibUtils::fieldsOfRefType(type, false).contains(BibUtils::FieldAuthor)) {
            reference->setRefType_p(type);
            break;
        }
    }
    reference->setRefFieldValue_p(BibUtils::FieldTitle, QStringLiteral("A study of idea maps in schools"));
    reference->setRefFieldValue_p(BibUtils::FieldAuthor, personList(5));
    {
        Bench::Stopwatch watch;
        auto *editor = Velto::DocUI::createIdeaBibRefEditSubWindowWidget(
            &window, reference, nullptr, nullptr, QStringLiteral("Reference"));
        editor->showWindow();
        paintNow();
        Bench::report("reference editor window opens", watch);
        std::printf("reference fields shown: %d\n", editor->editor()->fieldsModel()->rowCount());
        delete editor;
    }

    {
        const QString persons = personList(1000);
        Bench::Stopwatch watch;
        Velto::DocUI::BibRefAuthorEdit dialog(persons, &window);
        dialog.show();
        paintNow();
        Bench::report("person list of 1000 persons", watch);
        std::printf("persons listed: %d\n", dialog.authorsView()->model()->rowCount());
    }
    return 0;
}
