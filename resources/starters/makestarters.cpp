// Makes the templates and examples that ship with the program (see README.md beside this file). Each
// map is built through the document model with the same undoable commands the map's editing uses,
// arranged by one of the automatic subtree layouts, shown in a real document window of the program
// and written by the program's own Save command, so that its preview is the map window's picture.
//
//     velto_starters <folder>     writes <folder>/templates/en/... and <folder>/examples/en/...

#include "app/container/containerfactory.h"
#include "app/docwindows/documentservices.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/autosaveoptions.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/documentoptionscontainer.h"
#include "document/undo/documentundostack.h"
#include "document/undo/operationhandle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/exception.h"
#include "foundation/kernel/singleton.h"
#include "main/container/containerfactoryimpl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace Velto;
using Layout = Global::Enums::SubtreeLayout;

namespace {

// One document. The outline has one idea per line, two spaces of indent per level below the first,
// which is the central idea.
struct Starter
{
    // One directory level below templates/en or examples/en, created on demand when the file is
    // saved.
    const char *folder;
    // Serves as document title, window name and file name without suffix, so it must be valid in a
    // path. Two entries of one list with the same folder and name would overwrite each other.
    const char *name;
    Layout layout;
    // UTF-8 text whose first line must be unindented. A line may go at most one level deeper than
    // the line before it, but may return to a shallower level at once.
    const char *outline;
};

// Writing frames a student fills in; the titles say what goes where.
const Starter templates[] = {
    { "Writing", "Essay Planner", Global::Enums::LayoutLeftToRight, R"(My essay topic
  Introduction
    Hook: a question or surprising fact
    Background the reader needs
    Thesis statement
  First body paragraph
    Topic sentence
    Evidence or example
    How it supports the thesis
  Second body paragraph
    Topic sentence
    Evidence or example
    How it supports the thesis
  Third body paragraph
    Topic sentence
    Evidence or example
    How it supports the thesis
  Conclusion
    Thesis in new words
    Summary of the main points
    Closing thought)" },
    { "Writing", "Story Planner", Global::Enums::LayoutStar, R"(My story
  Characters
    Main character
    Helper
    Opponent
  Setting
    Where
    When
  Problem
  Events
    Beginning
    Middle
    Climax
  Solution
  Ending)" },
    { "Thinking", "Compare and Contrast", Global::Enums::LayoutTopDown, R"(Comparing A and B
  Only A
    Feature of A
    Feature of A
  Both
    Shared feature
    Shared feature
  Only B
    Feature of B
    Feature of B)" },
    { "Thinking", "Cause and Effect", Global::Enums::LayoutSideways, R"(The event
  Causes
    First cause
    Second cause
    Third cause
  Effects
    Short-term effect
    Long-term effect
    Who was affected)" },
    { "Research", "KWL Chart", Global::Enums::LayoutTopDown, R"(My topic
  What I Know
    Fact I know
    Fact I know
  What I Want to Know
    Question
    Question
  What I Learned
    New fact and its source
    New fact and its source)" },
    { "History", "Timeline", Global::Enums::LayoutTopDown, R"(Timeline of my topic
  First date
    What happened
    Why it matters
  Second date
    What happened
    Why it matters
  Third date
    What happened
    Why it matters
  Fourth date
    What happened
    Why it matters)" },
};

// Finished maps of school subjects.
const Starter examples[] = {
    { "Science", "Photosynthesis", Global::Enums::LayoutStar, R"(Photosynthesis
  What goes in
    Sunlight
    Water from the roots
    Carbon dioxide from the air
  Where it happens
    Leaves
    Chloroplasts
    Chlorophyll absorbs light
  What comes out
    Glucose for energy and growth
    Oxygen released into the air
  Word equation
    carbon dioxide + water -> glucose + oxygen
  Why it matters
    Food for almost every food chain
    Oxygen we breathe)" },
    { "Science", "The Water Cycle", Global::Enums::LayoutStar, R"(The Water Cycle
  Evaporation
    The sun heats seas and lakes
    Water turns into vapour
  Transpiration
    Plants give off water from their leaves
  Condensation
    Vapour cools high in the air
    Droplets form clouds
  Precipitation
    Rain
    Snow
    Hail
  Collection
    Rivers carry water to the sea
    Groundwater soaks into the soil)" },
    { "Science", "The Solar System", Global::Enums::LayoutSideways, R"(The Solar System
  The Sun
    A star at the centre
    Its gravity holds the planets
  Rocky planets
    Mercury
    Venus
    Earth
    Mars
  Gas and ice giants
    Jupiter
    Saturn
    Uranus
    Neptune
  Smaller bodies
    Moons
    Asteroid belt
    Comets
    Dwarf planets such as Pluto)" },
    { "Science", "A Science Experiment", Global::Enums::LayoutTopDown, R"(Do plants need light to grow?
  Question
    Does light change how fast cress grows?
  Hypothesis
    Cress in the light grows taller
  Method
    Two pots of cress seeds
    One on the window sill
    One in a dark cupboard
    Same water every day
  Results
    Light: 6 cm, green
    Dark: 8 cm, pale and thin
  Conclusion
    Plants need light to stay healthy
    Fair test: only the light changed)" },
    { "History", "The French Revolution", Global::Enums::LayoutSideways, R"(The French Revolution
  Causes
    Debt after costly wars
    Bread prices and hunger
    Unfair taxes on the Third Estate
    Ideas of the Enlightenment
  Key events
    1789: Estates-General meets
    14 July 1789: Storming of the Bastille
    1789: Declaration of the Rights of Man
    1793: Execution of Louis XVI
    1793-1794: The Terror
  Key people
    Louis XVI
    Marie Antoinette
    Robespierre
    Napoleon Bonaparte
  Results
    End of absolute monarchy
    Liberty, equality, fraternity
    Napoleon takes power in 1799)" },
    { "English", "Persuasive Essay Plan", Global::Enums::LayoutLeftToRight,
        R"(Schools should have longer breaks
  Introduction
    Hook: most pupils sit for six hours a day
    Thesis: longer breaks help pupils learn
  Argument 1: Health
    Time to run and play
    Less tiredness in the afternoon
  Argument 2: Learning
    Rested minds concentrate better
    Evidence from studies on attention
  Argument 3: Friendship
    Time to talk and solve problems
  Counter-argument
    Less time for lessons
    Answer: better focus makes up for it
  Conclusion
    Restate the thesis
    Call to action for the head teacher)" },
    { "English", "Book Report", Global::Enums::LayoutStar, R"(Treasure Island
  Author
    Robert Louis Stevenson, 1883
  Setting
    An inn on the English coast
    The ship Hispaniola
    A tropical island
  Characters
    Jim Hawkins, the narrator
    Long John Silver, the cook
    Captain Smollett
    Ben Gunn, the castaway
  Plot
    Jim finds a treasure map
    The voyage and the mutiny
    The fight for the treasure
  Themes
    Courage
    Greed
    Loyalty
  My opinion
    Exciting and full of surprises
    Silver is both kind and dangerous)" },
    { "Mathematics", "Fractions", Global::Enums::LayoutTopDown, R"(Fractions
  Parts
    Numerator: parts we have
    Denominator: equal parts in the whole
  Kinds
    Proper: 3/4
    Improper: 7/4
    Mixed number: 1 3/4
  Equivalent fractions
    1/2 = 2/4 = 4/8
    Multiply top and bottom by the same number
  Adding
    Same denominator: add the numerators
    Different: find a common denominator first)" },
};

// One parsed line of an outline; depth 0 is the central idea.
struct OutlineLine
{
    int depth;
    QString title;
};

// Splits the outline into lines in their written order, which buildStarter relies on to find
// parents. The line "    Topic sentence" has four leading spaces and gives depth 2 with the title
// "Topic sentence".
QVector<OutlineLine> parseOutline(const char *outline)
{
    QVector<OutlineLine> lines;
    // Entirely empty lines are dropped here, but a line of spaces alone survives and would become
    // an idea with an empty title.
    for (const QString &line : QString::fromUtf8(outline).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        int spaces = 0;
        while (spaces < line.size() && line.at(spaces) == QLatin1Char(' '))
            ++spaces;
        // The division rounds down, so three spaces give depth 1 just as two do. Only the leading
        // spaces are cut off; the rest of the line is kept as it is.
        lines.append({ spaces / 2, line.mid(spaces) });
    }
    return lines;
}

// The map of the outline in a new document, arranged, with nothing to undo.
Document::DocumentObj *buildStarter(const Starter &starter)
{
    // The document comes back without a window. writeStarter hands it to one, and deletes it
    // itself when no window could be opened.
    Document::DocumentObj *document = Velto::DocMan::DocumentManagerSingleton::instance()->newBlankDocument();
    if (!document)
        throw Util::Exception(QStringLiteral("no blank document"));
    Document::LayeredNode *root = document->documentNode();
    // The branch being built: path[d] is the latest idea at depth d. After "My essay topic",
    // "Introduction" and "Hook" it holds three ideas; "First body paragraph" at depth 1 then takes
    // path[0] as its parent and replaces "Introduction" and all below it.
    QVector<Document::IdeaNode *> path;
    Document::IdeaNode *central = nullptr;
    for (const OutlineLine &line : parseOutline(starter.outline)) {
        // All ideas start at the same point, because the layout that runs after the loop arranges
        // them.
        Document::IdeaNode *idea = Document::IdeaNode::addTextIdea(root, 0, UIUtil::Vec2D(0, 0));
        idea->setTitle(line.title);
        // The central idea has no parent and gets no link. It is made to stand out with bold,
        // larger text instead.
        if (line.depth == 0) {
            central = idea;
            idea->setCentralIdea(0, true);
            QFont font = idea->font();
            font.setBold(true);
            // Qt reports -1 for a font sized in pixels, and scaling that would not give a valid
            // size. A font of 10 points becomes 14.
            if (font.pointSizeF() > 0)
                font.setPointSizeF(font.pointSizeF() * 1.4);
            idea->setFont(font);
        } else {
            // value() returns null for an index outside the vector instead of asserting. If depth
            // 3 follows depth 1, path has two entries, path[2] does not exist and the outline is
            // rejected.
            Document::IdeaNode *parent = path.value(line.depth - 1);
            if (!parent)
                throw Util::Exception(QStringLiteral("bad indent in %1: %2").arg(starter.name, line.title));
            Document::LinkNode::addLinkBetween(root, 0, parent->id(), idea->id());
        }
        // Comes after the title and font are set, and before the layout runs.
        idea->updateShapeDrawData();
        // Cuts off the previous sibling and everything below it. The parent at depth - 1 was
        // found, so path already has at least that many entries and resize() never pads it with
        // nulls.
        path.resize(line.depth);
        path.append(idea);
    }
    // Reached only when the outline has no lines at all: if the first line is indented, the loop
    // has already thrown for want of a parent.
    if (!central)
        throw Util::Exception(QStringLiteral("empty outline in %1").arg(starter.name));
    // Runs once, after the last link, because the layout needs the complete tree below the central
    // idea.
    central->autoArrangeWithLayout(0, starter.layout, VeltoUtil::OperationHandle(), false);
    // Has to follow the layout, or the arranging itself could still be undone in the finished
    // document.
    document->undoStack()->clear();
    return document;
}

// Opens the document in a window, saves it there as the type and closes the window again.
void writeStarter(const Starter &starter, bool isTemplate, const QDir &base)
{
    auto *manager = Velto::DocMan::DocumentManagerSingleton::instance();
    // May throw for a bad outline; no window exists yet at that point, so there is none to close.
    Document::DocumentObj *document = buildStarter(starter);
    const QString name = QString::fromUtf8(starter.name);
    document->setTitle(name);
    // A guarded pointer, because the event processing below could destroy the window; it would
    // then read as null rather than dangle.
    QPointer<DocWindowMan::DocWindow> window
        = DocWindowMan::DocWindowManagerSingleton::instance()->openDocWindow(document, name, nullptr);
    // No window has taken over the document, so it must be deleted here before the error is passed
    // on.
    if (!window) {
        delete document;
        throw Util::Exception(QStringLiteral("no window for %1").arg(name));
    }
    // New idea items fade in from black: the picture is taken once they have their colours.
    QElapsedTimer settle;
    // Measures real time, so each starter waits at least 1.5 seconds, and the six templates and
    // eight examples together at least 21 seconds.
    settle.start();
    // Sleeping alone would not do, since animations and repaints advance only while events are
    // handled. Each round handles events for up to 50 ms, and the short sleep keeps an idle wait
    // from using a whole processor core.
    while (settle.elapsed() < 1500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    // Gives for example templates/en/Writing below the base folder. Both parts are filled in by
    // one arg() call, so a percent sign in a folder name would not be taken for a placeholder.
    const QString folder = base.filePath(
        QStringLiteral("%1/en/%2").arg(isTemplate ? "templates" : "examples", starter.folder));
    // Creates missing parent folders too and succeeds when the folder already exists, so starters
    // can share one.
    QDir().mkpath(folder);
    // Essay Planner becomes "Essay Planner.vtt", and Photosynthesis becomes "Photosynthesis.vtd".
    const QString file = QStringLiteral("%1/%2.%3").arg(folder, name, isTemplate ? "vtt" : "vtd");
    // Lets the program run again on the same folder: the save starts with no earlier file of that
    // name in place.
    QFile::remove(file);
    // The type number and the suffix belong together: 3 goes with vtt and 1 with vtd. Change them
    // as a pair.
    if (!manager->saveToFile(window, isTemplate ? 3 : 1, file, true))
        throw Util::Exception(QStringLiteral("failed to save %1").arg(file));
    // Printed only after a successful save, so standard output lists just the files written,
    // relative to the base folder.
    std::printf("%s\n", qPrintable(QDir(base).relativeFilePath(file)));
    // Done before the window goes, so that the document no longer counts as changed when it is
    // closed.
    document->setClean();
    // Deleting the window directly sends no close event, so no handler of that event can ask a
    // question or refuse. If the window is already gone, the pointer is null and the delete does
    // nothing.
    delete window.data();
    // main never enters exec(), and processEvents() leaves objects marked with deleteLater()
    // waiting. Asking for this event type destroys them now, before the next starter opens its
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Returns 0 when all starters were written, 1 when one failed and 2 for a wrong argument count.
// The environment comes first, then the application object, the option definitions and the
// factories, and only then the documents.
int main(int argc, char **argv)
{
    // A home of its own: the user's settings, recent files and autosave copies stay untouched.
    QTemporaryDir home;
    // These variables must be set before QApplication is created, since Qt may read them from then
    // on. The temporary folder is declared before the application, so it is removed only after the
    // application is destroyed.
    qputenv("HOME", QFile::encodeName(home.path()));
    // Setting HOME alone would not be enough, because the XDG variables take precedence over it
    // when the caller has them set.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
    // Replaces the system-wide configuration folders, so that settings of the machine do not
    // influence the result.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(home.path() + QStringLiteral("/xdg")));
    // Lets the program run without a display. A platform chosen by the caller is kept, for example
    // to watch the windows being drawn.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Checked after QApplication has taken its own options out of argc and argv. With "-platform
    // offscreen out", only the program name and "out" remain, which makes 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // Qt derives the default places of settings and data from these two names, so they are set
    // before the options are registered.
    QCoreApplication::setOrganizationName(QStringLiteral("VeltoOrg"));
    QCoreApplication::setApplicationName(QStringLiteral("VeltoMaster"));
    FeatureMan::FeatureManager::create(FeatureMan::FeatureManager::VeltoMasterSet);
    OptionsUI::registerVariableDefs();
    DocLib::AutoSaveOptions::registerDefinitions();
    Document::DocumentOptionsContainer::registerDefinitions();
    VeltoApp::ContainerFactoryImpl factory;
    // Only the address is stored, so the factory must outlive every window that is opened and be
    // uninstalled before main returns.
    VeltoBase::ContainerFactory::install(&factory);
    auto *manager = Velto::DocMan::DocumentManagerSingleton::instance();
    Velto::DocMan::DocumentServices::install(manager);
    manager->setActiveDocWidgetProvider(DocWindowMan::DocWindowManagerSingleton::instance());

    // A relative folder is taken from the current directory.
    const QDir base(QString::fromLocal8Bit(argv[1]));
    int status = 0;
    // One try block surrounds both loops: the first failure ends the run and later starters are
    // not attempted, while files already written stay in place.
    try {
        for (const Starter &starter : templates)
            writeStarter(starter, true, base);
        for (const Starter &starter : examples)
            writeStarter(starter, false, base);
    } catch (const Util::Exception &exception) {
        std::fprintf(stderr, "%s\n", qPrintable(exception.message()));
        status = 1;
    }
    // The services and the factory are withdrawn before the singletons are destroyed, so neither
    // pointer is left leading to an object that is gone. This happens while the application object
    // still exists, which Qt objects owned by the singletons may need.
    Velto::DocMan::DocumentServices::install(nullptr);
    VeltoBase::ContainerFactory::install(nullptr);
    Util::Singleton::destroyAll();
    return status;
}
