#pragma once

#include <QtGlobal>

#include <functional>

class QDate;
class QDateTime;

namespace Velto::Util {

// The program's wall clock. Everything that asks for the current date or time (autosave, undo
// merging, relative dates, access dates of references) asks here, so that a test can fix "now" and
// production code never needs a test flag. Not meant for measuring durations: use QElapsedTimer.
class Clock
{
public:
    // The current local date and time: the real clock unless a test has set a source.
    static QDateTime currentDateTime();
    static QDate currentDate();
    static qint64 currentMSecsSinceEpoch();

    // Replaces the real clock; a null function restores it. Tests only, from the GUI thread.
    static void setSource(std::function<QDateTime()> source);
    // Shorthand for a clock that stands still at moment.
    static void setFixed(const QDateTime &moment);
    static void reset() { setSource(nullptr); }
};

} // namespace Velto::Util
