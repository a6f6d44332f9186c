#pragma once

class QString;

namespace Velto::Util {

// How a long operation (an import, an export, an automatic arrangement) reports its progress and
// messages, without knowing who shows them.
class ProgressHandler
{
public:
    virtual ~ProgressHandler() = default;

    // Whether the user may cancel.
    virtual void setAllowCancel(bool allow) = 0;
    // Whether the user asked to cancel; the operation stops when it next asks.
    virtual bool isCancelled() = 0;
    virtual void setTotalSteps(int steps) = 0;
    virtual void setProgress(int step) = 0;
    virtual void incProgress() = 0;
    // The operation shows no progress any more.
    virtual void hideProgress() = 0;
    virtual void setLabelText(const QString &text) = 0;
    virtual void setStepTitle(const QString &title) = 0;
    // A message of a level: 1 information, 2 warning, 3 error, 4 fatal error.
    virtual void message(int level, const QString &text) = 0;
    // A message without level.
    virtual void message(const QString &text) = 0;
    virtual void start() = 0;
    virtual void done() = 0;
};

} // namespace Velto::Util
