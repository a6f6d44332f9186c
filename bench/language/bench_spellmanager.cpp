// Times what a window's spell manager does when the program starts: selecting Debian's British
// dictionary and reading a subject list of 100 000 lines and a personal list of 1 000 words into the
// checker. Three starts, each after the checker dropped its dictionary, as a new process would find it.

#include "../stopwatch.h"
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "foundation/features/featuremanager.h"
#include "language/spelling/spellchecker.h"
#include "language/spelling/spellmanager.h"
#include "language/spelling/spellsettingscontainer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using Velto::SpellCheckerLib::SpellChecker;

namespace {

// Puts the line's number in base 36 in place of %1, so no two lines are alike: 35 gives "z" and 36
// gives "10". Returns false when the file cannot be opened.
bool writeLines(const QString &path, int count, const char *pattern)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (int i = 0; i < count; ++i)
        file.write(QByteArray(pattern).replace("%1", QByteArray::number(i, 36)));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // The settings go to a home folder of the benchmark's own, never the user's.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // Set before the application object and the first use of any settings, since Qt works out its
    // home and configuration folders from these variables.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    QApplication app(argc, argv);
    // Qt builds the default settings path from these two names, so they come before the options
    // are registered and read.
    QCoreApplication::setOrganizationName(QStringLiteral("VeltoOrg"));
    QCoreApplication::setApplicationName(QStringLiteral("VeltoMaster"));

    const QString dictionaries = home.filePath(QStringLiteral("dictionaries"));
    const QString subjects = home.filePath(QStringLiteral("subjects"));
    QDir().mkpath(dictionaries + QStringLiteral("/en_GB"));
    QDir().mkpath(subjects);
    // Both files of the dictionary are needed, the affix rules and the words; the copy goes into a
    // folder named after the language, under the folder given to the environment below.
    for (const char *ext : { ".aff", ".dic" }) {
        if (!QFile::copy(QStringLiteral("/usr/share/hunspell/en_GB") + ext,
                dictionaries + QStringLiteral("/en_GB/en_GB") + ext)) {
            std::fprintf(stderr, "bench_spellmanager: no dictionary in /usr/share/hunspell\n");
            return 1;
        }
    }
    const QString personal = home.filePath(QStringLiteral("MyDictionary.txt"));
    if (!writeLines(subjects + QStringLiteral("/science.txt"), 100000, "term%1\tan explanation of it\n")
        || !writeLines(personal, 1000, "myword%1\n"))
        return 1;

    Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::SpellMan::registerSpellManager();
    Velto::VeltoBase::AppEnv *env = Velto::VeltoBase::AppEnv::instance();
    // The program's own folders are switched off and the two folders filled above take their
    // place, so the run reads the lists it wrote.
    env->setUseDefaultProgramFolders(false);
    env->setDictionariesFolder(dictionaries);
    env->setSubjectDictionariesFolder(subjects);
    Velto::SpellOptionsUI::SpellSettingsContainer *spelling = Velto::SpellOptionsUI::spellSettings();
    // The dictionary and the subject list are named relative to those folders, the personal list
    // by its full path.
    spelling->setDictionary(QStringLiteral("en_GB"));
    spelling->setSubjectDictionariesList({ QStringLiteral("science.txt") });
    spelling->setPersonalDictionaryFileName(personal);

    double slowest = 0;
    for (int start = 0; start < 3; ++start) {
        // The checker is one shared instance that outlives each turn's manager, so it has to be
        // reset here; this happens before the watch starts and is not counted.
        SpellChecker::instance()->setDictionary(QString());
        Velto::SpellMan::SpellManager manager(12, nullptr);
        Bench::Stopwatch watch;
        // The watch covers this call alone, not the manager's construction.
        SpellChecker *checker = manager.spellChecker();
        slowest = qMax(slowest, watch.wallMs());
        Bench::report("spell manager start: dictionary and word lists", watch);
        // The sizes must match the lines written, so a start that was quick because a list was
        // left out ends the run with an error.
        if (!checker || !checker->hasDictionary() || checker->subjectWords().size() != 100000
            || checker->personalWords().size() != 1000) {
            std::fprintf(stderr, "bench_spellmanager: the lists were not loaded\n");
            return 1;
        }
    }
    Bench::report("spell manager start, slowest of 3", slowest, "ms");
    return 0;
}
