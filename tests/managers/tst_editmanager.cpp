/*
 * Tests the edit manager against a scripted view inside a real container and main window. Window
 * builds that setting with two LogViews, whose `yes` set decides what the manager may enable and
 * whose `log` records the commands that come back. Focusing a view attaches it to the manager, and
 * activating it makes the manager query the view and update its actions and widgets. A test
 * therefore sets the view's answers first, calls activate(), and then triggers actions or emits
 * widget signals. Features are read while the Window is built, so they have to be overridden
 * before that.
 */
#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/docks/dockwidgetmanager.h"
#include "app/menus/popupmenumanager.h"
#include "app/views/cameraview.h"
#include "app/views/editview.h"
#include "app/widgetset/coloractions.h"
#include "app/widgetset/combobox.h"
#include "app/widgetset/fontcombobox.h"
#include "app/widgetset/toolbuttonmenus.h"
#include "document/core/doc.h"
#include "document/core/docguard.h"
#include "foundation/features/featuremanager.h"
#include "foundation/features/features.h"
#include "main/container/containerfactoryimpl.h"
#include "managers/edit/editmanager.h"
#include "managers/edit/editmanageruiwidgets.h"
#include "widgets/dialogscript.h"
#include "widgets/piemenu/piemenu.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using Velto::EditMan::EditManager;
using Velto::EditMan::EditView;
using Velto::FeatureMan::FeatureManager;
using Velto::UIUtil::DialogScript;

namespace {

// An edit view that answers every can-query from `yes`, logs the commands it receives and the queries
// it is asked.
class LogView : public QWidget, public EditView
{
    Q_OBJECT

public:
    // The view tracks its own focus from the start, which is how the manager finds it once a test
    // focuses it.
    explicit LogView(Velto::VeltoBase::Container *container)
        : EditView(container)
    {
        setFocusPolicy(Qt::StrongFocus);
        trackFocus(this, this);
    }

    // Besides the can-queries it holds "mime", "entire" and "begin", which are answered without
    // going through can() and so never appear in `asked`.
    QSet<QString> yes;
    // Grows by one entry per query and is not reset between refreshes, so tests work with counts
    // or differences.
    QStringList asked;
    QStringList log;
    // Counted apart from `asked`, because the manager keeps this answer between refreshes and the
    // two counts differ.
    int mimeQuestions = 0;
    QString family;
    // -1 stands for no single size and is shown as an empty size box.
    int pointSize = -1;
    int bold = 0;
    Qt::Alignment align;
    // 0 is normal text, 1 superscript and 2 subscript, the same numbers that
    // setTextVerticalAlignment() receives.
    int vertical = 0;
    QColor color = Qt::blue;
    QFont font = QFont(QStringLiteral("Liberation Serif"), 14);

    // Records the query before answering, so a refused query is counted too.
    bool can(const char *query)
    {
        asked << QLatin1String(query);
        return yes.contains(QLatin1String(query));
    }

    bool canCopy() override { return can("copy"); }
    bool canCut() override { return can("cut"); }
    bool canPaste() override { return can("paste"); }
    bool canPasteAtPos() override { return can("pasteAtPos"); }
    bool canDelete() override { return can("delete"); }
    bool canExpand() override { return can("expand"); }
    bool canShrink() override { return can("shrink"); }
    bool canSelectAll() override { return can("selectAll"); }
    bool hasSelection() override { return can("selection"); }
    bool canPasteMimeData(const QMimeData *) override
    {
        ++mimeQuestions;
        return yes.contains(QStringLiteral("mime"));
    }
    bool canFormatText() override { return can("format"); }
    bool canSetTextBackgroundColor() override { return can("highlight"); }
    bool canSetSuperscriptSubscript() override { return can("superSub"); }
    bool canSetHorizontalAlignment() override { return can("hAlign"); }
    bool canSetVerticalAlignment() override { return can("vAlign"); }
    bool canSetListStyle() override { return can("list"); }
    bool canEditNotes() override { return can("notes"); }
    bool canGoToNextNote() override { return can("next"); }
    bool canGoToPreviousNote() override { return can("previous"); }
    bool canShowParagraphStructure() override { return can("paragraphs"); }
    bool isEntireContentSelected() override { return yes.contains(QStringLiteral("entire")); }
    bool beginFontDialog() override { return yes.contains(QStringLiteral("begin")); }

    QString currentFontFamily() override { return family; }
    int currentFontPointSize() override { return pointSize; }
    int currentFontBold() override { return bold; }
    int formatQuestions = 0;
    // Only counts the question; the answer is that of the base class and not a scripted value.
    Velto::EditMan::TextFormat currentTextFormat() override
    {
        ++formatQuestions;
        return EditView::currentTextFormat();
    }
    Qt::Alignment alignment() override { return align; }
    int textVerticalAlignment() override { return vertical; }
    Velto::EditMan::ColorState currentTextColor() override { return { color, true }; }
    Velto::EditMan::FontState currentFont() override { return { font, true }; }

    void editCopy() override { log << "copy"; }
    void editCut() override { log << "cut"; }
    void editPaste() override { log << "paste"; }
    void editPasteAtPos() override { log << "pasteAtPos"; }
    void editDelete() override { log << "delete"; }
    void editExpand() override { log << "expand"; }
    void editShrink() override { log << "shrink"; }
    void editSelectAll() override { log << "selectAll"; }
    using EditView::setFontBold;
    // The using line above keeps other overloads of the base class visible, which this override
    // would otherwise hide. The flag is logged as a number, "bold 1" or "bold 0".
    void setFontBold(bool on) override { log << QStringLiteral("bold %1").arg(on); }
    void setFontFamily(const QString &f) override { log << "family " + f; }
    void setFontPointSize(int size) override { log << QStringLiteral("size %1").arg(size); }
    void setFontFamilyForIdeasUnderneath(const QString &f) override { log << "family below " + f; }
    void setFontPointSizeForIdeasUnderneath(int size) override
    {
        log << QStringLiteral("size below %1").arg(size);
    }
    void resetTextBackgroundColor() override { log << "reset"; }
    void resetTextBackgroundColorForIdeasUnderneath() override { log << "reset below"; }
    void setAlignment(Qt::Alignment flags) override
    {
        // Logged in hexadecimal so that combined flags can be read: centred both ways is 0x80 |
        // 0x4, logged as "align 0x84".
        log << QStringLiteral("align 0x%1").arg(int(flags), 0, 16);
    }
    void setTextVerticalAlignment(int v) override { log << QStringLiteral("vertical %1").arg(v); }
    void setListStyle(int style) override { log << QStringLiteral("list %1").arg(style); }
    void setTextColor(const QColor &c) override { log << "color " + c.name(); }
    void setCurrentFont(const QFont &f) override { log << "font " + f.family(); }
    void endFontDialog() override { log << "end"; }

signals:
    // Emitted by the tests to make the manager refresh. It has an effect only while this view is
    // the attached one.
    void stateChanged();
};

// The real container of a window with its managers set up, and two edit views in the window.
struct Window
{
    // The container gets its window before the actions are set up in it, and the views come last
    // because they need the container.
    Window()
    {
        container = Velto::VeltoApp::ContainerFactoryImpl().create();
        container->setDocWindow(&window);
        container->setupActions(&window);
        auto *central = new QWidget(&window);
        auto *layout = new QVBoxLayout(central);
        first = new LogView(container);
        second = new LogView(container);
        layout->addWidget(first);
        layout->addWidget(second);
        window.setCentralWidget(central);
        manager = container->editManager;
        // The resolver is shared by the whole process and captures this object. It answers with
        // `doc` for whatever object is asked about, so all guards in a test compete for one
        // document.
        Velto::DocLib::DocGuard::setCurrentDocumentResolver([this](QObject *) { return &doc; });
    }
    // The resolver goes first because it points into this object. The views are deleted while
    // their container still exists, and the container follows. `doc` and `window` are members and
    // outlast this body.
    ~Window()
    {
        Velto::DocLib::DocGuard::setCurrentDocumentResolver(nullptr);
        delete first;
        delete second;
        delete container.data();
    }
    // Shows the window and puts the focus on `view`, which the manager then serves.
    void focus(LogView *view)
    {
        // The window has to be visible and active before setFocus() can move the focus. Processing
        // events then delivers the change to the manager.
        window.show();
        QApplication::setActiveWindow(&window);
        view->setFocus();
        QApplication::processEvents();
    }
    // Focus alone only attaches the view. The notification is what makes the manager ask its
    // questions and enable actions.
    void activate(LogView *view)
    {
        focus(view);
        container->notifyManagedViewActivated(view);
    }
    const Velto::EditMan::EditManagerUIWidgets &w() const { return manager->widgets(); }
    // Takes a real lock under a foreign name and then tells the manager about it by hand. Both are
    // needed: the lock makes edits fail, and docLocked() updates the actions.
    void lockByOther()
    {
        other = std::make_unique<Velto::DocLib::DocGuard>(container.data(), QStringLiteral("OtherManager"));
        QVERIFY(other->lockDoc());
        manager->docLocked(QStringLiteral("OtherManager"));
    }

    QMainWindow window;
    // Guarded, so deleting it in the destructor does nothing if the container is already gone.
    QPointer<Velto::VeltoBase::Container> container;
    EditManager *manager = nullptr;
    LogView *first = nullptr;
    LogView *second = nullptr;
    Velto::DocLib::Doc doc;
    // Keeps the foreign guard alive after lockByOther() returns, and lets a test release the lock
    // through it.
    std::unique_ptr<Velto::DocLib::DocGuard> other;
};

// Separators become "-", so a whole menu with its grouping can be compared as one list of strings.
QStringList texts(const QList<QAction *> &actions)
{
    QStringList list;
    for (QAction *action : actions)
        list << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

// The clipboard takes ownership of the data object, so each call needs a new one. Each call also
// counts as a clipboard change, even when the text is the same.
void setClipboardText(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

// The master variant with every feature of the edit actions on.
Velto::FeatureMan::Features editingFeatures()
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    // The tests below show what hangs on these: 77 switches all edit actions, 93 expand and
    // shrink, 97 the format button, 155 the notes and 156 the paragraph structure.
    for (int feature : { 77, 93, 97, 155, 156 })
        features.setFeature(feature, true);
    return features;
}

// Leaves out "entire" and "begin" on purpose. They make the manager ask a question or end a font
// dialog, so tests that want this insert them.
const QSet<QString> everything = { "copy", "cut", "paste", "pasteAtPos", "delete", "expand", "shrink",
    "selectAll", "selection", "mime", "format", "highlight", "superSub", "hAlign", "vAlign", "list", "notes",
    "next", "previous", "paragraphs" };

} // namespace

// Qt Test runs a function once for each row of its _data companion, and init() runs before every
// row, so rows do not see each other's feature changes.
class TestEditManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void refreshFollowsAnswersAndLock_data();
    void refreshFollowsAnswersAndLock();
    void refreshShowsStateWithoutRunningCommands();
    void focusAttachesAndActivationRefreshes();
    void clipboardAnswerIsAskedOncePerChange();
    void commandsReachTheView_data();
    void commandsReachTheView();
    void listEntriesSendTheirStyles();
    void editMenuSeparatorOnlyAfterEntries_data();
    void editMenuSeparatorOnlyAfterEntries();
    void editsAreRefusedUnderAnotherLock();
    void ideasUnderneathQuestion_data();
    void ideasUnderneathQuestion();
    void sizeTextThatIsNoPositiveNumberIsIgnored_data();
    void sizeTextThatIsNoPositiveNumberIsIgnored();
    void colorAndFontDialogs();
    void popupEntries();
    void placementFollowsFeatures_data();
    void placementFollowsFeatures();
    void noActionsWithoutEditing();
    void viewInterfacesDoNothingWithoutContainer();
};

void TestEditManager::initTestCase()
{
    FeatureManager::create(FeatureManager::VeltoMasterSet);
}

// Restores the full set, since placementFollowsFeatures() and noActionsWithoutEditing() leave a
// reduced one behind.
void TestEditManager::init()
{
    FeatureManager::overrideFeatures(editingFeatures());
}

void TestEditManager::refreshFollowsAnswersAndLock_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QStringList>("enabled");
    // Has to keep the order of `members` in refreshFollowsAnswersAndLock(), because the lists are
    // compared entry by entry. The same holds for the shorter lists in the rows.
    const QStringList all = { "copy", "cut", "paste", "delete", "expand", "shrink", "selectAll", "font",
        "bold", "fontBox", "color", "highlighter", "superscript", "superSubButton", "alignLeft", "alignTop",
        "list", "addNote", "next", "previous", "paragraphs" };
    QTest::newRow("a view overriding nothing") << QStringList() << false << QStringList();
    QTest::newRow("every answer yes") << QStringList(everything.values()) << false << all;
    // The order of a set's values is arbitrary, which does no harm here: the test turns the
    // answers back into a set.
    QStringList noSelection = everything.values();
    noSelection.removeAll("selection");
    QStringList withoutSelection = all;
    // These five act on a selection and go off without one even though their own query says yes.
    // Paste, select all and the formatting stay enabled.
    for (const char *gone : { "copy", "cut", "delete", "expand", "shrink" })
        withoutSelection.removeAll(gone);
    QTest::newRow("no selection") << noSelection << false << withoutSelection;
    QStringList noMime = everything.values();
    noMime.removeAll("mime");
    // The view still answers yes to "paste"; the refused clipboard content alone has to disable
    // the action.
    QStringList withoutPaste = all;
    withoutPaste.removeAll("paste");
    QTest::newRow("clipboard not pasteable") << noMime << false << withoutPaste;
    // The button also serves vertical alignment here, so it is enabled although the superscript
    // action itself stays off.
    QTest::newRow("vertical alignment alone enables the super/subscript button")
        << QStringList { "vAlign" } << false << QStringList { "superSubButton", "alignTop" };
    // Copy is disabled along with the edits, although its slot would still work, as
    // editsAreRefusedUnderAnotherLock() shows. The colour and highlighter buttons stay enabled.
    QTest::newRow("locked by another manager")
        << QStringList(everything.values()) << true
        << QStringList { "color", "highlighter", "next", "previous", "paragraphs" };
}

void TestEditManager::refreshFollowsAnswersAndLock()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, locked);
    QFETCH(QStringList, enabled);
    // Set before the view is activated, so the paste answer belongs to known content and not to
    // what an earlier test left.
    setClipboardText(QStringLiteral("text"));
    Window f;
    f.first->yes = QSet<QString>(answers.begin(), answers.end());
    f.activate(f.first);
    // Locking comes after activation, so the row also shows that docLocked() updates actions that
    // were already enabled.
    if (locked)
        f.lockByOther();
    const auto &w = f.w();
    // Actions and widgets are mixed here. Their common base is QObject, and both have an "enabled"
    // property, which is read by name below.
    const QList<QPair<QString, QObject *>> members = { { "copy", w.copy }, { "cut", w.cut },
        { "paste", w.paste }, { "delete", w.del }, { "expand", w.expand }, { "shrink", w.shrink },
        { "selectAll", w.selectAll }, { "font", w.font }, { "bold", w.bold }, { "fontBox", w.fontBox },
        { "color", w.textColor }, { "highlighter", w.highlighter }, { "superscript", w.superscript },
        { "superSubButton", w.superSubButton }, { "alignLeft", w.alignLeft }, { "alignTop", w.alignTop },
        { "list", w.listStyle }, { "addNote", w.addNote }, { "next", w.nextNote },
        { "previous", w.previousNote }, { "paragraphs", w.paragraphs } };
    QStringList actual;
    for (const auto &[name, member] : members) {
        QVERIFY2(member, qPrintable(name));
        const bool on = member->property("enabled").toBool();
        if (on)
            actual << name;
    }
    QCOMPARE(actual, enabled);
    // Each can-query once per refresh.
    const QStringList asked = f.first->asked;
    // "copy" stands in for the number of refreshes. If two have run, each query must occur twice;
    // one asked from two places would occur four times.
    for (const QString &query : asked)
        QCOMPARE(asked.count(query), asked.count("copy"));
}

void TestEditManager::refreshShowsStateWithoutRunningCommands()
{
    Window f;
    f.first->yes = everything;
    // These values are set before activation so that the first refresh has to show them all.
    f.first->bold = 1;
    f.first->family = QStringLiteral("Velto Test Family");
    f.first->pointSize = -1;
    f.first->align = Qt::AlignCenter;
    f.first->vertical = 2;
    f.activate(f.first);
    const auto &w = f.w();
    QVERIFY(w.bold->isChecked());
    // Checking actions and filling boxes must not be taken for user input, or a refresh would send
    // the shown format back to the view.
    QVERIFY(f.first->log.isEmpty());
    QCOMPARE(w.fontBox->fontComboBox()->currentText(), f.first->family);
    QCOMPARE(w.sizeBox->comboBox()->currentText(), QString());
    // The faces of the three buttons follow the text at the cursor and not the last command
    // chosen.
    QCOMPARE(w.hAlignButton->defaultAction(), w.alignCenter.data());
    QVERIFY(w.alignCenter->isChecked() && !w.alignLeft->isChecked());
    // Qt::AlignCenter holds both a horizontal and a vertical bit, so the one value drives both
    // alignment buttons.
    QCOMPARE(w.vAlignButton->defaultAction(), w.alignVCenter.data());
    QCOMPARE(w.superSubButton->defaultAction(), w.subscript.data());
    QVERIFY(w.subscript->isChecked() && !w.superscript->isChecked());

    // Mixed families show an empty entry; a size replaces it; the last set bit in the order left,
    // centre, right, justify is the face.
    f.first->family.clear();
    f.first->pointSize = 13;
    f.first->align = Qt::AlignLeft | Qt::AlignRight;
    f.first->bold = 0;
    // The format shown is asked of the view once per refresh, not once per button.
    const int questions = f.first->formatQuestions;
    // The view is already attached, so its signal is enough for a second refresh and no new
    // activation is needed.
    emit f.first->stateChanged();
    QCOMPARE(f.first->formatQuestions, questions + 1);
    QCOMPARE(w.fontBox->fontComboBox()->currentText(), QString());
    QCOMPARE(w.sizeBox->comboBox()->currentText(), QString("13"));
    QCOMPARE(w.sizeBox->comboBox()->findText(QString()), -1);
    QCOMPARE(w.hAlignButton->defaultAction(), w.alignRight.data());
    QVERIFY(w.alignLeft->isChecked() && w.alignRight->isChecked());
    // The new alignment has no vertical bit, and the button falls back to top.
    QCOMPARE(w.vAlignButton->defaultAction(), w.alignTop.data());
    QVERIFY(!w.bold->isChecked());
    QVERIFY(f.first->log.isEmpty());
}

void TestEditManager::focusAttachesAndActivationRefreshes()
{
    Window f;
    f.first->yes = everything;
    f.second->yes = everything;
    f.focus(f.first);
    QCOMPARE(f.manager->currentEditView(), static_cast<EditView *>(f.first));
    // Attaching alone does not refresh.
    QVERIFY(f.first->asked.isEmpty());
    QVERIFY(!f.w().bold->isEnabled());
    f.container->notifyManagedViewActivated(f.first);
    QVERIFY(f.w().bold->isEnabled());
    // The number of queries in one refresh; the checks below measure further refreshes in
    // multiples of it.
    const int asked = f.first->asked.size();
    emit f.first->stateChanged();
    // One signal leads to exactly one refresh, so the total doubles. A second connection to the
    // same view would make it three times as high.
    QCOMPARE(f.first->asked.size(), 2 * asked);

    f.focus(f.second);
    QCOMPARE(f.manager->currentEditView(), static_cast<EditView *>(f.second));
    // The first view is detached: its signals no longer refresh.
    emit f.first->stateChanged();
    // Still two refreshes: neither the focus change nor the signal after it asked the first view
    // again.
    QCOMPARE(f.first->asked.size(), 2 * asked);
    // Deactivating a view that is not the current one changes nothing; the current one disables all.
    f.container->notifyManagedViewDeactivated(f.first);
    QVERIFY(f.w().bold->isEnabled());
    // The view would still answer yes to everything, so being deactivated alone turns the actions
    // off.
    f.container->notifyManagedViewDeactivated(f.second);
    QVERIFY(!f.w().bold->isEnabled());
    QVERIFY(!f.w().copy->isEnabled());
}

void TestEditManager::clipboardAnswerIsAskedOncePerChange()
{
    Window f;
    f.first->yes = everything;
    // Placed before the activation, so that the single question counted below comes from the first
    // refresh and not from a clipboard change.
    setClipboardText(QStringLiteral("one"));
    f.activate(f.first);
    QCOMPARE(f.first->mimeQuestions, 1);
    emit f.first->stateChanged();
    emit f.first->stateChanged();
    // Two more refreshes ran in between and used the answer that was kept.
    QCOMPARE(f.first->mimeQuestions, 1);
    QVERIFY(f.w().paste->isEnabled());
    setClipboardText(QStringLiteral("two"));
    // The clipboard change itself makes the manager ask again; no stateChanged() is needed.
    QCOMPARE(f.first->mimeQuestions, 2);
    // Changing the answer alone has no effect, as the manager still holds the old one. The next
    // clipboard change makes it ask.
    f.first->yes.remove("mime");
    setClipboardText(QStringLiteral("three"));
    QCOMPARE(f.first->mimeQuestions, 3);
    QVERIFY(!f.w().paste->isEnabled());
}

void TestEditManager::commandsReachTheView_data()
{
    // `action` is a key into the table of the test function, `times` the number of triggers, and
    // `expected` the complete log afterwards.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("times");
    QTest::addColumn<QStringList>("expected");
    // The value carries the vertical centre bit too: 0x84 is 0x80 | 0x4, while the other alignment
    // rows send a single bit.
    QTest::newRow("centered") << "alignCenter" << 1 << QStringList { "align 0x84" };
    QTest::newRow("left") << "alignLeft" << 1 << QStringList { "align 0x1" };
    QTest::newRow("justified") << "alignJustify" << 1 << QStringList { "align 0x8" };
    QTest::newRow("top") << "alignTop" << 1 << QStringList { "align 0x20" };
    QTest::newRow("vcentered") << "alignVCenter" << 1 << QStringList { "align 0x80" };
    QTest::newRow("bottom") << "alignBottom" << 1 << QStringList { "align 0x40" };
    // The action toggles. The first trigger checks it and sends 1, the second unchecks it and
    // sends 0 for normal text.
    QTest::newRow("superscript on, off") << "superscript" << 2 << QStringList { "vertical 1", "vertical 0" };
    QTest::newRow("subscript on") << "subscript" << 1 << QStringList { "vertical 2" };
    QTest::newRow("bold on, off") << "bold" << 2 << QStringList { "bold 1", "bold 0" };
    QTest::newRow("cut") << "cut" << 1 << QStringList { "cut" };
    QTest::newRow("copy") << "copy" << 1 << QStringList { "copy" };
    QTest::newRow("paste") << "paste" << 1 << QStringList { "paste" };
    QTest::newRow("delete") << "delete" << 1 << QStringList { "delete" };
    QTest::newRow("expand") << "expand" << 1 << QStringList { "expand" };
    QTest::newRow("select all") << "selectAll" << 1 << QStringList { "selectAll" };
}

void TestEditManager::commandsReachTheView()
{
    QFETCH(QString, action);
    QFETCH(int, times);
    QFETCH(QStringList, expected);
    setClipboardText(QStringLiteral("text"));
    Window f;
    f.first->yes = everything;
    f.activate(f.first);
    const auto &w = f.w();
    const QHash<QString, QAction *> actions = { { "alignCenter", w.alignCenter },
        { "alignLeft", w.alignLeft }, { "alignJustify", w.alignJustify }, { "alignTop", w.alignTop },
        { "alignVCenter", w.alignVCenter }, { "alignBottom", w.alignBottom },
        { "superscript", w.superscript }, { "subscript", w.subscript }, { "bold", w.bold }, { "cut", w.cut },
        { "copy", w.copy }, { "paste", w.paste }, { "delete", w.del }, { "expand", w.expand },
        { "selectAll", w.selectAll } };
    // An unknown key gives null and fails the check below. A disabled action would ignore
    // trigger(), so that is checked as well.
    QAction *target = actions.value(action);
    QVERIFY(target && target->isEnabled());
    for (int i = 0; i < times; ++i)
        target->trigger();
    // Compares the whole log, so an extra command sent on the way would also fail.
    QCOMPARE(f.first->log, expected);
}

void TestEditManager::listEntriesSendTheirStyles()
{
    Window f;
    f.first->yes = everything;
    f.activate(f.first);
    // Each entry sends the style the button itself announces for it.
    QSignalSpy announced(
        f.w().listStyle.data(), &Velto::VeltoWidgets::ListStyleToolButtonMenu::styleActivated);
    QStringList expected;
    for (QAction *entry : f.w().listStyle->entries()) {
        entry->trigger();
        // The spy has to grow by exactly one per entry: before the third trigger `expected` holds
        // two styles, and after it the spy holds three.
        QCOMPARE(announced.size(), expected.size() + 1);
        expected << QStringLiteral("list %1").arg(announced.last().first().toInt());
    }
    QCOMPARE(f.first->log, expected);
    QStringList sorted = expected;
    sorted.sort();
    // Sorted first, so the order of the entries in the menu is left open. Only the set of styles
    // is fixed, each exactly once.
    QCOMPARE(sorted,
        QStringList(
            { "list -1", "list -2", "list -3", "list -4", "list -5", "list -6", "list -7", "list -8" }));
}

void TestEditManager::editMenuSeparatorOnlyAfterEntries_data()
{
    QTest::addColumn<bool>("earlierEntry");
    QTest::newRow("empty menu") << false;
    QTest::newRow("menu with an entry") << true;
}

void TestEditManager::editMenuSeparatorOnlyAfterEntries()
{
    QFETCH(bool, earlierEntry);
    QMainWindow window;
    auto *edit = new QMenu(&window);
    if (earlierEntry)
        edit->addAction(QStringLiteral("&Undo"));
    // Stands in for the real menus: id 1 gives the test's menu and every other request gets null.
    // The manager has to manage with places that do not exist.
    Velto::VeltoBase::setWindowPlaces(
        [edit](Velto::VeltoBase::Container *, int id, QMainWindow *) { return id == 1 ? edit : nullptr; },
        [](Velto::VeltoBase::Container *, int, QMainWindow *) { return nullptr; });
    {
        // Created without a container, as only the menu matters here. The block destroys the
        // manager while the places it was set up with are still installed.
        EditManager manager(8, nullptr);
        manager.setupActions(0, &window);
        manager.setupActions(1, &window);
    }
    // The functions are shared by the process and the first one captures a local menu, so they
    // must not stay installed after this test.
    Velto::VeltoBase::setWindowPlaces(nullptr, nullptr);
    const QStringList menu = texts(edit->actions());
    const QStringList start = earlierEntry ? QStringList({ "&Undo", "-", "Cu&t" }) : QStringList({ "Cu&t" });
    // Only the start of the menu is compared. With an earlier entry it reads "&Undo", "-", "Cu&t";
    // in an empty menu Cut comes first, with no separator above it.
    QCOMPARE(menu.mid(0, start.size()), start);
}

void TestEditManager::editsAreRefusedUnderAnotherLock()
{
    setClipboardText(QStringLiteral("text"));
    Window f;
    f.first->yes = everything;
    f.activate(f.first);
    f.lockByOther();
    // Calling the slots by name goes past the disabled actions, so the refusal has to happen in
    // the slots themselves. A true result only says that the slot was called; the log tells
    // whether the view was reached.
    for (const char *slot :
        { "editCut", "editDelete", "editExpand", "editShrink", "editPaste", "editPasteAtPos", "editCopy" })
        QVERIFY(QMetaObject::invokeMethod(f.manager, slot));
    // Copy does not change the document.
    QCOMPARE(f.first->log, QStringList { "copy" });
    // A lock the edit manager holds itself refuses nothing.
    f.other->unlockDoc();
    // The guard uses the manager's own name, and by this name the manager tells its own lock from
    // a foreign one.
    Velto::DocLib::DocGuard own(f.container.data(), f.manager->name());
    QVERIFY(own.lockDoc());
    f.manager->docLocked(f.manager->name());
    QVERIFY(QMetaObject::invokeMethod(f.manager, "editCut"));
    // Only the last entry is compared because the log still holds the copy from above.
    QCOMPARE(f.first->log.last(), QString("cut"));
}

void TestEditManager::ideasUnderneathQuestion_data()
{
    // `entire` says whether the whole text is selected, the condition for the question. `answer`
    // is given to all three questions of a row.
    QTest::addColumn<bool>("entire");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("expected");
    // After a yes each command is followed at once by its counterpart for the ideas underneath,
    // not by all three at the end.
    QTest::newRow("yes") << true << int(QMessageBox::Yes)
                         << QStringList { "size 12", "size below 12", "family Liberation Sans",
                                "family below Liberation Sans", "reset", "reset below" };
    QTest::newRow("no") << true << int(QMessageBox::No)
                        << QStringList { "size 12", "family Liberation Sans", "reset" };
    // Escape counts as no: the change itself is still made, but only in this idea.
    QTest::newRow("escape") << true << int(QMessageBox::Escape)
                            << QStringList { "size 12", "family Liberation Sans", "reset" };
    QTest::newRow("part of the text: no question")
        << false << int(QMessageBox::NoButton)
        << QStringList { "size 12", "family Liberation Sans", "reset" };
}

void TestEditManager::ideasUnderneathQuestion()
{
    QFETCH(bool, entire);
    QFETCH(int, answer);
    QFETCH(QStringList, expected);
    Window f;
    f.first->yes = everything;
    if (entire)
        f.first->yes.insert("entire");
    f.activate(f.first);
    DialogScript script;
    if (entire) {
        // One answer for each of the three changes below: size, family and highlighter reset. The
        // question is asked again for every change.
        for (int i = 0; i < 3; ++i)
            script.answer(QMessageBox::StandardButton(answer));
    }
    // The signals are emitted directly, as if the user had chosen an entry, since setting the text
    // of a box would not count as a choice.
    emit f.w().sizeBox->comboBox()->textActivated(QStringLiteral("12"));
    emit f.w().fontBox->currentFontChanged(QFont(QStringLiteral("Liberation Sans")));
    emit f.w().highlighter->resetHighlighterPen();
    QCOMPARE(f.first->log, expected);
    QCOMPARE(script.messageBoxes().size(), entire ? 3 : 0);
    if (entire) {
        const DialogScript::MessageBoxRecord box = script.messageBoxes().first();
        QCOMPARE(box.title, QString("Apply change to all ideas?"));
        QCOMPARE(box.text, QString("Do you want to apply the same change to all ideas underneath this one?"));
        // With No as the default, confirming the box without looking does not spread the change.
        QCOMPARE(box.defaultButton, QMessageBox::No);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    }
}

void TestEditManager::sizeTextThatIsNoPositiveNumberIsIgnored_data()
{
    // "0" and "-4" are whole numbers and are refused for not being positive, while "10.5" is
    // refused for not being a whole number.
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("letters") << QString("abc");
    QTest::newRow("zero") << QString("0");
    QTest::newRow("negative") << QString("-4");
    QTest::newRow("fraction") << QString("10.5");
}

void TestEditManager::sizeTextThatIsNoPositiveNumberIsIgnored()
{
    QFETCH(QString, text);
    Window f;
    f.first->yes = everything;
    // With the entire text selected, an accepted size would also raise the question, so the test
    // would notice it in two places.
    f.first->yes.insert("entire");
    f.activate(f.first);
    DialogScript script;
    emit f.w().sizeBox->comboBox()->textActivated(text);
    QVERIFY(f.first->log.isEmpty());
    QVERIFY(script.messageBoxes().isEmpty());
}

void TestEditManager::colorAndFontDialogs()
{
    Window f;
    f.first->yes = everything;
    f.activate(f.first);
    // The manager announces the colour dialog with a message and clears it with an empty one,
    // which makes two messages for one dialog.
    QSignalSpy messages(f.manager, &EditManager::message);
    {
        DialogScript script;
        script.pickColor(Qt::red);
        // The trigger returns only after the dialog has closed, so the scripted choice has to be
        // registered before it.
        f.w().textColor->trigger();
        QCOMPARE(script.colorRequests().size(), 1);
        QCOMPARE(script.colorRequests().first().title, QString("Text color"));
        QCOMPARE(script.colorRequests().first().initialColor, QColor(Qt::blue));
        QCOMPARE(f.first->log, QStringList { "color #ff0000" });
        // LogView keeps reporting blue, so the button took red from the dialog and not from a
        // refresh.
        QCOMPARE(f.w().textColor->textColor(), QColor(Qt::red));
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.first().first().toString(), QString("Select text color..."));
        QCOMPARE(messages.last().first().toString(), QString());
    }
    {
        DialogScript script;
        script.cancelColor();
        f.w().textColor->trigger();
        // The one entry is the red from before; a cancelled dialog sends no colour.
        QCOMPARE(f.first->log.size(), 1);
    }
    f.first->log.clear();
    f.first->yes.insert("begin");
    {
        DialogScript script;
        // The two answers are used in order: the first trigger picks a font, the second is
        // cancelled.
        script.pickFont(QFont(QStringLiteral("Liberation Mono"))).cancelFont();
        f.w().font->trigger();
        QCOMPARE(script.fontRequests().first().initialFont.family(), QString("Liberation Serif"));
        f.w().font->trigger();
    }
    // When beginFontDialog() said yes, endFontDialog() follows in both cases, so the view can undo
    // its preparation even after a cancel.
    QCOMPARE(f.first->log, QStringList({ "font Liberation Mono", "end", "end" }));
    f.first->log.clear();
    f.first->yes.remove("begin");
    {
        DialogScript script;
        script.cancelFont();
        f.w().font->trigger();
    }
    // With beginFontDialog() answering false, endFontDialog() is not called either, and the log
    // stays empty.
    QVERIFY(f.first->log.isEmpty());
}

void TestEditManager::popupEntries()
{
    setClipboardText(QStringLiteral("text"));
    Window f;
    f.first->yes = everything;
    f.activate(f.first);

    QMenu context;
    f.first->addEditMenuEntries(&context, false);
    QCOMPARE(texts(context.actions()), QStringList { "Paste &Here" });
    QCOMPARE(context.actions().first()->shortcut(), QKeySequence("Ctrl+V"));
    // The entry shows the shortcut of the ordinary paste but runs pasteAtPos, the paste at the
    // position of the click.
    context.actions().first()->trigger();
    QCOMPARE(f.first->log, QStringList { "pasteAtPos" });
    QMenu refused;
    f.first->addEditMenuEntries(&refused, true);
    QVERIFY(refused.actions().isEmpty());
    Velto::UIUtil::PieMenu pie(QString("pie"));
    f.first->addEditPieMenuItems(&pie, false);
    QCOMPARE(pie.count(), 1);
    // With true as the second argument nothing is added, so the count stays at the one item from
    // before.
    f.first->addEditPieMenuItems(&pie, true);
    QCOMPARE(pie.count(), 1);
    // Without a pasteable clipboard nothing is offered.
    f.first->yes.remove("mime");
    // The new content is needed because the kept answer changes only with the clipboard; removing
    // "mime" alone would still offer the entry.
    setClipboardText(QStringLiteral("other"));
    QMenu noData;
    f.first->addEditMenuEntries(&noData, false);
    QVERIFY(noData.actions().isEmpty());

    QFont boldFont;
    boldFont.setBold(true);
    QMenu selection;
    f.first->addFormatMenuEntries(&selection, 16, boldFont);
    const QList<QAction *> entries = selection.actions();
    QCOMPARE(texts(entries).mid(0, 3), QStringList({ "&Bold", "&Italic", "&Underline" }));
    // The entry for a property the given font already has is checkable and checked. Italic is not
    // set in the font and comes as a plain entry.
    QVERIFY(entries.at(0)->isCheckable() && entries.at(0)->isChecked());
    QVERIFY(!entries.at(1)->isCheckable());
    QVERIFY(texts(entries).contains("&Text Color..."));
    QCOMPARE(texts(entries).last(), QString("&Font..."));
    f.first->log.clear();
    entries.at(0)->trigger();
    QCOMPARE(f.first->log, QStringList { "bold 1" });
}

namespace {

// The names of a tool bar's entries: an action's text, or the member name of an edit widget.
QStringList barEntries(QToolBar *bar, const Velto::EditMan::EditManagerUIWidgets &w)
{
    const QList<QPair<QWidget *, QString>> widgets = { { w.fontBox, "fontBox" }, { w.sizeBox, "sizeBox" },
        { w.highlighter, "highlighter" }, { w.formatButton, "formatButton" }, { w.hAlignButton, "hAlign" },
        { w.vAlignButton, "vAlign" }, { w.superSubButton, "superSub" }, { w.listStyle, "list" } };
    QStringList names;
    // A tool bar that does not exist gives no names. The notes bar is compared with an empty list
    // when notes are off.
    for (QAction *action : bar ? bar->actions() : QList<QAction *>()) {
        QString name = action->text();
        for (const auto &[widget, widgetName] : widgets) {
            // A widget in a tool bar is represented by an action of its own, so it is recognised
            // through widgetForAction(). Members that are null because their feature is off are
            // skipped.
            if (widget && bar->widgetForAction(action) == widget)
                name = widgetName;
        }
        // Entries without a name are dropped, among them separators, so the grouping of a bar is
        // not part of the comparison.
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace

void TestEditManager::placementFollowsFeatures_data()
{
    // The number of the feature to switch off; 0 leaves them all on.
    QTest::addColumn<int>("off");
    QTest::newRow("all on") << 0;
    QTest::newRow("no expand and shrink") << 93;
    QTest::newRow("no format button") << 97;
    QTest::newRow("no notes") << 155;
    QTest::newRow("no paragraph structure") << 156;
}

void TestEditManager::placementFollowsFeatures()
{
    QFETCH(int, off);
    // Has to be finished before the Window below is built, because that is when the actions are
    // created and placed.
    Velto::FeatureMan::Features features = editingFeatures();
    if (off)
        features.setFeature(off, false);
    FeatureManager::overrideFeatures(features);
    Window f;
    const auto &w = f.w();
    QMenu *edit = f.container->popupMenuManager->menu(1);
    const QStringList menu = texts(edit->actions());
    const int cut = menu.indexOf("Cu&t");
    QVERIFY(cut >= 0);
    // A separator only after entries of the managers before.
    if (cut > 0)
        QVERIFY(menu.at(cut - 1) == "-" && cut >= 2);
    // Built up in the order of the menu, starting at Cut. With 93 off the separator after the font
    // entry is directly followed by the one before the notes, so "-" occurs twice in a row.
    QStringList own = { "Cu&t", "&Copy", "&Paste", "-", "&Delete", "Select &All", "-", "&Text color...",
        "F&ont...", "-" };
    if (off != 93)
        own << "E&xpand"
            << "S&hrink";
    if (off != 155)
        own << "-"
            << "Add No&te..."
            << "P&revious Note"
            << "N&ext Note";
    // Compares just the manager's own stretch; entries of other managers before and after it do
    // not matter.
    QCOMPARE(menu.mid(cut, own.size()), own);

    Velto::DockWidgetMan::DockWidgetManager *docks = f.container->dockWidgetManager;
    const auto bar = [&](int key) { return barEntries(docks->toolBar(key, &f.window), w); };
    const QStringList editBar = bar(2);
    // Other managers may put entries on this bar too, so the comparison starts at Cut and covers
    // four entries.
    QCOMPARE(editBar.mid(editBar.indexOf("Cu&t"), 4), QStringList({ "Cu&t", "&Copy", "&Paste", "&Delete" }));
    QCOMPARE(bar(8).contains("E&xpand"), off != 93);
    QCOMPARE(bar(23),
        off == 155 ? QStringList() : QStringList({ "Add No&te...", "P&revious Note", "N&ext Note" }));
    QCOMPARE(bar(10).contains("Paragraphs"), off != 156);
    // Actions of a feature that is off are not created at all, so their members are null and not
    // merely disabled.
    QCOMPARE(bool(w.expand), off != 93);
    QCOMPARE(bool(w.formatButton), off != 97);
    QCOMPARE(bool(w.addNote), off != 155);
    QCOMPARE(bool(w.paragraphs), off != 156);
    QCOMPARE(bar(12),
        QStringList({ "fontBox", "sizeBox", "&Bold", "&Italic", "&Underline", "&Text color...", "highlighter",
            "&Font Size +", "F&ont Size -" }));
    QCOMPARE(bar(13), QStringList({ "hAlign", "vAlign", "superSub", "list" }));
    const QStringList shape = bar(11);
    // The bar has either the format button, with the font action as its face, or the plain font
    // action in its place, but not both.
    if (off != 97) {
        QVERIFY(shape.contains("formatButton") && !shape.contains("F&ont..."));
        QMenu *format = w.formatButton->buttonMenu();
        QCOMPARE(w.formatButton->defaultAction(), w.font.data());
        QCOMPARE(texts(format->actions()),
            QStringList({ "&Bold", "&Italic", "&Underline", "&Text color...", "F&ont...", "&Font Size +",
                "F&ont Size -", "Horizontal alignment", "Vertical alignment", "Superscript/Subscript",
                w.listStyle->buttonMenu()->title() }));
    } else {
        QVERIFY(shape.contains("F&ont...") && !shape.contains("formatButton"));
    }
    QCOMPARE(texts(w.hAlignButton->buttonMenu()->actions()),
        QStringList({ "Align &left", "&Centered", "Align &right", "&Justified" }));
    // Vertical centring is not offered in the menu, though its action exists and can become the
    // face of the button.
    QCOMPARE(texts(w.vAlignButton->buttonMenu()->actions()), QStringList({ "Align &Top", "Align &Bottom" }));
    // No view has been attached yet, so the box shows the size of the application font.
    QCOMPARE(w.sizeBox->comboBox()->currentText(), QString::number(QApplication::font().pointSize()));
}

void TestEditManager::noActionsWithoutEditing()
{
    Velto::FeatureMan::Features features = editingFeatures();
    // Without this feature the other edit features, still switched on here, have nothing to place
    // either.
    features.setFeature(77, false);
    FeatureManager::overrideFeatures(features);
    Window f;
    QVERIFY(!f.w().cut && !f.w().copy && !f.w().bold && !f.w().fontBox && !f.w().addNote);
    QVERIFY(!texts(f.container->popupMenuManager->menu(1)->actions()).contains("Cu&t"));
    f.first->yes = everything;
    // Activation and refresh still reach the manager when its widgets are all null, so it has to
    // check them before use.
    f.activate(f.first);
    emit f.first->stateChanged();
    QVERIFY(f.first->log.isEmpty());
}

void TestEditManager::viewInterfacesDoNothingWithoutContainer()
{
    QMenu menu;
    QPointer<Velto::VeltoBase::Container> container = Velto::VeltoApp::ContainerFactoryImpl().create();
    // The clipboard and the answers would allow every entry, so the missing container is the only
    // reason left for the menus to stay empty.
    setClipboardText(QStringLiteral("text"));
    LogView view(container);
    view.yes = everything;
    QWidget cameraWidget;
    Velto::CameraMan::CameraView camera(container);
    // From here on both views are without their container, and each call below has to return
    // without adding or registering anything.
    delete container.data();
    view.addEditMenuEntries(&menu, false);
    view.addFormatMenuEntries(&menu, 16, QFont());
    Velto::UIUtil::PieMenu pie(QStringLiteral("pie"));
    view.addEditPieMenuItems(&pie, false);
    view.trackFocus(&view, &view);
    camera.trackFocus(&cameraWidget, &cameraWidget);
    camera.addCameraMenuEntries(&menu, false);
    camera.addCameraPieMenuItems(&pie, false);
    // One menu and one pie collect the entries of both views, so a single check at the end covers
    // all the calls.
    QVERIFY(menu.actions().isEmpty());
    QCOMPARE(pie.count(), 0);
}

QTEST_MAIN(TestEditManager)
#include "tst_editmanager.moc"
