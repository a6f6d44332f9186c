#pragma once

#include <QDateTime>
#include <QString>

namespace Velto::Util {

// A short English phrase for how long ago a moment was ("about 5 minutes ago", "yesterday morning",
// a weekday, a date), as shown in the tool tips of ideas.
QString elapsedTimeText(const QDateTime &moment);
// The same phrase measured against a given "now", so that callers and tests can fix the clock.
QString elapsedTimeText(const QDateTime &moment, const QDateTime &now);

} // namespace Velto::Util
