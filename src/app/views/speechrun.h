#pragma once

#include <QObject>

class QWidget;

namespace Velto::SpeechLib {

// One reading of a speech job on the program's voice, for a window that reads its own text aloud
// (the editor windows' speak action). The language tools make them; a window only drives them.
class SpeechRun : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~SpeechRun() override;

    // Reads the whole job; returns, with the event loop having run meanwhile, when it is done,
    // cancelled or failed.
    virtual void run() = 0;

public slots:
    // Off cancels a reading in progress.
    virtual void setRunning(bool running) = 0;

signals:
    void finished();
};

// Makes the readings; the language tools install one at start-up. Without one there is no voice.
class SpeechRunFactory
{
public:
    virtual ~SpeechRunFactory();
    // Whether a voice is open to read with.
    virtual bool hasVoice() = 0;
    // A reading of `job` (a QObject that is also a SpeechJob), a child of `parent`, which also parents
    // its messages.
    virtual SpeechRun *createRun(QObject *job, QWidget *parent) = 0;
};

// The installed factory, null until one is installed; the caller keeps ownership and uninstalls it
// (null) before deleting it.
void setSpeechRunFactory(SpeechRunFactory *factory);
SpeechRunFactory *speechRunFactory();

} // namespace Velto::SpeechLib
