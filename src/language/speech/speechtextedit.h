#pragma once

#include "app/views/speechjob.h"
#include "app/views/textjob.h"

#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTextCursor>

class QTextEdit;

namespace Velto::SpeechLib {

// Makes one text edit speakable: as its own job it reads the selection, or the rest of the sentence at
// the cursor; as a chunk of another job it reads the whole text. The sentence being spoken is shown
// selected, the edit is read-only meanwhile, and its read-only state and cursor come back at the end.
class SpeechTextEdit : public ViewMan::TextJob, public SpeechJob, public SpeechChunk
{
    Q_OBJECT

public:
    SpeechTextEdit(QTextEdit *edit, QObject *parent);
    ~SpeechTextEdit() override;

    QPair<QVariant, QObject *> next(const QVariant &position) override;
    QVariant start() override;
    void finish(bool cancelled) override;

    QVariant begin() override;
    void end() override;
    QPair<QVariant, QString> nextSentence(const QVariant &position) override;
    void highlight(const QVariant &position) override;

    QTextEdit *edit() const;

signals:
    void jobFinished(bool cancelled);

private:
    QPointer<QTextEdit> m_edit;
    bool m_selectionOnly = false;
    QTextCursor m_savedCursor;
    QTextBoundaryFinder m_finder;
    bool m_wasReadOnly = false;
};

} // namespace Velto::SpeechLib
