#pragma once

#include <QObject>

class QMenu;
class QPoint;
class QTextEdit;

namespace Velto::ViewMan {

// A job over a text edit: a spelling pass or reading the text aloud. The language tools make these
// through the installed factory; without one an editor simply has no jobs. A job is a child of its text
// edit and lives as long as it.
class TextJob : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~TextJob() override;

    // Adds the job's entries for the text at pos (a spelling job: suggestions for the word there).
    virtual void extendContextMenu(QMenu *menu, const QPoint &pos);
    // The edit got a new document: a job that marks the text follows it there.
    virtual void documentReplaced();

signals:
    // A pass over the text has ended.
    void chunkFinished();
};

// Makes the spelling and speech jobs of every text edit of the program (idea titles on the map, the
// rich-text editors); the language tools install one at start-up.
class TextJobFactory
{
public:
    virtual ~TextJobFactory();
    // Either may return null; the job's parent is the text edit.
    virtual TextJob *createSpellJob(QTextEdit *edit) = 0;
    virtual TextJob *createSpeechJob(QTextEdit *edit) = 0;
};

// The installed factory, null until one is installed; the caller keeps ownership and uninstalls it
// (null) before deleting it.
void setTextJobFactory(TextJobFactory *factory);
TextJobFactory *textJobFactory();

} // namespace Velto::ViewMan
