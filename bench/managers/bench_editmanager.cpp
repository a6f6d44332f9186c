// Times the edit manager's refresh, which runs on every cursor move of the focused view: the view
// answers every query yes, so every action is enabled and every widget shows a state. It also counts
// the action changes of refreshes whose answers stay the same (enabled states are written only on
// change) and how often one clipboard change makes each of three views answer the paste question.
#include "app/container/container.h"
#include "app/views/editview.h"
#include "main/container/containerfactoryimpl.h"
#include "managers/edit/editmanager.h"
#include "managers/edit/editmanageruiwidgets.h"

#include "../documentapp.h"
#include "../stopwatch.h"

#include <QClipboard>
#include <QMainWindow>
#include <QMimeData>
#include <QVBoxLayout>

#include <cstdio>

namespace {

class AnsweringView : public QWidget, public Velto::EditMan::EditView
{
    Q_OBJECT

public:
    explicit AnsweringView(Velto::VeltoBase::Container *container)
        : EditView(container)
    {
        setFocusPolicy(Qt::StrongFocus);
        trackFocus(this, this);
    }

    bool canCopy() override { return true; }
    bool canCut() override { return true; }
    bool canPaste() override { return true; }
    bool canDelete() override { return true; }
    bool canExpand() override { return true; }
    bool canShrink() override { return true; }
    bool canSelectAll() override { return true; }
    bool hasSelection() override { return true; }
    bool canPasteMimeData(const QMimeData *) override
    {
        ++mimeQuestions;
        return true;
    }
    bool canFormatText() override { return true; }
    bool canSetTextBackgroundColor() override { return true; }
    bool canSetSuperscriptSubscript() override { return true; }
    bool canSetHorizontalAlignment() override { return true; }
    bool canSetVerticalAlignment() override { return true; }
    bool canSetListStyle() override { return true; }
    bool canEditNotes() override { return true; }
    bool canGoToNextNote() override { return true; }
    bool canGoToPreviousNote() override { return true; }
    bool canShowParagraphStructure() override { return true; }
    QString currentFontFamily() override { return QStringLiteral("Liberation Sans"); }
    int currentFontPointSize() override { return 12; }
    int currentFontBold() override { return 1; }
    int textVerticalAlignment() override { return 1; }
    Qt::Alignment alignment() override { return Qt::AlignCenter; }
    int listStyle() override { return -4; }
    bool showParagraphStructure() override { return true; }

    int mimeQuestions = 0;

signals:
    void cursorPositionChanged();
};

void setClipboardText(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);
    QMainWindow window;
    Velto::VeltoBase::Container *container = Velto::VeltoApp::ContainerFactoryImpl().create();
    container->setDocWindow(&window);
    container->setupActions(&window);
    auto *central = new QWidget(&window);
    auto *layout = new QVBoxLayout(central);
    QList<AnsweringView *> views;
    for (int i = 0; i < 3; ++i) {
        views << new AnsweringView(container);
        layout->addWidget(views.last());
    }
    window.setCentralWidget(central);
    window.show();
    QApplication::setActiveWindow(&window);
    Velto::EditMan::EditManager *manager = container->editManager;
    setClipboardText(QStringLiteral("text"));

    AnsweringView *view = views.first();
    view->setFocus();
    QCoreApplication::processEvents();
    container->notifyManagedViewActivated(view);

    // Every action change a refresh makes, counted while the answers stay the same.
    int changes = 0;
    for (QAction *action : window.findChildren<QAction *>())
        QObject::connect(action, &QAction::changed, [&changes] { ++changes; });
    for (QAction *action : manager->findChildren<QAction *>())
        QObject::connect(action, &QAction::changed, [&changes] { ++changes; });

    constexpr int refreshes = 10000;
    Bench::Stopwatch watch;
    for (int i = 0; i < refreshes; ++i)
        emit view->cursorPositionChanged();
    Bench::report("edit refresh, every query answered yes", watch.wallMs() * 1000.0 / refreshes, "us");
    Bench::report("edit refresh, every query answered yes, cpu", watch.cpuMs() * 1000.0 / refreshes, "us");
    std::printf("action changes in %d unchanged refreshes: %d\n", refreshes, changes);

    // One clipboard change, then each view focused and refreshed a hundred times.
    for (AnsweringView *each : views)
        each->mimeQuestions = 0;
    setClipboardText(QStringLiteral("changed"));
    for (AnsweringView *each : views) {
        each->setFocus();
        QCoreApplication::processEvents();
        container->notifyManagedViewActivated(each);
        for (int i = 0; i < 100; ++i)
            emit each->cursorPositionChanged();
    }
    for (int i = 0; i < views.size(); ++i)
        std::printf(
            "paste questions of view %d after one clipboard change: %d\n", i + 1, views.at(i)->mimeQuestions);
    delete container;
    return 0;
}

#include "bench_editmanager.moc"
