#include "platform/diffmatchpatch_p.h"

#include <vector>

namespace Velto::Platform::DiffMatchPatchDetail {

// The diff algorithms may leave an edit boundary between the two halves of a surrogate pair; a
// patch holding half a character cannot be written as UTF-8 and would corrupt the text. Move such
// halves into the edits next to them. A list without such boundaries is left as it is.
void keepSurrogatePairs(QList<Diff> &diffs)
{
    bool needed = false;
    for (const Diff &diff : qAsConst(diffs)) {
        if (!diff.text.isEmpty()
            && (diff.text.front().isLowSurrogate() || diff.text.back().isHighSurrogate())) {
            needed = true;
            break;
        }
    }
    if (!needed)
        return;

    // Segments: equalities, and groups of edits between them (deleted text, inserted text).
    struct Segment
    {
        bool equal;
        QString text; // equality text, or deleted text
        QString inserted;
    };
    std::vector<Segment> segments;
    for (const Diff &diff : qAsConst(diffs)) {
        const bool equal = diff.operation == Operation::Equal;
        if (segments.empty() || segments.back().equal != equal)
            segments.push_back({ equal, QString(), QString() });
        if (diff.operation == Operation::Insert)
            segments.back().inserted += diff.text;
        else
            segments.back().text += diff.text;
    }

    bool changed = true;
    while (changed) {
        changed = false;
        for (size_t i = 0; i < segments.size(); ++i) {
            if (segments[i].equal)
                continue;
            Segment &group = segments[i];
            if (i > 0) {
                QString &before = segments[i - 1].text;
                if (!before.isEmpty() && before.at(before.size() - 1).isHighSurrogate()) {
                    const QChar high = before.at(before.size() - 1);
                    before.chop(1);
                    group.text.prepend(high);
                    group.inserted.prepend(high);
                    changed = true;
                }
            }
            if (i + 1 < segments.size()) {
                QString &after = segments[i + 1].text;
                if (!after.isEmpty() && after.at(0).isLowSurrogate()) {
                    const QChar low = after.at(0);
                    after.remove(0, 1);
                    group.text.append(low);
                    group.inserted.append(low);
                    changed = true;
                }
            }
        }
        // Drop emptied equalities and join the edit groups that now touch.
        std::vector<Segment> joined;
        for (Segment &segment : segments) {
            if (segment.equal && segment.text.isEmpty())
                continue;
            if (!joined.empty() && joined.back().equal == segment.equal) {
                joined.back().text += segment.text;
                joined.back().inserted += segment.inserted;
            } else {
                joined.push_back(segment);
            }
        }
        segments.swap(joined);
    }

    diffs.clear();
    for (const Segment &segment : segments) {
        if (segment.equal) {
            diffs.append(Diff(Operation::Equal, segment.text));
            continue;
        }
        if (!segment.text.isEmpty())
            diffs.append(Diff(Operation::Delete, segment.text));
        if (!segment.inserted.isEmpty())
            diffs.append(Diff(Operation::Insert, segment.inserted));
    }
}

} // namespace Velto::Platform::DiffMatchPatchDetail
