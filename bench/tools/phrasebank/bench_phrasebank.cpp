// Times the phrase bank on a bank of 10 000 phrases in 500 groups (ten topics of five sections of ten
// groups, twenty phrases in the notes of each group), written by the native writer: loading the bank
// into the phrase tree, and opening the phrase-bank dialog at a stored three-level path (look-up,
// expansion along the path and the phrase count of the title), shown and painted.

#include "../../../tests/tools/phrasebankfixture.h"
#include "../../documentapp.h"
#include "../../stopwatch.h"
#include "tools/phrasebank/phrasebankdialogimpl.h"
#include "tools/phrasebank/phrasebanktreemodel.h"

#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>

using Velto::PhraseBankMan::PhraseBankDialogImpl;
using Velto::PhraseBankMan::PhraseBankTreeModel;

namespace {

QVector<PhraseBankFixture::Idea> bankIdeas()
{
    QVector<PhraseBankFixture::Idea> ideas;
    for (int topic = 0; topic < 10; ++topic) {
        const int topicIndex = ideas.size();
        ideas.append({ QStringLiteral("Topic %1").arg(topic), -1, QString() });
        for (int section = 0; section < 5; ++section) {
            const int sectionIndex = ideas.size();
            ideas.append({ QStringLiteral("Section %1.%2").arg(topic).arg(section), topicIndex, QString() });
            for (int group = 0; group < 10; ++group) {
                QStringList phrases;
                for (int phrase = 0; phrase < 20; ++phrase)
                    phrases << QStringLiteral("Phrase %1 of group %2.%3.%4, as a writer would put it.")
                                   .arg(phrase)
                                   .arg(topic)
                                   .arg(section)
                                   .arg(group);
                ideas.append({ QStringLiteral("Group %1.%2.%3").arg(topic).arg(section).arg(group),
                    sectionIndex, phrases.join(QLatin1Char('\n')) });
            }
        }
    }
    return ideas;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::DocumentApp app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bank.vtd"));
    if (!PhraseBankFixture::write(bankIdeas(), path)) {
        std::fprintf(stderr, "writing %s failed\n", qPrintable(path));
        return 1;
    }

    PhraseBankTreeModel model;
    Bench::Stopwatch loadWatch;
    const PhraseBankTreeModel::LoadResult loaded = model.loadFile(path);
    Bench::report("load bank, 10000 phrases in 500 groups", loadWatch);
    std::printf("bank loaded: %s, %d phrases, %d items\n",
        loaded == PhraseBankTreeModel::Loaded ? "yes" : "no", model.phraseCount(), model.itemCount());

    const QString stored = QStringLiteral("Topic 7/Section 7.3/Group 7.3.6");
    Bench::Stopwatch openWatch;
    PhraseBankDialogImpl dialog(nullptr, &model, stored);
    dialog.show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    Bench::report("open dialog at a three-level path", openWatch);
    const QModelIndexList along = model.indexesForPath(stored);
    auto *tree = dialog.findChild<QTreeView *>();
    std::printf(
        "path expanded: %s\n", along.size() == 4 && tree && tree->isExpanded(along.last()) ? "yes" : "no");
    return 0;
}
