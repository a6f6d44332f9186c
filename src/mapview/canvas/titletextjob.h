#pragma once

#include <QObject>

class QMenu;
class QPoint;
class QTextEdit;

namespace Velto::MMView {

// A job over the text edit of a title editor: a spelling pass or reading the title aloud. The language
// tools make these through the installed factory; without one the editor simply has no jobs. A job is a
// child of its text edit and lives as long as it.
class TitleTextJob : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~TitleTextJob() override;

    // Adds the job's entries for the text at pos (a spelling job: suggestions for the word there).
    virtual void extendContextMenu(QMenu *menu, const QPoint &pos);

signals:
    // A pass over the text has ended.
    void chunkFinished();
};

// Makes the spelling and speech jobs of title editors; the language tools install one at start-up.
class TitleTextJobFactory
{
public:
    virtual ~TitleTextJobFactory();
    // Either may return null; the job's parent is the text edit.
    virtual TitleTextJob *createSpellJob(QTextEdit *edit) = 0;
    virtual TitleTextJob *createSpeechJob(QTextEdit *edit) = 0;
};

// The installed factory, null until one is installed; the caller keeps ownership and uninstalls it
// (null) before deleting it.
void setTitleTextJobFactory(TitleTextJobFactory *factory);
TitleTextJobFactory *titleTextJobFactory();

} // namespace Velto::MMView
