// The context menu and pie of the selected ideas and links, and the three commands that are reached
// only from it: the status of the selected ideas, the required word count and hiding on a layer.

#include "mapview/view/mindmapviewimpl.h"

#include "app/env/appenv.h"
#include "document/core/layerednode.h"
#include "document/core/nodetypes.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/styles/ideamapstyle.h"
#include "document/undo/operationhandle.h"
#include "document/undo/operationstack.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "icons/markerdatabase.h"
#include "icons/pixmapdatabase.h"
#include "mapview/canvas/canvas.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/messageboxes.h"
#include "widgets/piemenu/piemenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

namespace Velto::MMView {

using Document::DrawableNode;
using Document::IdeaNode;
using Document::LinkNode;
using Document::Node;
using Layout = Global::Enums::SubtreeLayout;

namespace {

// Builds the menu or pie for the current selection and carries out some of its commands.
// fillSelectionContextMenu() collects the selected nodes into a SelectionMenuState and hands it to
// the addSelection...Entries() blocks, which weigh counts, features and the read-only state to
// choose their entries. Blocks that take both a menu and a pie get exactly one of them. Choices
// are made when the menu is built, so the handlers at the end check the map and selection again
// before editing. The status block and its handler share m_statusActions.
constexpr int selMenuMenuIconSize = 16;
constexpr int selMenuLayoutPieInner = 20;
constexpr int selMenuLayoutPieOuter = 90;

// Each number is the key that a block passes to selMenuMenuFeature(). Changing one ties the
// entries to another feature without a compile error.
constexpr int selMenuFeatureAutoArrange = 78;
constexpr int selMenuFeatureCollapseExpandSubtree = 81;
constexpr int selMenuFeatureShowHideInTextView = 82;
constexpr int selMenuFeatureShowHideTitleInTextView = 83;
constexpr int selMenuFeatureAddTableOfContents = 85;
constexpr int selMenuFeatureIdeaAndLinkStyle = 86;
constexpr int selMenuFeatureLockIdeas = 87;
constexpr int selMenuFeatureChangeLinkToReference = 92;
constexpr int selMenuFeatureRequiredWordCount = 95;
constexpr int selMenuFeatureConvertIdeas = 102;
constexpr int selMenuFeatureTestCoach = 104;
constexpr int selMenuFeatureIdeaStatus = 105;
constexpr int selMenuFeatureThreeDView = 107;
constexpr int selMenuFeatureAddHyperlinkIdeas = 112;
constexpr int selMenuFeatureFlipIdea = 121;
constexpr int selMenuFeatureRotateIdea = 122;
constexpr int selMenuFeatureAlignIdeaTitle = 123;
constexpr int selMenuFeatureChangeOrderOrientation = 125;
constexpr int selMenuFeatureSimpleListLayout = 128;
constexpr int selMenuFeatureTreeLayout = 129;
constexpr int selMenuFeatureLayers = 131;
constexpr int selMenuFeatureSplitIdeas = 142;

bool selMenuMenuFeature(int number)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(number);
}

// The result can be null, so callers test it before they read an option; the entries depending on
// that option are then left out.
const VeltoBase::AppEnv *selMenuOptions()
{
    return VeltoBase::AppEnv::instance();
}

// Without an icon database the icon is empty, and a menu entry still shows its text.
QIcon selMenuMenuIcon(const QString &name, int size)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(name, size) : QIcon();
}

// `overlay` drawn over `base`.
QIcon selMenuComposedMenuIcon(const QString &overlay, const QString &base, int size)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    // The base goes first in this call, while the helper takes the overlay first. Both are
    // strings, so a mix-up would compile and only show in the picture.
    return icons ? icons->composedIcon(base, overlay, size) : QIcon();
}

QIcon selMenuLayoutIcon(int layout, int size)
{
    return QIcon(
        IconDB::PixmapDatabaseImpl::Instance()->pixmap(Global::Enums::subtreeLayoutIconName(layout), size));
}

// Does nothing for a null menu, which lets blocks that also fill a pie call it freely. An empty
// menu gets no leading line. A separator already at the end is not looked for; QMenu collapses
// neighbouring separators by default.
void selMenuAddConditionalSeparator(QMenu *menu)
{
    if (menu && !menu->actions().isEmpty())
        menu->addSeparator();
}

} // namespace

// What the blocks of the selection menu look at, worked out once per menu.
struct MindmapViewImpl::SelectionMenuState
{
    // The caller's choice of which kinds of entry to offer, independent of what is selected.
    // Blocks combine these two with the counts below.
    bool ideaEntries = false;
    bool linkEntries = false;
    bool fromTitleEditor = false;
    bool readOnly = false;
    // True when exactly one of the selected ideas is central, even if others are selected with it.
    // It says something about lastIdea only together with a count of one idea.
    bool central = false;
    int ideas = 0;
    int links = 0;
    int layer = 0;
    // The last idea met in the selection, null if there is none. With a count of one it is the
    // selected idea itself, which is how the blocks use it.
    IdeaNode *lastIdea = nullptr;
    LinkNode *lastLink = nullptr;
    // Plain pointers taken while the menu is being built. The commands read the selection afresh
    // when they run and do not use these.
    QVector<IdeaNode *> selectedIdeas;
    QVector<LinkNode *> selectedLinks;
    int iconSize = selMenuMenuIconSize;

    // When this holds, lastIdea is not null, so blocks that have checked it use the pointer
    // without a further test.
    bool oneIdeaOnly() const { return ideas == 1 && links == 0 && ideaEntries; }
};

// An entry of either form, connected to the functor; the pie shows only the icon.
template <typename Slot>
static QAction *selMenuAddSelectionEntry(
    QMenu *menu, UIUtil::PieMenu *pie, const QIcon &icon, const QString &text, QObject *receiver, Slot slot)
{
    // The action belongs to the form it is shown in and is destroyed with it. The casts give both
    // branches of the conditional one common type.
    QObject *owner = menu ? static_cast<QObject *>(menu) : static_cast<QObject *>(pie);
    auto *action = new QAction(icon, text, owner);
    // The receiver is also the context of the connection, so a functor that captured the view is
    // no longer called once the view is gone.
    QObject::connect(action, &QAction::triggered, receiver, slot);
    if (menu)
        menu->addAction(action);
    else if (pie)
        pie->insertAction(action, icon, QString());
    return action;
}

// An image is enough on its own, whatever else the data holds. Otherwise there must be exactly one
// URL: two URLs, or text without any, are refused.
bool MindmapViewImpl::canPasteOntoIdea(const QMimeData *data)
{
    if (isReadOnly() || !data)
        return false;
    if (data->hasImage())
        return true;
    return data->urls().size() == 1;
}

void MindmapViewImpl::fillSelectionContextMenu(
    QMenu *menu, UIUtil::PieMenu *pie, bool ideaEntries, bool linkEntries, bool fromTitleEditor)
{
    if ((!menu && !pie) || !m_documentNode)
        return;
    // The menu wins when both are given. From here exactly one pointer is set, and the blocks rely
    // on that: a null menu means that the pie may be used without a test.
    if (menu)
        pie = nullptr;
    SelectionMenuState st;
    st.ideaEntries = ideaEntries;
    st.linkEntries = linkEntries;
    st.fromTitleEditor = fromTitleEditor;
    st.readOnly = isReadOnly();
    st.layer = currentLayer();
    st.iconSize = pie ? pie->iconSize() : selMenuMenuIconSize;
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd(); it.next()) {
        // Nodes that are neither idea nor link are left out of the lists, and therefore of the
        // counts as well.
        if (IdeaNode *idea = IdeaNode::toIdeaNode(it.current())) {
            st.selectedIdeas.append(idea);
            st.lastIdea = idea;
        } else if (LinkNode *link = LinkNode::toLinkNode(it.current())) {
            st.selectedLinks.append(link);
            st.lastLink = link;
        }
    }
    st.ideas = st.selectedIdeas.size();
    st.links = st.selectedLinks.size();
    st.central = selectedCentralIdeaCount() == 1;

    // Copy, cut, paste and delete in this block act on whole items, so they stay out of a menu
    // opened from a title editor.
    if (!fromTitleEditor)
        addSelectionEditEntries(menu, pie, st);
    if (menu)
        addSelectionItemEntries(menu, st);
    addSelectionBranchEntries(menu, pie, st);
    // A pie ends here with the edit, branch and size entries. The blocks further down take only a
    // menu and use it without a null check.
    if (pie) {
        if (!st.readOnly)
            addSelectionSizeEntries(nullptr, pie, st);
        return;
    }
    if (!st.readOnly) {
        addSelectionFlagEntries(menu, st);
        addSelectionSizeEntries(menu, nullptr, st);
        addSelectionShapeEntries(menu, st);
        addSelectionStatusEntries(menu, st);
    }
    addSelectionOneIdeaEntries(menu, st);
    if (!st.readOnly)
        addSelectionLinkEntries(menu, st);
    // The layer commands work on ideas, so a selection of links alone gets no layer entries.
    if (st.ideas == 0)
        return;
    addSelectionLayerEntries(menu, st);
}

void MindmapViewImpl::addSelectionEditEntries(QMenu *menu, UIUtil::PieMenu *pie, const SelectionMenuState &st)
{
    const int size = st.iconSize;
    if (st.ideas == 0 && st.links >= 1) {
        IdeaNode *source = st.selectedLinks.first()->fromIdea();
        // All selected links must start at the same idea. Links A to B and A to C pass, A to B and
        // D to C do not. A first link without a source fails at once.
        bool common = source != nullptr;
        for (const LinkNode *link : st.selectedLinks)
            common = common && link->fromIdea() == source;
        if (common) {
            if (menu)
                menu->addAction(tr("&Insert Idea"), this, &MindmapViewImpl::insertIdeaIntoLinks);
            else
                pie->insertItem(tr("&Insert Idea"), this, SLOT(insertIdeaIntoLinks()));
        }
    }
    // Copy and cut need at least one idea, with links allowed beside it, and both kinds of entry
    // must be wanted. Links alone get only the delete entry below.
    if (st.ideas >= 1 && st.ideaEntries && st.linkEntries) {
        selMenuAddSelectionEntry(
            menu, pie, selMenuMenuIcon("copy", size), tr("&Copy"), this, [this] { editCopy(); });
        if (!st.readOnly) {
            selMenuAddSelectionEntry(
                menu, pie, selMenuMenuIcon("cut", size), tr("C&ut"), this, [this] { editCut(); });
            // The clipboard is examined while the menu is built. Pasting needs a single target, so
            // a second idea or any selected link removes the entry.
            if (st.ideas == 1 && st.links == 0 && canPasteOntoIdea(QApplication::clipboard()->mimeData()))
                selMenuAddSelectionEntry(menu, pie, selMenuMenuIcon("paste", size), tr("&Paste"), this,
                    [this] { pasteOntoIdea(); });
        }
    }
    if (!st.readOnly && ((st.ideas >= 1 && st.ideaEntries) || (st.links >= 1 && st.linkEntries))) {
        selMenuAddConditionalSeparator(menu);
        selMenuAddSelectionEntry(
            menu, pie, selMenuMenuIcon("delete", size), tr("&Delete"), this, [this] { editDelete(); });
    }
    // Everything below acts on one idea. This check also guarantees the lastIdea that
    // addSelectionLayoutEntries() uses without testing it.
    if (st.readOnly || !st.oneIdeaOnly())
        return;
    if (menu)
        menu->addSeparator();
    addSelectionLayoutEntries(menu, pie, st);
    // One state decides between stopping and starting, so the two entries never appear together.
    if (isCreateLinks()) {
        selMenuAddSelectionEntry(menu, pie, selMenuComposedMenuIcon("delete", "createlinks", size),
            tr("Stop &Linking"), this, [this] { stopLinking(); });
    } else {
        selMenuAddSelectionEntry(menu, pie, selMenuMenuIcon("createlinks", size), tr("Start &Linking"), this,
            [this] { startLinkingFromSelectedIdea(); });
        if (canCreateLinkedIdeas())
            selMenuAddSelectionEntry(menu, pie, selMenuMenuIcon("createlinkedideas", size),
                tr("Create Lin&ked Ideas (Rapid Fire)"), this, [this] { startRapidFireFromSelectedIdea(); });
    }
}

void MindmapViewImpl::addSelectionLayoutEntries(
    QMenu *menu, UIUtil::PieMenu *pie, const SelectionMenuState &st)
{
    IdeaNode *idea = st.lastIdea;
    const int layer = st.layer;
    const int current = idea->subtreeLayout(layer);
    const bool simpleLists = selMenuMenuFeature(selMenuFeatureSimpleListLayout);
    const bool trees = selMenuMenuFeature(selMenuFeatureTreeLayout);
    // Arranging is offered in the pie only if the idea has something below it on this layer.
    const bool hasBelow = !idea->subtreeIdeas(layer, true).isEmpty();
    using Setter = void (MindmapViewImpl::*)();
    // Carries each setter twice: the menu connects by member pointer, the pie by slot name. The
    // compiler checks the pointer but not the string, so a renamed setter has to be followed up in
    // both.
    struct Entry
    {
        int layout;
        Setter setter;
        const char *slot;
    };
    QVector<Entry> entries;
    if (simpleLists) {
        entries << Entry { Layout::LayoutSimpleListLeft, &MindmapViewImpl::setSubtreeLayoutSimpleListLeft,
            SLOT(setSubtreeLayoutSimpleListLeft()) }
                << Entry { Layout::LayoutSimpleListRight, &MindmapViewImpl::setSubtreeLayoutSimpleListRight,
                       SLOT(setSubtreeLayoutSimpleListRight()) }
                << Entry { Layout::LayoutSimpleListAlternating,
                       &MindmapViewImpl::setSubtreeLayoutSimpleListAlternating,
                       SLOT(setSubtreeLayoutSimpleListAlternating()) };
    }
    if (trees) {
        entries << Entry { Layout::LayoutTopDown, &MindmapViewImpl::setSubtreeLayoutTopDown,
            SLOT(setSubtreeLayoutTopDown()) }
                << Entry { Layout::LayoutBottomUp, &MindmapViewImpl::setSubtreeLayoutBottomUp,
                       SLOT(setSubtreeLayoutBottomUp()) }
                << Entry { Layout::LayoutLeftToRight, &MindmapViewImpl::setSubtreeLayoutLeftToRight,
                       SLOT(setSubtreeLayoutLeftToRight()) }
                << Entry { Layout::LayoutRightToLeft, &MindmapViewImpl::setSubtreeLayoutRightToLeft,
                       SLOT(setSubtreeLayoutRightToLeft()) }
                << Entry { Layout::LayoutSideways, &MindmapViewImpl::setSubtreeLayoutSideways,
                       SLOT(setSubtreeLayoutSideways()) }
                << Entry { Layout::LayoutSandwich, &MindmapViewImpl::setSubtreeLayoutSandwich,
                       SLOT(setSubtreeLayoutSandwich()) };
    }
    // The star layout does not hang on a feature, so the list is never empty. The forms below
    // still ask for one of the two features, so a chooser with the star as its only layout is not
    // shown.
    entries << Entry { Layout::LayoutStar, &MindmapViewImpl::setSubtreeLayoutStar,
        SLOT(setSubtreeLayoutStar()) };

    if (menu) {
        // Uses the same command as "Set As Central". For an idea that is already central,
        // setIsCentral() makes it the rotation center again.
        if (st.central && selMenuMenuFeature(selMenuFeatureThreeDView))
            menu->addAction(tr("&Set Rotation Center Here"), this, &MindmapViewImpl::setIsCentral);
        if (st.central && (simpleLists || trees)) {
            QMenu *layouts = menu->addMenu(tr("&Layout"));
            for (const Entry &entry : entries) {
                QAction *action = layouts->addAction(selMenuLayoutIcon(entry.layout, selMenuMenuIconSize),
                    Global::Enums::subtreeLayoutLabel(entry.layout), this, entry.setter);
                action->setCheckable(true);
                // The tick is set once from the layout the idea has on the current layer.
                action->setChecked(entry.layout == current);
            }
        }
        if (!st.central)
            menu->addAction(tr("&Set As Central"), this, &MindmapViewImpl::setIsCentral);
        LinkNode *parentLink = idea->parentLink(layer);
        IdeaNode *parent = parentLink ? parentLink->fromIdea() : nullptr;
        // Three things must hold: the idea hangs below a parent, that parent is laid out as a
        // simple list, and a sibling link follows. An idea without a parent link stops at the
        // first, so parentLink is not null in the sibling lookup.
        if (parent && Global::Enums::isSimpleListLayout(parent->subtreeLayout(layer))
            && parent->nextSiblingLink(layer, parentLink, true)) {
            menu->addAction(tr("Set As &Last List Item"), this, &MindmapViewImpl::setNewEndOfList);
            menu->addSeparator();
        }
        return;
    }
    if (st.central && (simpleLists || trees)) {
        // The inner pie wears the icon of the current layout, so the outer pie shows the present
        // state before the inner one is opened.
        auto *layouts = new UIUtil::PieMenu(selMenuLayoutIcon(current, pie->iconSize()), pie->parentWidget(),
            nullptr, selMenuLayoutPieInner, selMenuLayoutPieOuter);
        for (const Entry &entry : entries) {
            // The pie has no room for the sandwich layout.
            if (entry.layout != Layout::LayoutSandwich)
                layouts->insertItem(selMenuLayoutIcon(entry.layout, pie->iconSize()), this, entry.slot);
        }
        if (selMenuMenuFeature(selMenuFeatureAutoArrange) && hasBelow)
            layouts->insertItem(
                selMenuMenuIcon("arrangemindmap", pie->iconSize()), this, SLOT(selectedIdeasArrange()));
        pie->insertItem(layouts);
    } else if (!st.central && selMenuMenuFeature(selMenuFeatureAutoArrange) && hasBelow) {
        // An idea that is not central gets no layout pie, so its arrange entry goes straight into
        // the outer one.
        pie->insertItem(
            selMenuMenuIcon("arrangemindmap", pie->iconSize()), this, SLOT(selectedIdeasArrange()));
    }
}

void MindmapViewImpl::addSelectionItemEntries(QMenu *menu, const SelectionMenuState &st)
{
    if (!st.fromTitleEditor && !st.readOnly) {
        if (st.oneIdeaOnly()) {
            // Counting before and after shows whether the helper added a line. In an empty menu
            // the count stays 0, separated is false, and the second call below puts the line
            // between the first entries and "Edit Title".
            const int before = menu->actions().size();
            selMenuAddConditionalSeparator(menu);
            // The title entry gets a separator of its own only when the one above was not added.
            const bool separated = menu->actions().size() > before;
            // An empty text means that the idea has no edit action of its own to offer.
            const QString editText = st.lastIdea->editActionText();
            if (!editText.isEmpty())
                menu->addAction(editText, this, &MindmapViewImpl::selectedItemsEditAction);
            if (selMenuMenuFeature(selMenuFeatureConvertIdeas)) {
                auto *convert = new QMenu(tr("C&onvert to"), menu);
                QList<int> kinds { Document::IdeaNodeTypes::Text };
                if (selMenuOptions() && selMenuOptions()->enableAddHyperlinks()
                    && selMenuMenuFeature(selMenuFeatureAddHyperlinkIdeas))
                    kinds << Document::IdeaNodeTypes::Hyperlink;
                if (selMenuMenuFeature(selMenuFeatureAddTableOfContents))
                    kinds << Document::IdeaNodeTypes::TOC;
                for (int kind : kinds) {
                    QAction *action = convert->addAction(Document::NodeTypes::typeName(kind));
                    action->setData(kind);
                    // The kind is captured by value, because the loop variable is gone by the time
                    // an entry is chosen.
                    connect(
                        action, &QAction::triggered, this, [this, kind] { selectedItemsConvertNode(kind); });
                }
                // Text is listed unconditionally, so a single entry means that no other kind is
                // enabled and the sub-menu is dropped. With the table of contents enabled there
                // are two entries and it stays. The unused one is deleted here instead of living
                // on as a child of the menu.
                if (convert->actions().size() > 1)
                    menu->addMenu(convert);
                else
                    delete convert;
            }
            if (!separated)
                selMenuAddConditionalSeparator(menu);
            menu->addAction(tr("&Edit Title"), this, &MindmapViewImpl::selectedItemsTitleEditAction);
        }
        if (st.ideas == 0 && st.links == 1 && st.linkEntries) {
            selMenuAddConditionalSeparator(menu);
            menu->addAction(tr("&Edit Title"), this, &MindmapViewImpl::selectedItemsTitleEditAction);
        }
    }
    if (selMenuMenuFeature(selMenuFeatureRequiredWordCount) && st.ideas == 1 && st.central) {
        QAction *action = menu->addAction(
            tr("Edit Required &Word Count"), this, &MindmapViewImpl::enterRequiredWordCount);
        // Offered where it always stands, but a locked map or a presentation is not changed, and the
        // command asks only when the one idea is all that is selected.
        action->setEnabled(!st.readOnly && st.links == 0);
    }
}

void MindmapViewImpl::addSelectionBranchEntries(
    QMenu *menu, UIUtil::PieMenu *pie, const SelectionMenuState &st)
{
    if (!selMenuMenuFeature(selMenuFeatureCollapseExpandSubtree) || st.readOnly || st.ideas < 1
        || st.links != 0 || !st.ideaEntries)
        return;
    // The two answers are independent. A selection with both collapsed and expanded branches gets
    // entries for expanding and for collapsing.
    const bool someCollapsed = subtreeStateBelowSelection(true) == 1;
    const bool someExpanded = subtreeStateBelowSelection(false) == 1;
    // With nothing to expand or collapse the whole block is left out, including the "only" entries
    // at its end.
    if (!someCollapsed && !someExpanded)
        return;
    const int size = st.iconSize;
    selMenuAddConditionalSeparator(menu);
    if (someCollapsed) {
        selMenuAddSelectionEntry(menu, pie, selMenuMenuIcon("showsubtree", size),
            tr("E&xpand Next Branch Level"), this, [this] { expandSubtreeIdeas(); });
        if (menu)
            menu->addAction(selMenuMenuIcon("showsubtree", size), tr("Expand &All Branch Levels"), this,
                &MindmapViewImpl::expandEntireSubtreeIdeas);
    }
    if (someExpanded)
        selMenuAddSelectionEntry(menu, pie, selMenuMenuIcon("hidesubtree", size), tr("C&ollapse Branch"),
            this, [this] { collapseSubtreeIdeas(); });
    // The pie keeps to one step of expanding and to collapsing; the entries for showing a single
    // branch appear only in the menu.
    if (!menu)
        return;
    if (canCollapseEverythingButSubtreeIdeas())
        menu->addAction(
            tr("&Show this Branch only"), this, &MindmapViewImpl::collapseEverythingButSubtreeIdeas);
    if (canCollapseEverythingButNextSubtreeIdeas())
        menu->addAction(
            tr("Show n&ext Branch only"), this, &MindmapViewImpl::collapseEverythingButNextSubtreeIdeas);
    if (canCollapseEverythingButPreviousSubtreeIdeas())
        menu->addAction(tr("Show p&revious Branch only"), this,
            &MindmapViewImpl::collapseEverythingButPreviousSubtreeIdeas);
}

void MindmapViewImpl::addSelectionFlagEntries(QMenu *menu, const SelectionMenuState &st)
{
    const int layer = st.layer;
    const int size = selMenuMenuIconSize;
    const bool anyItems = (st.ideas >= 1 && st.ideaEntries) || (st.links >= 1 && st.linkEntries);
    // Ideas and links are joined under their common base, so one test covers the flags that both
    // kinds have.
    QVector<DrawableNode *> items;
    for (IdeaNode *idea : st.selectedIdeas)
        items << idea;
    for (LinkNode *link : st.selectedLinks)
        items << link;

    if (selMenuMenuFeature(selMenuFeatureShowHideInTextView) && anyItems && selMenuOptions()
        && selMenuOptions()->enableHideIdeaInTextView()) {
        selMenuAddConditionalSeparator(menu);
        // Both directions are tested apart, so a mixed selection gets both entries: with two items
        // shown and one hidden, "Hide" and "Show" are offered together.
        const bool someShown = std::any_of(
            items.begin(), items.end(), [layer](DrawableNode *d) { return d->showInTextView(layer); });
        const bool someHidden = std::any_of(
            items.begin(), items.end(), [layer](DrawableNode *d) { return !d->showInTextView(layer); });
        if (someShown)
            menu->addAction(selMenuComposedMenuIcon("delete", "textview", size), tr("Hide in Text View"),
                this, &MindmapViewImpl::hideSelectedItemsInTextView);
        if (someHidden)
            menu->addAction(selMenuMenuIcon("textview", size), tr("Show in Text View"), this,
                &MindmapViewImpl::showSelectedItemsInTextView);
    }
    const bool ideasOnly = st.ideas >= 1 && st.links == 0 && st.ideaEntries;
    const QVector<IdeaNode *> &ideas = st.selectedIdeas;
    // Title entries make sense only if a title exists, so at least one selected idea must have a
    // title that is not empty.
    if (selMenuMenuFeature(selMenuFeatureShowHideTitleInTextView) && ideasOnly
        && std::any_of(ideas.begin(), ideas.end(), [](IdeaNode *i) { return !i->title().isEmpty(); })
        && selMenuOptions() && selMenuOptions()->enableHideTitleInTextView()) {
        selMenuAddConditionalSeparator(menu);
        // A title counts as shown only if its idea is shown too. An idea hidden in the text view
        // whose title flag is on therefore falls under "Show Title". The two tests are exact
        // opposites, so each idea counts for one of the entries.
        if (std::any_of(ideas.begin(), ideas.end(),
                [layer](IdeaNode *i) { return i->showInTextView(layer) && i->showTitleInTextView(layer); }))
            menu->addAction(selMenuComposedMenuIcon("delete", "textview", size),
                tr("Hide Title in Text View"), this, &MindmapViewImpl::hideSelectedItemsTitleInTextView);
        if (std::any_of(ideas.begin(), ideas.end(),
                [layer](IdeaNode *i) { return !i->showInTextView(layer) || !i->showTitleInTextView(layer); }))
            menu->addAction(selMenuMenuIcon("textview", size), tr("Show Title in Text View"), this,
                &MindmapViewImpl::showSelectedItemsTitleInTextView);
    }
    // Only a text idea with nothing below it on this layer can be split. The count is tested
    // first, because lastIdea is null when no idea is selected.
    if (selMenuMenuFeature(selMenuFeatureSplitIdeas) && st.ideas == 1 && st.links == 0
        && st.lastIdea->subtype() == Document::IdeaNodeTypes::Text
        && st.lastIdea->subtreeIdeas(layer, true).isEmpty())
        menu->addAction(
            selMenuMenuIcon("textview", size), tr("&Split Idea"), this, &MindmapViewImpl::splitIdeas);

    if (selMenuMenuFeature(selMenuFeatureIdeaAndLinkStyle) && selMenuOptions()
        && selMenuOptions()->enableIdeaAndLinkStyle()) {
        if (st.ideaEntries && st.ideas >= 1 && st.links == 0) {
            selMenuAddConditionalSeparator(menu);
            // qOverload<>() selects the slot without parameters; the bare name would be ambiguous
            // if it has further overloads.
            if (std::any_of(ideas.begin(), ideas.end(), [](IdeaNode *i) { return i->isStyle(); }))
                menu->addAction(selMenuComposedMenuIcon("delete", "ideastyle", size), tr("Undefine as Style"),
                    this, qOverload<>(&MindmapViewImpl::unsetIsStyleIdeas));
            if (std::any_of(ideas.begin(), ideas.end(), [](IdeaNode *i) { return !i->isStyle(); }))
                menu->addAction(selMenuMenuIcon("ideastyle", size), tr("Define as Style"), this,
                    qOverload<>(&MindmapViewImpl::setIsStyleIdeas));
            if (st.ideas == 1)
                menu->addAction(
                    tr("Set As Default Style"), this, &MindmapViewImpl::setDefaultIdeaStyleFromIdea);
        }
        const QVector<LinkNode *> &links = st.selectedLinks;
        const bool someStyle
            = std::any_of(links.begin(), links.end(), [](LinkNode *l) { return l->isStyle(); });
        // An untitled link that is not a style counts for neither entry, so it cannot be defined
        // as one. If only such links are selected, the block and its separator are skipped.
        const bool someNotStyle = std::any_of(
            links.begin(), links.end(), [](LinkNode *l) { return !l->isStyle() && !l->title().isEmpty(); });
        if (st.linkEntries && st.links >= 1 && st.ideas == 0 && (someStyle || someNotStyle)) {
            selMenuAddConditionalSeparator(menu);
            if (someStyle)
                menu->addAction(selMenuComposedMenuIcon("delete", "linkstyle", size), tr("Undefine as Style"),
                    this, qOverload<>(&MindmapViewImpl::unsetIsStyleLinks));
            if (someNotStyle)
                menu->addAction(selMenuMenuIcon("linkstyle", size), tr("Define as Style"), this,
                    qOverload<>(&MindmapViewImpl::setIsStyleLinks));
        }
    }
    // Looks at ideas only. With links alone the list is empty, std::any_of gives false twice, and
    // neither a separator nor an entry is added.
    if (selMenuMenuFeature(selMenuFeatureTestCoach)) {
        const bool someDone
            = std::any_of(ideas.begin(), ideas.end(), [](IdeaNode *i) { return i->taskDone(); });
        const bool someOpen
            = std::any_of(ideas.begin(), ideas.end(), [](IdeaNode *i) { return !i->taskDone(); });
        if (someDone || someOpen)
            selMenuAddConditionalSeparator(menu);
        if (someDone)
            menu->addAction(selMenuMenuIcon("tasknotdone", size), tr("Set Task Not Done"), this,
                &MindmapViewImpl::taskUndoneItems);
        if (someOpen)
            menu->addAction(selMenuMenuIcon("taskdone", size), tr("Set Task Done"), this,
                &MindmapViewImpl::taskDoneItems);
    }
    if (selMenuMenuFeature(selMenuFeatureLockIdeas) && selMenuOptions()
        && selMenuOptions()->enableLockIdeas()) {
        // Tested over ideas and links together, so one locked link among free ideas is enough to
        // offer "Unlock" beside "Lock".
        const bool someLocked
            = std::any_of(items.begin(), items.end(), [](DrawableNode *d) { return d->isLocked(); });
        const bool someFree
            = std::any_of(items.begin(), items.end(), [](DrawableNode *d) { return !d->isLocked(); });
        if (someLocked || someFree)
            selMenuAddConditionalSeparator(menu);
        if (someLocked)
            menu->addAction(
                selMenuMenuIcon("unlock", size), tr("Unlock"), this, &MindmapViewImpl::unlockItems);
        if (someFree)
            menu->addAction(selMenuMenuIcon("lock", size), tr("Lock"), this, &MindmapViewImpl::lockItems);
    }
}

void MindmapViewImpl::addSelectionSizeEntries(QMenu *menu, UIUtil::PieMenu *pie, const SelectionMenuState &st)
{
    // The size commands take ideas and links in any mix, so one item of either kind is enough.
    if (st.ideas < 1 && st.links < 1)
        return;
    const int size = st.iconSize;
    selMenuAddSelectionEntry(
        menu, pie, selMenuMenuIcon("plus", size), tr("E&xpand"), this, [this] { editExpand(); });
    selMenuAddSelectionEntry(
        menu, pie, selMenuMenuIcon("minus", size), tr("Sh&rink"), this, [this] { editShrink(); });
}

void MindmapViewImpl::addSelectionShapeEntries(QMenu *menu, const SelectionMenuState &st)
{
    Canvas *map = canvas();
    // Changing the stacking order is offered only in an untilted view. qFuzzyIsNull() lets a tiny
    // rounding remainder of the tilt pass as zero. The canvas is tested because it receives the
    // two signals below.
    if (!st.fromTitleEditor && st.ideas == 1 && st.ideaEntries && map && qFuzzyIsNull(tilt())) {
        selMenuAddConditionalSeparator(menu);
        QMenu *arrange = menu->addMenu(tr("&Arrange"));
        arrange->addAction(tr("Move To &Front"), map, &Canvas::moveToFront);
        arrange->addAction(tr("Move To &Back"), map, &Canvas::moveToBack);
    }
    if (st.ideas >= 1 && st.links == 0 && st.ideaEntries) {
        if (selMenuMenuFeature(selMenuFeatureFlipIdea)) {
            selMenuAddConditionalSeparator(menu);
            QMenu *flip = menu->addMenu(tr("&Flip"));
            flip->addAction(tr("&Left/Right"), this, &MindmapViewImpl::mirrorHorizontal);
            flip->addAction(tr("&Up/Down"), this, &MindmapViewImpl::mirrorVertical);
        }
        if (selMenuMenuFeature(selMenuFeatureRotateIdea)) {
            QMenu *rotate = menu->addMenu(tr("&Rotate"));
            rotate->addAction(selMenuMenuIcon("rotatepageclockwise", selMenuMenuIconSize), tr("C&lockwise"),
                this, &MindmapViewImpl::rotateClockwise);
            rotate->addAction(selMenuMenuIcon("rotatepagecounterclockwise", selMenuMenuIconSize),
                tr("&Counter-Clockwise"), this, &MindmapViewImpl::rotateCounterClockwise);
        }
        if (selMenuMenuFeature(selMenuFeatureAlignIdeaTitle)) {
            QMenu *align = menu->addMenu(tr("&Align Title"));
            // Several ideas may have their titles in different places, so -1 is used instead of
            // any one idea's location.
            const int location = st.ideas == 1 ? st.lastIdea->titleLocation() : -1;
            const struct
            {
                // QT_TR_NOOP only marks the text for translation. The translated text is fetched
                // by tr() in the loop below, when the menu is built.
                const char *text;
                int location;
                void (MindmapViewImpl::*slot)();
            } entries[] = {
                { QT_TR_NOOP("&Center Title"), Global::Enums::TitleOnTop,
                    &MindmapViewImpl::centerAlignTitle },
                { QT_TR_NOOP("&Title Underneath"), Global::Enums::TitleUnderneath,
                    &MindmapViewImpl::underneathAlignTitle },
                { QT_TR_NOOP("Title &Hidden"), Global::Enums::TitleInvisible, &MindmapViewImpl::hideTitle },
                { QT_TR_NOOP("Title &Above"), Global::Enums::TitleAbove, &MindmapViewImpl::aboveAlignTitle },
            };
            for (const auto &entry : entries) {
                QAction *action = align->addAction(tr(entry.text), this, entry.slot);
                action->setCheckable(true);
                action->setChecked(entry.location == location);
            }
        }
    }
    // The appearance entries go into their own sub-menu below other entries.
    QMenu *appearance = menu;
    // In a menu that is still empty the color entries go in directly, which spares the user a menu
    // made of a single sub-menu.
    if (!menu->actions().isEmpty())
        appearance = new QMenu(tr("&Appearance"), menu);
    MindmapViewManager *manager = mapViewManager();
    if (manager) {
        if (st.ideas == 0 && st.linkEntries)
            appearance->addAction(tr("&Line Color..."), manager, &MindmapViewManager::lineColorDialog);
        appearance->addAction(tr("&Fill Color..."), manager, &MindmapViewManager::fillColorDialog);
        // One selected item with a fill color of its own is enough to offer the way back to the
        // automatic color; if all are automatic already, the entry is left out.
        bool someManual = false;
        for (IdeaNode *idea : st.selectedIdeas)
            someManual = someManual || !idea->useAutomaticFillColor();
        for (LinkNode *link : st.selectedLinks)
            someManual = someManual || !link->useAutomaticFillColor();
        if (someManual)
            appearance->addAction(tr("Use &Automatic Fill Color"), manager,
                &MindmapViewManager::setSelectedItemsUseAutomaticFillColor);
    }
    // Only a separate sub-menu may be deleted; without this test an empty menu of the caller would
    // be destroyed. It stays empty when there is no manager.
    if (appearance != menu) {
        if (appearance->actions().isEmpty())
            delete appearance;
        else
            menu->addMenu(appearance);
    }
    // Needs at least one idea or link that is defined as a style, otherwise there would be nothing
    // to apply.
    if (selMenuMenuFeature(selMenuFeatureIdeaAndLinkStyle) && (hasStyleIdeas() || hasStyleLinks())) {
        QMenu *styles = menu->addMenu(tr("&Style"));
        if (st.ideaEntries && st.ideas >= 1)
            fillIdeaStylePopup(styles, selMenuMenuIconSize);
        if (st.linkEntries && st.links >= 1) {
            // Both halves start with their own "default": a line keeps them apart.
            if (!styles->isEmpty())
                styles->addSeparator();
            fillLinkStylePopup(styles, selMenuMenuIconSize);
        }
    }
}

void MindmapViewImpl::addSelectionStatusEntries(QMenu *menu, const SelectionMenuState &st)
{
    if (!selMenuMenuFeature(selMenuFeatureIdeaStatus) || st.ideas < 1 || !m_ideaMapStyle)
        return;
    // The list must describe the menu being built now, because the handler accepts only actions
    // found in it.
    m_statusActions.clear();
    const int common = currentStatus();
    auto *status = new QMenu(tr("Set S&tatus"), menu);
    // One connection on the menu serves all its entries; the handler reads the status from the
    // data of the action it receives.
    connect(status, &QMenu::triggered, this, &MindmapViewImpl::handleSelectedItemsChangeIdeaStatusClicked);
    const QStringList names = m_ideaMapStyle->ideaStatusMarkerFileNameList();
    const QStringList texts = m_ideaMapStyle->ideaStatusMarkerTextList();
    IconDB::MarkerDatabase *markers = IconDB::MarkerDatabaseImpl::Instance();
    // Lists of different lengths: only the markers that have both a picture and a text.
    const int count = qMin(names.size(), texts.size());
    for (int index = 0; index < count; ++index) {
        if (!markers || !markers->contains(names.at(index)))
            continue;
        QAction *action = status->addAction(QIcon(markers->pixmap(names.at(index))), texts.at(index));
        // The data holds the position in the style's list, not the row in the menu. If the marker
        // at index 1 is unknown, the rows 0 and 1 carry 0 and 2.
        action->setData(index);
        // Only the status in use becomes checkable, so the other entries show no empty check box.
        if (index == common) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        m_statusActions.append(action);
    }
    // No usable marker means no entry. The list of status actions is then empty as well, so no
    // pointer into the deleted menu remains in it.
    if (status->actions().isEmpty())
        delete status;
    else
        menu->addMenu(status);
}

void MindmapViewImpl::addSelectionOneIdeaEntries(QMenu *menu, const SelectionMenuState &st)
{
    if (!st.oneIdeaOnly())
        return;
    addShowMenuEntries(menu, st.readOnly ? 1 : 0);
    IdeaNode *idea = st.lastIdea;
    // The numbering direction is offered only for a central idea in star layout on a map that may
    // be changed.
    if (selMenuMenuFeature(selMenuFeatureChangeOrderOrientation) && !st.readOnly
        && idea->subtreeLayout(st.layer) == Layout::LayoutStar && st.central) {
        QMenu *renumber = menu->addMenu(tr("Re&number Orientation"));
        const bool clockwise = idea->orientation(st.layer) == Global::Enums::OrientationClockwise;
        QAction *cw = renumber->addAction(selMenuMenuIcon("rotateclockwise", selMenuMenuIconSize),
            tr("C&lockwise"), this, &MindmapViewImpl::setRenumberClockwise);
        cw->setCheckable(true);
        cw->setChecked(clockwise);
        QAction *ccw = renumber->addAction(selMenuMenuIcon("rotatecounterclockwise", selMenuMenuIconSize),
            tr("&Counter-Clockwise"), this, &MindmapViewImpl::setRenumberCounterClockwise);
        ccw->setCheckable(true);
        // Both ticks come from one value, so exactly one is set. Any orientation other than
        // clockwise shows as counter-clockwise.
        ccw->setChecked(!clockwise);
    }
}

void MindmapViewImpl::addSelectionLinkEntries(QMenu *menu, const SelectionMenuState &st)
{
    if (st.ideas != 0 || st.links < 1 || !st.linkEntries)
        return;
    // The last link stands for the whole selection when the entries are chosen. If it is a
    // reference and the others are not, only "Change To Link" appears.
    LinkNode *link = st.lastLink;
    if (selMenuMenuFeature(selMenuFeatureChangeLinkToReference)) {
        if (link->isReference())
            menu->addAction(tr("Change To &Link"), this, &MindmapViewImpl::changeLinkToLink);
        else
            menu->addAction(tr("Change To &Reference"), this, &MindmapViewImpl::changeLinkToReference);
    }
    if (link->lineStyle() == 1) {
        menu->addAction(tr("Turn Into &Polygon"), this, &MindmapViewImpl::turnLinkIntoPolygon);
    } else {
        // The curve entry needs exactly three or four points, so a line with two or five gets
        // neither shape entry.
        const int points = link->points().count();
        if (points == 3 || points == 4)
            menu->addAction(tr("Turn Into &Curve"), this, &MindmapViewImpl::turnLinkIntoCurve);
    }
    // Only a link that points one way can be reversed; other directions get no entry.
    if (link->direction() == Global::Enums::DirectionLeftToRight
        || link->direction() == Global::Enums::DirectionRightToLeft)
        menu->addAction(tr("Reverse D&irection"), this, &MindmapViewImpl::reverseLinkDirection);
}

void MindmapViewImpl::addSelectionLayerEntries(QMenu *menu, const SelectionMenuState &st)
{
    if (!selMenuMenuFeature(selMenuFeatureLayers) || layerCount() <= 1)
        return;
    QMenu *layers = menu->addMenu(tr("&Layers"));
    QMenu *showOn = layers->addMenu(tr("&Show on Layer"));
    const QStringList names = layerNames();
    // Nothing here makes layer names unique, so the entry carries the index of its layer as data
    // and not just the name.
    for (int index = 0; index < names.size(); ++index)
        showOn->addAction(names.at(index))->setData(index);
    connect(showOn, &QMenu::triggered, this, &MindmapViewImpl::showSelectedIdeasOnLayerActionClicked);
    QAction *only = layers->addAction(tr("Show &only on this layer"), this,
        &MindmapViewImpl::showSelectedIdeasOnlyOnCurrentLayerActionClicked);
    QAction *hide = layers->addAction(
        tr("&Hide on this Layer"), this, &MindmapViewImpl::hideSelectedIdeasOnLayerActionClicked);
    // On a read-only map the entries stay where they always stand, but the three commands refuse.
    showOn->setEnabled(!st.readOnly);
    only->setEnabled(!st.readOnly);
    hide->setEnabled(!st.readOnly);
}

// ---- the commands behind the menu

void MindmapViewImpl::handleSelectedItemsChangeIdeaStatusClicked(QAction *action)
{
    if (isReadOnly() || !hasSelection() || !m_ideaMapStyle || !action)
        return;
    // An action of a menu built before the last one stands for nothing any more.
    if (!m_statusActions.contains(action))
        return;
    const int index = action->data().toInt();
    const QStringList texts = m_ideaMapStyle->ideaStatusMarkerTextList();
    // The index is checked against the list as it is now, because the style may have changed since
    // the menu was built.
    if (index < 0 || index >= texts.size())
        return;
    beginCanvasUpdate();
    beginChangeBatch();
    {
        const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
        VeltoUtil::OperationStack *stack = opStack();
        // One handle spans the whole loop, so the ideas change under a single operation. It ends
        // with the inner block, before the change batch and the canvas update are closed.
        const VeltoUtil::OperationHandle handle = stack
            ? stack->createOperationHandle(tr("set status to %1").arg(texts.at(index)), true)
            : VeltoUtil::OperationHandle();
        for (const QPointer<IdeaNode> &idea : selectedIdeas()) {
            if (idea)
                idea->setStatus(index);
        }
    }
    endChangeBatch();
    endCanvasUpdate();
}

void MindmapViewImpl::enterRequiredWordCount()
{
    // Offered on a locked map too; the word count of a locked map or a presentation stays.
    if (isReadOnly())
        return;
    IdeaNode *idea = IdeaNode::toIdeaNode(singleSelectedChild());
    if (!idea)
        return;
    // Read before the dialog opens, so the answer goes to the layer it was asked for even if the
    // current layer changes meanwhile.
    const int layer = currentLayer();
    const int before = idea->requiredWordCount(layer);
    // The dialog runs its own event loop, during which the idea can be deleted or the map become
    // read-only. Hence the guarded pointer and the second read-only check after it.
    QPointer<IdeaNode> guard(idea);
    bool ok = false;
    const int value = UIUtil::inputInteger(
        this, tr("Required Number of Words"), tr("Required Number of Words:"), before, 0, 2147483647, 1, &ok);
    // Confirming the old number counts as no change, so no operation is created for it.
    if (!ok || value == before || !guard || isReadOnly())
        return;
    VeltoUtil::OperationStack *stack = opStack();
    const VeltoUtil::OperationHandle handle = stack
        ? stack->createOperationHandle(tr("Set Required Word Count"), false)
        : VeltoUtil::OperationHandle();
    guard->setRequiredWordCount(layer, value);
    setShowWordCount(true);
}

void MindmapViewImpl::hideSelectedIdeasOnLayerActionClicked()
{
    // The entry stays in the menu of a locked map, but nothing is hidden there.
    if (isReadOnly() || !hasSelection())
        return;
    const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
    const int layers = layerCount();
    const QVector<QPointer<IdeaNode>> ideas = selectedIdeas();
    // An idea has to be visible on two layers, so that one is left after hiding it here. Visible
    // on layers 0 and 2 gives a count of 2 and passes; visible on layer 0 alone gives 1 and does
    // not. The loop stops at the second hit.
    auto visibleElsewhere = [layers](const IdeaNode *idea) {
        int count = 0;
        for (int layer = 0; layer < layers && count < 2; ++layer) {
            if (idea->isVisible(layer))
                ++count;
        }
        return layers >= 1 && count > 1;
    };
    QStringList stuck;
    for (const QPointer<IdeaNode> &idea : ideas) {
        if (idea && !visibleElsewhere(idea))
            stuck << idea->title();
    }
    // All or nothing: a single idea that would vanish from every layer keeps the others from being
    // hidden too.
    if (stuck.isEmpty()) {
        const int layer = currentLayer();
        VeltoUtil::OperationStack *stack = opStack();
        const VeltoUtil::OperationHandle handle = stack
            ? stack->createOperationHandle(
                tr("Hide ideas on layer '%1'").arg(layerNames().value(layer)), true)
            : VeltoUtil::OperationHandle();
        for (const QPointer<IdeaNode> &idea : ideas) {
            if (idea)
                idea->setVisible(layer, false);
        }
        return;
    }
    const QMessageBox::StandardButton answer = UIUtil::questionMessage(this, tr("Cannot hide ideas"),
        tr("Cannot hide ideas '%1' on this layer because they are not visible elsewhere. Do you want to "
           "select "
           "these ideas?")
            .arg(stuck.join(QLatin1Char(','))),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    beginChangeBatch();
    // A yes hides nothing. It only takes the ideas that could be hidden out of the selection, so
    // the stuck ones remain selected. Pointers and visibility are tested afresh, since both may
    // have changed while the question was open.
    for (const QPointer<IdeaNode> &idea : ideas) {
        if (idea && visibleElsewhere(idea))
            idea->setSelected(false);
    }
    endChangeBatch();
}

} // namespace Velto::MMView
