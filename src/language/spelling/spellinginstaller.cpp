/*
 * Connects the views to spelling by handing them two factories, one for text edits and one for
 * line edits. The spelling objects they make share the checker returned by
 * SpellChecker::instance(), while speech jobs are made without it. Uninstalling affects later
 * requests for jobs and leaves objects already made alone.
 */
#include "language/spelling/spellinginstaller.h"

#include "app/views/lineeditspell.h"
#include "app/views/textjob.h"
#include "language/speech/speechtextedit.h"
#include "language/spelling/spellchecker.h"
#include "language/spelling/spelllineedit.h"
#include "language/spelling/spelltextedit.h"

#include <QLineEdit>
#include <QTextEdit>

namespace Velto::SpellCheckerLib {

namespace {

class SpellTextJobFactory : public ViewMan::TextJobFactory
{
public:
    ViewMan::TextJob *createSpellJob(QTextEdit *edit) override
    {
        return edit ? new SpellTextEdit(edit, SpellChecker::instance(), edit) : nullptr;
    }
    ViewMan::TextJob *createSpeechJob(QTextEdit *edit) override
    {
        return edit ? new SpeechLib::SpeechTextEdit(edit, edit) : nullptr;
    }
};

class SpellLineEditFactory : public ViewMan::LineEditSpellFactory
{
public:
    QObject *createSpellLineEdit(QLineEdit *edit) override
    {
        // The edit is passed twice, as the field to check and as the QObject parent, so the
        // spelling object is deleted together with its field.
        return edit ? new SpellLineEdit(edit, SpellChecker::instance(), edit) : nullptr;
    }
};

// Live for the whole process, so an installed pointer never dangles.
SpellTextJobFactory textJobs;
SpellLineEditFactory lineEdits;

} // namespace

void installSpelling()
{
    ViewMan::setTextJobFactory(&textJobs);
    ViewMan::setLineEditSpellFactory(&lineEdits);
}

void uninstallSpelling()
{
    // Withdraws the factory only while it is still this one; a factory set later by other code
    // stays in place.
    if (ViewMan::textJobFactory() == &textJobs)
        ViewMan::setTextJobFactory(nullptr);
    if (ViewMan::lineEditSpellFactory() == &lineEdits)
        ViewMan::setLineEditSpellFactory(nullptr);
}

} // namespace Velto::SpellCheckerLib
