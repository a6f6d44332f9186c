/*
 * Compares two texts, turns the differences into patches, and applies patches to a text that may
 * have changed meanwhile. The public DiffMatchPatch methods delegate to an Engine, which reads the
 * settings by reference. A diff trims the shared ends, tries cheap special cases, then recurses
 * through half match, line mode or bisection under one shared Deadline; the clean-ups reshape the
 * resulting list in place. Patch making walks that list and adds context. patch_apply() pads the
 * text, splits long patches, then finds each place by fuzzy matching and edits there. Positions
 * and lengths count UTF-16 units.
 */
#include "platform/diffmatchpatch.h"
#include "platform/diffmatchpatch_p.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace Velto::Platform {

using namespace DiffMatchPatchDetail;

namespace {

using Diffs = QList<Diff>;
using Clock = std::chrono::steady_clock;

constexpr Operation DEL = Operation::Delete;
constexpr Operation INS = Operation::Insert;
constexpr Operation EQ = Operation::Equal;

// A point in time at which bisect() gives up looking for a better diff. It is created once per
// top-level diff and passed down by reference, so the nested calls share one time budget. It uses
// the steady clock, which changes to the system time do not affect.
struct Deadline
{
    bool limited = false;
    Clock::time_point when;

    static Deadline fromSeconds(double seconds)
    {
        Deadline d;
        // Zero or a negative number of seconds means no limit: `limited` stays false and passed()
        // keeps returning false.
        if (seconds > 0) {
            d.limited = true;
            d.when = Clock::now()
                + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        }
        return d;
    }
    bool passed() const { return limited && Clock::now() > when; }
};

// Substring with the forgiving bounds of the classic string API: clamped, and swapped when reversed.
// The algorithms rely on it at text edges and patch data may carry any numbers.
QString sub(const QString &s, qint64 start, qint64 end)
{
    // The bounds are 64-bit so that callers can add int offsets without overflow before the
    // clamping here. With "abcdef", the bounds 4 and 2 are swapped and give "cd"; the bounds -3
    // and 2 give "ab".
    const qint64 n = s.size();
    start = std::clamp<qint64>(start, 0, n);
    end = std::clamp<qint64>(end, 0, n);
    if (start > end)
        std::swap(start, end);
    return s.mid(int(start), int(end - start));
}

QString subFrom(const QString &s, qint64 start)
{
    return sub(s, start, s.size());
}

// An empty pattern is found at the clamped start position. addContext() relies on this together
// with lastIndexOf(): for an empty pattern the two results differ in a non-empty text, so the
// pattern counts as ambiguous and grows.
int indexOf(const QString &s, const QString &pattern, int from = 0)
{
    from = std::clamp(from, 0, s.size());
    if (pattern.isEmpty())
        return from;
    return s.indexOf(pattern, from);
}

int lastIndexOf(const QString &s, const QString &pattern, int from)
{
    from = std::clamp(from, 0, s.size());
    if (pattern.isEmpty())
        return from;
    if (pattern.size() > s.size())
        return -1;
    // The search starts no further right than the last place where the pattern still fits. For a
    // text of 10 and a pattern of 3 characters, a `from` of 9 becomes 7.
    return s.lastIndexOf(pattern, std::min(from, s.size() - pattern.size()));
}

// Counts equal UTF-16 units from the front, so the boundary it yields can fall between the halves
// of a surrogate pair.
int commonPrefix(const QString &a, const QString &b)
{
    const int n = std::min(a.size(), b.size());
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    int i = 0;
    while (i < n && pa[i] == pb[i])
        ++i;
    return i;
}

int commonSuffix(const QString &a, const QString &b)
{
    const int na = a.size();
    const int nb = b.size();
    const int n = std::min(na, nb);
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    int i = 0;
    while (i < n && pa[na - 1 - i] == pb[nb - 1 - i])
        ++i;
    return i;
}

// The size test comes first to keep the start position from going negative. An empty tail gives
// true, and through that cleanupMerge() gets rid of an empty equality in front of an edit.
bool endsWith(const QString &s, const QString &tail)
{
    return tail.size() <= s.size() && s.midRef(s.size() - tail.size()) == tail;
}

bool startsWith(const QString &s, const QString &head)
{
    return head.size() <= s.size() && s.leftRef(head.size()) == head;
}

// Longest suffix of text1 that is a prefix of text2.
int commonOverlap(QString text1, QString text2)
{
    const int length1 = text1.size();
    const int length2 = text2.size();
    if (length1 == 0 || length2 == 0)
        return 0;
    // An overlap cannot exceed the shorter text, so both are cut to that length: the end of text1
    // and the start of text2.
    if (length1 > length2)
        text1 = text1.right(length2);
    else if (length1 < length2)
        text2 = text2.left(length1);
    const int textLength = std::min(length1, length2);
    if (text1 == text2)
        return textLength;
    int best = 0;
    int length = 1;
    // Tries growing suffixes of text1 and uses the place where one is found in text2 to skip
    // lengths that cannot work. For "abcxxx" and "xxxdef", the suffixes "x", "xx" and "xxx" are
    // found at 0 and raise `best` to 3; "cxxx" is not found, so 3 is returned. The loop ends
    // because the cut texts differ, so the full-length suffix is not found either.
    for (;;) {
        const QString pattern = text1.right(length);
        const int found = text2.indexOf(pattern);
        if (found == -1)
            return best;
        // Found further in, at `found`: an overlap that contains this suffix must be at least that
        // much longer, so the lengths between are skipped.
        length += found;
        if (found == 0 || text1.right(length) == text2.left(length)) {
            best = length;
            ++length;
        }
    }
}

// The whitespace set of the scoring below (the ECMAScript \s class).
bool isJsSpace(ushort c)
{
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

bool blankLineEnd(const QString &s)
{
    // \n\r?\n at the very end
    const int n = s.size();
    if (n >= 2 && s.at(n - 1) == QLatin1Char('\n') && s.at(n - 2) == QLatin1Char('\n'))
        return true;
    return n >= 3 && s.at(n - 1) == QLatin1Char('\n') && s.at(n - 2) == QLatin1Char('\r')
        && s.at(n - 3) == QLatin1Char('\n');
}

bool blankLineStart(const QString &s)
{
    // ^\r?\n\r?\n
    int i = 0;
    const int n = s.size();
    // Each round takes an optional carriage return and a required line feed, so "\n\n", "\r\n\n"
    // and "\r\n\r\n" all pass.
    for (int k = 0; k < 2; ++k) {
        if (i < n && s.at(i) == QLatin1Char('\r'))
            ++i;
        if (i >= n || s.at(i) != QLatin1Char('\n'))
            return false;
        ++i;
    }
    return true;
}

// How well a boundary between one and two sits: 6 at text edges down to 0 inside a word.
int semanticScore(const QString &one, const QString &two)
{
    // The tests run from the best boundary to the worst and the first hit decides. "end." before "
    // Next" scores 3 for a sentence end, "one" before " two" scores 2 for a space, and "ca" before
    // "t" scores 0. cleanupSemanticLossless() adds up the scores of both edges of an edit, so the
    // sums it compares run from 0 to 12.
    if (one.isEmpty() || two.isEmpty())
        return 6;
    const ushort char1 = one.at(one.size() - 1).unicode();
    const ushort char2 = two.at(0).unicode();
    const bool nonAlnum1 = !isAsciiAlnum(char1);
    const bool nonAlnum2 = !isAsciiAlnum(char2);
    const bool space1 = nonAlnum1 && isJsSpace(char1);
    const bool space2 = nonAlnum2 && isJsSpace(char2);
    const bool lineBreak1 = space1 && (char1 == '\r' || char1 == '\n');
    const bool lineBreak2 = space2 && (char2 == '\r' || char2 == '\n');
    const bool blankLine1 = lineBreak1 && blankLineEnd(one);
    const bool blankLine2 = lineBreak2 && blankLineStart(two);
    if (blankLine1 || blankLine2)
        return 5;
    if (lineBreak1 || lineBreak2)
        return 4;
    if (nonAlnum1 && !space1 && space2)
        return 3;
    if (space1 || space2)
        return 2;
    if (nonAlnum1 || nonAlnum2)
        return 1;
    return 0;
}

// The stack of equality positions of the clean-ups. Its count may drop below zero after folding
// two equalities when only one was stacked; the published algorithm then restarts from the text's
// start until the count is positive again, and later pushes stack up from below zero. Kept exactly so,
// as the results (and the patch texts written from them) must match other implementations.
class EqualityStack
{
public:
    // Positions are stored by count in a hash because the count, and so the key, can be negative.
    // insert() overwrites an old entry with the same key, which is why pop() and clear() need to
    // change just the count.
    void push(int position) { m_items.insert(m_count++, position); }
    int top() const { return m_items.value(m_count - 1, 0); }
    void pop() { --m_count; }
    void clear() { m_count = 0; }
    // The result -1 is meant for loops that increment their pointer right afterwards, so they
    // start again at index 0.
    int restartPoint() const { return m_count > 0 ? top() : -1; }

private:
    QHash<int, int> m_items;
    int m_count = 0;
};

// A shared middle piece and what surrounds it: text1 is text1A + common + text1B, and text2 is
// text2A + common + text2B.
struct HalfMatch
{
    QString text1A, text1B, text2A, text2B, common;
};

// Holds the algorithms and no state besides a reference to the settings, so an Engine must not
// outlive the DiffMatchPatch it was made from. The clean-ups change the list they are given; the
// diff methods return a new one.
class Engine
{
public:
    explicit Engine(const DiffMatchPatch &settings)
        : s(settings)
    { }

    Diffs diffMain(
        const QString &text1, const QString &text2, bool checklines, const Deadline &deadline) const;
    void cleanupSemantic(Diffs &diffs) const;
    void cleanupSemanticLossless(Diffs &diffs) const;
    void cleanupEfficiency(Diffs &diffs) const;
    void cleanupMerge(Diffs &diffs) const;
    int matchBitap(const QString &text, const QString &pattern, int loc) const;
    void addContext(Patch &patch, const QString &text) const;
    QList<Patch> makePatches(const QString &text1, const Diffs &diffs) const;
    QString addPadding(QList<Patch> &patches) const;
    void splitMax(QList<Patch> &patches) const;

private:
    Diffs compute(
        const QString &text1, const QString &text2, bool checklines, const Deadline &deadline) const;
    Diffs lineMode(const QString &text1, const QString &text2, const Deadline &deadline) const;
    Diffs bisect(const QString &text1, const QString &text2, const Deadline &deadline) const;
    Diffs bisectSplit(
        const QString &text1, const QString &text2, int x, int y, const Deadline &deadline) const;
    bool halfMatch(const QString &text1, const QString &text2, HalfMatch &result) const;
    // The upper limit is the width of the 64-bit words in which matchBitap() keeps one bit per
    // pattern character.
    int maxBits() const { return std::clamp(s.Match_MaxBits, 1, 64); }
    int margin() const { return std::max(0, s.Patch_Margin); }

    const DiffMatchPatch &s;
};

// Cuts off what the texts share at both ends, lets compute() diff the middles, and puts the ends
// back as equalities. For "abXcd" and "abYcd" the ends are "ab" and "cd", and just "X" and "Y" are
// compared. compute() calls back into this method for its parts, so each part is trimmed and
// merged again.
Diffs Engine::diffMain(
    const QString &text1, const QString &text2, bool checklines, const Deadline &deadline) const
{
    if (text1 == text2) {
        Diffs diffs;
        if (!text1.isEmpty())
            diffs.append(Diff(EQ, text1));
        return diffs;
    }
    int common = commonPrefix(text1, text2);
    const QString prefix = text1.left(common);
    QString a = text1.mid(common);
    QString b = text2.mid(common);
    // The suffix is measured on what the prefix left over, so no character counts for both. For
    // "aa" and "aaa" the prefix takes two characters, leaving an empty text and "a", with no
    // suffix.
    common = commonSuffix(a, b);
    const QString suffix = a.right(common);
    a.chop(common);
    b.chop(common);

    Diffs diffs = compute(a, b, checklines, deadline);
    if (!prefix.isEmpty())
        diffs.prepend(Diff(EQ, prefix));
    if (!suffix.isEmpty())
        diffs.append(Diff(EQ, suffix));
    cleanupMerge(diffs);
    return diffs;
}

// Expects texts that differ and share neither a first nor a last character, as diffMain() leaves
// them; at most one of them is then empty. The cases run from cheapest to dearest, and bisect() is
// the last resort.
Diffs Engine::compute(
    const QString &text1, const QString &text2, bool checklines, const Deadline &deadline) const
{
    if (text1.isEmpty())
        return { Diff(INS, text2) };
    if (text2.isEmpty())
        return { Diff(DEL, text1) };

    const bool firstLonger = text1.size() > text2.size();
    const QString &longText = firstLonger ? text1 : text2;
    const QString &shortText = firstLonger ? text2 : text1;
    const int i = longText.indexOf(shortText);
    if (i != -1) {
        // The shorter text lies inside the longer one.
        const Operation op = firstLonger ? DEL : INS;
        return { Diff(op, longText.left(i)), Diff(EQ, shortText),
            Diff(op, longText.mid(i + shortText.size())) };
    }
    // The containment test above has failed, so this single character does not occur in the other
    // text and no equality is possible.
    if (shortText.size() == 1)
        return { Diff(DEL, text1), Diff(INS, text2) };

    HalfMatch hm;
    if (halfMatch(text1, text2, hm)) {
        // The two sides of the shared piece are independent problems, each much smaller than the
        // original. Both use the deadline that is already running.
        Diffs diffs = diffMain(hm.text1A, hm.text2A, checklines, deadline);
        diffs.append(Diff(EQ, hm.common));
        diffs.append(diffMain(hm.text1B, hm.text2B, checklines, deadline));
        return diffs;
    }
    // Line mode pays off on larger texts; both have to be longer than 100 characters. Its own
    // inner diffs pass false for `checklines`, so it is not entered again from there.
    if (checklines && text1.size() > 100 && text2.size() > 100)
        return lineMode(text1, text2, deadline);
    return bisect(text1, text2, deadline);
}

// Encodes each line as one character so the line-level diff runs on short strings.
QString linesToChars(const QString &text, QStringList &lineArray, QHash<QString, int> &lineHash, int maxLines)
{
    // A line includes its line feed, and its code is its index in `lineArray`. The array and the
    // hash are shared between the two texts, so equal lines get equal codes: "a\nb\na\n" becomes
    // the codes 1, 2, 1, with "a\n" and "b\n" stored at 1 and 2.
    QString chars;
    int lineStart = 0;
    int lineEnd = -1;
    int count = lineArray.size();
    while (lineEnd < text.size() - 1) {
        lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd == -1)
            lineEnd = text.size() - 1;
        QString line = text.mid(lineStart, lineEnd + 1 - lineStart);
        const auto it = lineHash.constFind(line);
        if (it != lineHash.constEnd()) {
            chars += QChar(ushort(it.value()));
        } else {
            if (count == maxLines) {
                // Out of codes: the rest of the text becomes one "line".
                line = text.mid(lineStart);
                // Moves past the end of the text, so the loop stops after this last piece.
                lineEnd = text.size();
            }
            chars += QChar(ushort(count));
            lineHash.insert(line, count);
            lineArray.append(line);
            ++count;
        }
        lineStart = lineEnd + 1;
    }
    return chars;
}

Diffs Engine::lineMode(const QString &text1, const QString &text2, const Deadline &deadline) const
{
    QStringList lineArray { QString() }; // code 0 stays unused
    QHash<QString, int> lineHash;
    // The first text may use codes up to 40000, which leaves the second one room for new lines of
    // its own up to 65535, the largest value a QChar holds.
    const QString chars1 = linesToChars(text1, lineArray, lineHash, 40000);
    const QString chars2 = linesToChars(text2, lineArray, lineHash, 65535);

    Diffs diffs = diffMain(chars1, chars2, false, deadline);
    // Replaces each code by its line, which turns the diff of codes back into a diff of the real
    // texts.
    for (Diff &diff : diffs) {
        QString text;
        for (const QChar c : qAsConst(diff.text))
            text += lineArray.at(c.unicode());
        diff.text = text;
    }
    // Folds short matching lines, such as blank ones between large edits, into their neighbours,
    // so that the pass below compares whole blocks and not fragments.
    cleanupSemantic(diffs);

    // Diff the replaced blocks again character by character.
    diffs.append(Diff(EQ, QString()));
    int pointer = 0;
    int countDelete = 0;
    int countInsert = 0;
    QString textDelete;
    QString textInsert;
    while (pointer < diffs.size()) {
        switch (diffs.at(pointer).operation) {
        case INS:
            ++countInsert;
            textInsert += diffs.at(pointer).text;
            break;
        case DEL:
            ++countDelete;
            textDelete += diffs.at(pointer).text;
            break;
        case EQ:
            if (countDelete >= 1 && countInsert >= 1) {
                // The edits since the last equality lie side by side directly before `pointer`, so
                // their counts give the start of the run. A run with deletions alone or insertions
                // alone has nothing to compare and stays as it is.
                const int start = pointer - countDelete - countInsert;
                diffs.erase(diffs.begin() + start, diffs.begin() + pointer);
                pointer = start;
                const Diffs subDiffs = diffMain(textDelete, textInsert, false, deadline);
                for (int j = subDiffs.size() - 1; j >= 0; --j)
                    diffs.insert(pointer, subDiffs.at(j));
                // Leaves `pointer` on the equality that ended the run; the increment below then
                // steps over it.
                pointer += subDiffs.size();
            }
            countInsert = 0;
            countDelete = 0;
            textDelete.clear();
            textInsert.clear();
            break;
        }
        ++pointer;
    }
    // The empty equality added above made the loop handle a run at the very end as well. Nothing
    // is inserted behind it, so it is still the last entry.
    diffs.removeLast();
    return diffs;
}

// Searches for the shortest edit path from both ends at once and splits the texts where the two
// searches meet. A diagonal k is x - y; v1 holds the furthest x reached on each diagonal from the
// front, v2 the same measured from the back, and -1 means not reached. For "cat" and "map" the
// searches meet at x = 2, y = 2, so "ca" is diffed with "ma" and "t" with "p".
Diffs Engine::bisect(const QString &text1, const QString &text2, const Deadline &deadline) const
{
    const int length1 = text1.size();
    const int length2 = text2.size();
    const int maxD = (length1 + length2 + 1) / 2;
    const int vOffset = maxD;
    const int vLength = 2 * maxD;
    std::vector<int> v1(size_t(vLength) + 2, -1);
    std::vector<int> v2(size_t(vLength) + 2, -1);
    // Seeds the first round: with d = 0 and k = 0 the code reads the entry of diagonal 1, and this
    // zero lets the path begin at the corner. The two spare slots in the vectors keep that index
    // valid for very short texts.
    v1[size_t(vOffset) + 1] = 0;
    v2[size_t(vOffset) + 1] = 0;
    const int delta = length1 - length2;
    // With an odd delta the front path meets the reverse one.
    const bool front = (delta % 2 != 0);
    const QChar *t1 = text1.constData();
    const QChar *t2 = text2.constData();
    int k1start = 0;
    int k1end = 0;
    int k2start = 0;
    int k2end = 0;
    for (int d = 0; d < maxD; ++d) {
        // Checked once per round of d, so a running round is finished first. Leaving the loop here
        // gives the coarse result at the end.
        if (deadline.passed())
            break;
        // After d edits only diagonals with the parity of d can be reached, hence the step of 2.
        // k1start and k1end narrow the range once outer diagonals have left the grid.
        for (int k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
            const int k1Offset = vOffset + k1;
            int x1;
            // Comes from whichever neighbouring diagonal got further: from k + 1 by an insertion,
            // with x unchanged, or from k - 1 by a deletion, with x one larger. At the two
            // outermost diagonals just one neighbour exists. The loop below then follows equal
            // characters for free.
            if (k1 == -d || (k1 != d && v1[k1Offset - 1] < v1[k1Offset + 1]))
                x1 = v1[k1Offset + 1];
            else
                x1 = v1[k1Offset - 1] + 1;
            int y1 = x1 - k1;
            while (x1 < length1 && y1 < length2 && t1[x1] == t2[y1]) {
                ++x1;
                ++y1;
            }
            v1[k1Offset] = x1;
            if (x1 > length1) {
                k1end += 2; // ran off the right of the graph
            } else if (y1 > length2) {
                k1start += 2; // ran off the bottom
            } else if (front) {
                // The same diagonal as seen from the back. v2 counts from the end of text1, so it
                // is turned into a front position before the two are compared; the paths meet once
                // x1 reaches or passes x2.
                const int k2Offset = vOffset + delta - k1;
                if (k2Offset >= 0 && k2Offset < vLength && v2[k2Offset] != -1) {
                    const int x2 = length1 - v2[k2Offset];
                    if (x1 >= x2)
                        return bisectSplit(text1, text2, x1, y1, deadline);
                }
            }
        }
        for (int k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
            const int k2Offset = vOffset + k2;
            int x2;
            if (k2 == -d || (k2 != d && v2[k2Offset - 1] < v2[k2Offset + 1]))
                x2 = v2[k2Offset + 1];
            else
                x2 = v2[k2Offset - 1] + 1;
            int y2 = x2 - k2;
            // The same walk on the texts read backwards, from their last characters towards the
            // front.
            while (x2 < length1 && y2 < length2 && t1[length1 - x2 - 1] == t2[length2 - y2 - 1]) {
                ++x2;
                ++y2;
            }
            v2[k2Offset] = x2;
            if (x2 > length1) {
                k2end += 2;
            } else if (y2 > length2) {
                k2start += 2;
            } else if (!front) {
                const int k1Offset = vOffset + delta - k2;
                if (k1Offset >= 0 && k1Offset < vLength && v1[k1Offset] != -1) {
                    const int x1 = v1[k1Offset];
                    // The index minus vOffset is the diagonal, and y is x minus the diagonal, so
                    // this recovers y1 for the forward path.
                    const int y1 = vOffset + x1 - k1Offset;
                    x2 = length1 - x2;
                    if (x1 >= x2)
                        return bisectSplit(text1, text2, x1, y1, deadline);
                }
            }
        }
    }
    // Out of time (or no common path): all of one text for all of the other.
    return { Diff(DEL, text1), Diff(INS, text2) };
}

// Diffs the parts before and after the meeting point separately. Each is trimmed, merged and, if
// need be, bisected again, and the joined list covers both texts in order.
Diffs Engine::bisectSplit(
    const QString &text1, const QString &text2, int x, int y, const Deadline &deadline) const
{
    Diffs diffs = diffMain(text1.left(x), text2.left(y), false, deadline);
    diffs.append(diffMain(text1.mid(x), text2.mid(y), false, deadline));
    return diffs;
}

// A substring of at least half the longer text's length shared by both texts splits the problem in
// two. Not optimal, so only used when the diff may run out of time anyway.
bool halfMatchAt(const QString &longText, const QString &shortText, int i, HalfMatch &result)
{
    // Looks for a quarter of the longer text, starting at i, and extends each hit in both
    // directions. For "1234567890" and "a345678z" with i = 3 the seed is "45", found at 2; it
    // grows five characters to the right and one to the left, to "345678". That leaves "12" and
    // "90" around it in the one text, "a" and "z" in the other, and 6 * 2 >= 10 accepts it.
    const QString seed = longText.mid(i, longText.size() / 4);
    int j = -1;
    QString bestCommon;
    // Continues one character after the last hit, so overlapping occurrences are tried too and the
    // longest extension wins.
    while ((j = shortText.indexOf(seed, j + 1)) != -1) {
        const int prefixLength = commonPrefix(longText.mid(i), shortText.mid(j));
        const int suffixLength = commonSuffix(longText.left(i), shortText.left(j));
        if (bestCommon.size() < suffixLength + prefixLength) {
            bestCommon = shortText.mid(j - suffixLength, suffixLength) + shortText.mid(j, prefixLength);
            result.text1A = longText.left(i - suffixLength);
            result.text1B = longText.mid(i + prefixLength);
            result.text2A = shortText.left(j - suffixLength);
            result.text2B = shortText.mid(j + prefixLength);
        }
    }
    result.common = bestCommon;
    return bestCommon.size() * 2 >= longText.size();
}

bool Engine::halfMatch(const QString &text1, const QString &text2, HalfMatch &result) const
{
    // Without a time limit the minimal diff is wanted, and a split at a half match could miss it.
    if (s.Diff_Timeout <= 0)
        return false;
    const bool firstLonger = text1.size() > text2.size();
    const QString &longText = firstLonger ? text1 : text2;
    const QString &shortText = firstLonger ? text2 : text1;
    // A shared piece of half the longer text cannot fit into a shorter text than that. The minimum
    // of 4 keeps the quarter-length seed from being empty.
    if (longText.size() < 4 || shortText.size() * 2 < longText.size())
        return false;

    HalfMatch hm1;
    HalfMatch hm2;
    // Seeds at the start of the second and of the third quarter are enough: a shared piece that
    // covers half the longer text contains one of them wherever it lies.
    const bool found1 = halfMatchAt(longText, shortText, (longText.size() + 3) / 4, hm1);
    const bool found2 = halfMatchAt(longText, shortText, (longText.size() + 1) / 2, hm2);
    if (!found1 && !found2)
        return false;
    const HalfMatch &hm = !found2 ? hm1 : !found1 ? hm2 : (hm1.common.size() > hm2.common.size() ? hm1 : hm2);
    // halfMatchAt() stores the longer text's parts under text1. If text2 was the longer one, the
    // parts are swapped back to match the caller's order.
    if (firstLonger) {
        result = hm;
    } else {
        result.text1A = hm.text2A;
        result.text1B = hm.text2B;
        result.text2A = hm.text1A;
        result.text2B = hm.text1B;
        result.common = hm.common;
    }
    return true;
}

// Removes equalities that are too short to mean anything to a reader, then aligns edits to natural
// boundaries and pulls out overlaps. The counters with suffix 1 measure the edits before the last
// equality, those with suffix 2 the edits after it. For -a =b -c the equality is as long as the
// edits on each side, so the result is -abc +b.
void Engine::cleanupSemantic(Diffs &diffs) const
{
    bool changes = false;
    EqualityStack equalities;
    QString lastEquality;
    int pointer = 0;
    int insertions1 = 0;
    int deletions1 = 0;
    int insertions2 = 0;
    int deletions2 = 0;
    while (pointer < diffs.size()) {
        if (diffs.at(pointer).operation == EQ) {
            equalities.push(pointer);
            insertions1 = insertions2;
            deletions1 = deletions2;
            insertions2 = 0;
            deletions2 = 0;
            lastEquality = diffs.at(pointer).text;
        } else {
            if (diffs.at(pointer).operation == INS)
                insertions2 += diffs.at(pointer).text.size();
            else
                deletions2 += diffs.at(pointer).text.size();
            // An equality no longer than the edits on both sides of it is folded into them.
            if (!lastEquality.isEmpty() && lastEquality.size() <= std::max(insertions1, deletions1)
                && lastEquality.size() <= std::max(insertions2, deletions2)) {
                const int at = equalities.top();
                // The equality becomes a deletion plus an insertion of the same text, which leaves
                // both source and target text unchanged. cleanupMerge() joins them with their
                // neighbours later.
                diffs.insert(at, Diff(DEL, lastEquality));
                diffs[at + 1].operation = INS;
                equalities.pop();
                // The second pop drops the equality before the folded one. Its neighbouring edits
                // have just grown, so the scan goes back far enough to reach it and push it again.
                equalities.pop();
                pointer = equalities.restartPoint();
                insertions1 = deletions1 = insertions2 = deletions2 = 0;
                lastEquality.clear();
                changes = true;
            }
        }
        ++pointer;
    }
    if (changes)
        cleanupMerge(diffs);
    // Runs whether or not anything was folded, since it only shifts edits and can improve an
    // untouched diff as well.
    cleanupSemanticLossless(diffs);

    // Where a deletion and an insertion overlap by at least half of either, keep the overlap as an
    // equality: "abcxxx" -> "xxxdef" reads better as -abc xxx +def.
    pointer = 1;
    while (pointer < diffs.size()) {
        if (diffs.at(pointer - 1).operation == DEL && diffs.at(pointer).operation == INS) {
            const QString deletion = diffs.at(pointer - 1).text;
            const QString insertion = diffs.at(pointer).text;
            const int overlap1 = commonOverlap(deletion, insertion);
            const int overlap2 = commonOverlap(insertion, deletion);
            // The larger of the two possible overlaps is used. In this branch the deletion ends
            // with what the insertion starts with, so the order deletion, equality, insertion
            // remains.
            if (overlap1 >= overlap2) {
                if (overlap1 * 2 >= deletion.size() || overlap1 * 2 >= insertion.size()) {
                    diffs.insert(pointer, Diff(EQ, insertion.left(overlap1)));
                    diffs[pointer - 1].text = deletion.left(deletion.size() - overlap1);
                    diffs[pointer + 1].text = insertion.mid(overlap1);
                    ++pointer;
                }
            } else if (overlap2 * 2 >= deletion.size() || overlap2 * 2 >= insertion.size()) {
                // The reverse overlap: the deletion starts with what the insertion ends with.
                // "xxxabc" to "defxxx" becomes +def =xxx -abc, so the two edits change places
                // around the equality.
                diffs.insert(pointer, Diff(EQ, deletion.left(overlap2)));
                diffs[pointer - 1] = Diff(INS, insertion.left(insertion.size() - overlap2));
                diffs[pointer + 1] = Diff(DEL, deletion.mid(overlap2));
                ++pointer;
            }
            ++pointer;
        }
        ++pointer;
    }
}

// Moves an edit between two equalities sideways without changing either text, to where its edges
// score best. In "The c" +"ow and the c" "at." the edit is first shifted left by "he c" and then
// stepped right; the best place gives "The " +"cow and the " "cat.", where both edges lie at a
// space.
void Engine::cleanupSemanticLossless(Diffs &diffs) const
{
    int pointer = 1;
    // A single edit surrounded by equalities.
    while (pointer < diffs.size() - 1) {
        if (diffs.at(pointer - 1).operation == EQ && diffs.at(pointer + 1).operation == EQ) {
            QString equality1 = diffs.at(pointer - 1).text;
            QString edit = diffs.at(pointer).text;
            QString equality2 = diffs.at(pointer + 1).text;

            // Shift the edit as far left as possible.
            const int commonOffset = commonSuffix(equality1, edit);
            if (commonOffset) {
                const QString common = edit.right(commonOffset);
                equality1.chop(commonOffset);
                edit = common + edit.left(edit.size() - commonOffset);
                equality2 = common + equality2;
            }

            // Then step right one character at a time, keeping the best-scoring place.
            QString bestEquality1 = equality1;
            QString bestEdit = edit;
            QString bestEquality2 = equality2;
            int bestScore = semanticScore(equality1, edit) + semanticScore(edit, equality2);
            // The edit can move right by one when its first character equals the one that follows
            // it: that character joins the equality before, and its twin joins the end of the
            // edit.
            while (!edit.isEmpty() && !equality2.isEmpty() && edit.at(0) == equality2.at(0)) {
                equality1 += edit.at(0);
                edit = edit.mid(1) + equality2.at(0);
                equality2 = equality2.mid(1);
                const int score = semanticScore(equality1, edit) + semanticScore(edit, equality2);
                // >= prefers the rightmost of equally good places.
                if (score >= bestScore) {
                    bestScore = score;
                    bestEquality1 = equality1;
                    bestEdit = edit;
                    bestEquality2 = equality2;
                }
            }

            if (diffs.at(pointer - 1).text != bestEquality1) {
                if (!bestEquality1.isEmpty()) {
                    diffs[pointer - 1].text = bestEquality1;
                } else {
                    // An equality that shrank to nothing is removed, and `pointer` is lowered so
                    // that it still refers to the edit.
                    diffs.removeAt(pointer - 1);
                    --pointer;
                }
                diffs[pointer].text = bestEdit;
                if (!bestEquality2.isEmpty()) {
                    diffs[pointer + 1].text = bestEquality2;
                } else {
                    diffs.removeAt(pointer + 1);
                    // Together with the increment below, this keeps `pointer` on the edit, which
                    // now has a new right-hand neighbour to be examined with.
                    --pointer;
                }
            }
        }
        ++pointer;
    }
}

// Folds equalities that cost more as separate operations than they save, measured by
// Diff_EditCost. With a cost of 4, -ab +12 =xyz -cd +34 becomes -abxyzcd +12xyz34, because "xyz"
// is shorter than 4 and has both kinds of edit on both sides.
void Engine::cleanupEfficiency(Diffs &diffs) const
{
    bool changes = false;
    EqualityStack equalities;
    QString lastEquality;
    int pointer = 0;
    // Whether there is an insertion or deletion before / after the last equality.
    bool preIns = false;
    bool preDel = false;
    bool postIns = false;
    bool postDel = false;
    while (pointer < diffs.size()) {
        if (diffs.at(pointer).operation == EQ) {
            // A candidate is short and has an edit before it. Any other equality acts as a
            // barrier: nothing before it can be folded later, so the stack is emptied.
            if (diffs.at(pointer).text.size() < s.Diff_EditCost && (postIns || postDel)) {
                equalities.push(pointer);
                preIns = postIns;
                preDel = postDel;
                lastEquality = diffs.at(pointer).text;
            } else {
                equalities.clear();
                lastEquality.clear();
            }
            postIns = postDel = false;
        } else {
            if (diffs.at(pointer).operation == DEL)
                postDel = true;
            else
                postIns = true;
            // Fold a short equality that has edits on both sides:
            // <ins>A</ins><del>B</del>XY<ins>C</ins><del>D</del>, or
            // <ins>A</ins>X<ins>C</ins><del>D</del> and the like with half the edit cost.
            const int sides = int(preIns) + int(preDel) + int(postIns) + int(postDel);
            if (!lastEquality.isEmpty()
                && ((preIns && preDel && postIns && postDel)
                    || (lastEquality.size() * 2 < s.Diff_EditCost && sides == 3))) {
                const int at = equalities.top();
                diffs.insert(at, Diff(DEL, lastEquality));
                diffs[at + 1].operation = INS;
                equalities.pop();
                lastEquality.clear();
                if (preIns && preDel) {
                    // No changes made which could affect previous entries; keep going.
                    postIns = postDel = true;
                    equalities.clear();
                } else {
                    // The edits before the previous equality now have more after them, so the scan
                    // returns to look at it again.
                    equalities.pop();
                    pointer = equalities.restartPoint();
                    postIns = postDel = false;
                }
                changes = true;
            }
        }
        ++pointer;
    }
    if (changes)
        cleanupMerge(diffs);
}

// Brings the list into normal form: neighbouring equalities are joined, and each run of edits
// becomes at most one deletion followed by one insertion, with their common ends moved into the
// equalities around them. For -a +abc -dc the run holds "adc" and "abc", which gives =a -d +b =c.
void Engine::cleanupMerge(Diffs &diffs) const
{
    // Runs are processed when an equality is reached, so this one makes sure that a run at the end
    // is too. It also receives a common suffix found there, and is removed below if it is still
    // empty.
    diffs.append(Diff(EQ, QString())); // sentinel
    int pointer = 0;
    int countDelete = 0;
    int countInsert = 0;
    QString textDelete;
    QString textInsert;
    while (pointer < diffs.size()) {
        switch (diffs.at(pointer).operation) {
        case INS:
            ++countInsert;
            textInsert += diffs.at(pointer).text;
            ++pointer;
            break;
        case DEL:
            ++countDelete;
            textDelete += diffs.at(pointer).text;
            ++pointer;
            break;
        case EQ:
            if (countDelete + countInsert > 1) {
                if (countDelete != 0 && countInsert != 0) {
                    // Factor out a common prefix into the equality before.
                    int common = commonPrefix(textInsert, textDelete);
                    if (common != 0) {
                        // The entry just before the run. It is either an equality, which takes the
                        // prefix, or missing because the run starts the list; then a new equality
                        // is put in front and `pointer` moves along with the shifted entries.
                        const int before = pointer - countDelete - countInsert - 1;
                        if (before >= 0 && diffs.at(before).operation == EQ) {
                            diffs[before].text += textInsert.left(common);
                        } else {
                            diffs.prepend(Diff(EQ, textInsert.left(common)));
                            ++pointer;
                        }
                        textInsert = textInsert.mid(common);
                        textDelete = textDelete.mid(common);
                    }
                    // And a common suffix into the equality after.
                    common = commonSuffix(textInsert, textDelete);
                    if (common != 0) {
                        diffs[pointer].text = textInsert.right(common) + diffs.at(pointer).text;
                        textInsert.chop(common);
                        textDelete.chop(common);
                    }
                }
                // Steps back to the start of the run, replaces it with the merged edits, and
                // finally passes the equality that ended it.
                pointer -= countDelete + countInsert;
                diffs.erase(diffs.begin() + pointer, diffs.begin() + pointer + countDelete + countInsert);
                if (!textDelete.isEmpty()) {
                    diffs.insert(pointer, Diff(DEL, textDelete));
                    ++pointer;
                }
                if (!textInsert.isEmpty()) {
                    diffs.insert(pointer, Diff(INS, textInsert));
                    ++pointer;
                }
                ++pointer;
            } else if (pointer != 0 && diffs.at(pointer - 1).operation == EQ) {
                diffs[pointer - 1].text += diffs.at(pointer).text;
                // `pointer` stays where it is, because the next entry has moved into this place.
                diffs.removeAt(pointer);
            } else {
                ++pointer;
            }
            countInsert = 0;
            countDelete = 0;
            textDelete.clear();
            textInsert.clear();
            break;
        }
    }
    if (diffs.last().text.isEmpty())
        diffs.removeLast();

    // Slide single edits sideways to eliminate an equality: A<ins>BA</ins>C -> <ins>AB</ins>AC.
    bool changes = false;
    pointer = 1;
    while (pointer < diffs.size() - 1) {
        if (diffs.at(pointer - 1).operation == EQ && diffs.at(pointer + 1).operation == EQ) {
            const QString prev = diffs.at(pointer - 1).text;
            const QString edit = diffs.at(pointer).text;
            const QString next = diffs.at(pointer + 1).text;
            // The edit ends with the whole equality before it, so it can slide left over it: =a
            // +ba =c becomes +ab =ac. The second case slides right: =c +ab =a becomes =ca +ba.
            // Both texts read as before, with one entry fewer.
            if (endsWith(edit, prev)) {
                diffs[pointer].text = prev + edit.left(edit.size() - prev.size());
                diffs[pointer + 1].text = prev + next;
                diffs.removeAt(pointer - 1);
                changes = true;
            } else if (startsWith(edit, next)) {
                diffs[pointer - 1].text += next;
                diffs[pointer].text = edit.mid(next.size()) + next;
                diffs.removeAt(pointer + 1);
                changes = true;
            }
        }
        ++pointer;
    }
    // Removing an equality can leave edits side by side, or give an edit new neighbours to slide
    // over, so the list is merged again.
    if (changes)
        cleanupMerge(diffs);
}

// Finds the best approximate place of `pattern` near `loc`, or -1, with one bit per pattern
// character and one pass per allowed number of errors. The pattern must have 1 to 64 characters;
// match_main() sees to that. The alphabet gives each character the bits of its positions, first
// character highest: for "abc", a is 4, b is 2 and c is 1.
int Engine::matchBitap(const QString &text, const QString &pattern, int loc) const
{
    const int patternLength = pattern.size();
    QHash<QChar, quint64> alphabet;
    for (int i = 0; i < patternLength; ++i)
        alphabet[pattern.at(i)] |= quint64(1) << (patternLength - i - 1);

    // Lower is better: the share of wrong characters plus the distance from `loc` relative to
    // Match_Distance. One error in a pattern of 10, found 50 places away with a distance setting
    // of 1000, scores 0.1 + 0.05 = 0.15. With a setting of 0, a match anywhere but at `loc` scores
    // 1.0.
    const auto score = [&](int errors, int x) {
        const double accuracy = double(errors) / patternLength;
        const int proximity = std::abs(loc - x);
        if (s.Match_Distance == 0)
            return proximity ? 1.0 : accuracy;
        return accuracy + double(proximity) / s.Match_Distance;
    };

    double threshold = s.Match_Threshold;
    // An exact match nearby sets the bar.
    int bestLoc = indexOf(text, pattern, loc);
    if (bestLoc != -1) {
        // Exact matches on either side of `loc` can only lower the bar, so the passes below skip
        // places that would be worse than one already known.
        threshold = std::min(score(0, bestLoc), threshold);
        bestLoc = lastIndexOf(text, pattern, loc + patternLength);
        if (bestLoc != -1)
            threshold = std::min(score(0, bestLoc), threshold);
    }

    // The bit of the pattern's first character. The scan runs from right to left, so when this bit
    // is set the whole pattern has been seen and starts at the current character.
    const quint64 matchMask = quint64(1) << (patternLength - 1);
    bestLoc = -1;
    const int textLength = text.size();
    int binMax = patternLength + textLength;
    std::vector<quint64> lastRd;
    std::vector<quint64> rd;
    const auto at
        = [](const std::vector<quint64> &v, int i) { return size_t(i) < v.size() ? v[size_t(i)] : 0; };
    for (int d = 0; d < patternLength; ++d) {
        // How far from loc a match with d errors may still be good enough.
        int binMin = 0;
        int binMid = binMax;
        // A binary search works because the score grows with the distance. With a threshold of
        // 0.5, a distance setting of 1000 and a pattern of 10, no errors allow 500 places and one
        // error allows 400. The result limits the next pass as well, since more errors leave less
        // room.
        while (binMin < binMid) {
            if (score(d, loc + binMid) <= threshold)
                binMin = binMid;
            else
                binMax = binMid;
            binMid = (binMax - binMin) / 2 + binMin;
        }
        binMax = binMid;
        int start = std::max(1, loc - binMid + 1);
        const int finish = std::min(loc + binMid, textLength) + patternLength;

        rd.assign(size_t(finish) + 2, 0);
        // Before the scan, the last d pattern characters already count as matched, since d errors
        // may be spent on characters missing at the end.
        rd[size_t(finish) + 1] = (quint64(1) << d) - 1;
        for (int j = finish; j >= start; --j) {
            // Positions behind the end of the text match no character, but errors can still carry
            // a match across them.
            const quint64 charMatch = j - 1 < textLength ? alphabet.value(text.at(j - 1), 0) : 0;
            if (d == 0)
                rd[size_t(j)] = ((rd[size_t(j) + 1] << 1) | 1) & charMatch;
            else
                rd[size_t(j)] = (((rd[size_t(j) + 1] << 1) | 1) & charMatch)
                    | (((at(lastRd, j + 1) | at(lastRd, j)) << 1) | 1) | at(lastRd, j + 1);
            if (rd[size_t(j)] & matchMask) {
                const double sc = score(d, j - 1);
                if (sc <= threshold) {
                    threshold = sc;
                    bestLoc = j - 1;
                    if (bestLoc > loc)
                        start = std::max(1, 2 * loc - bestLoc); // also look as far to the left
                    else
                        break; // already passed loc; going further left only gets worse
                }
            }
        }
        if (score(d + 1, loc) > threshold)
            break; // no better match with more errors
        // This pass becomes the previous one for the next error count; rd is filled afresh there.
        lastRd.swap(rd);
    }
    return bestLoc;
}

// Adds unchanged text on both sides of a patch so that it can be found again. With a margin of 4,
// replacing "jump" at 20 by "somersault" in "The quick brown fox jumps over" gains "fox " and "s
// ov": the start moves to 16, and the lengths go from 4 and 10 to 12 and 18. Uses start2, because
// `text` already contains the earlier patches.
void Engine::addContext(Patch &patch, const QString &text) const
{
    if (text.isEmpty())
        return;
    const int m = margin();
    QString pattern = sub(text, patch.start2, qint64(patch.start2) + patch.length1);
    int padding = 0;
    // Grow the context until the pattern is unique, within what the matcher can take.
    while (m > 0 && indexOf(text, pattern) != lastIndexOf(text, pattern, text.size())
        && pattern.size() < maxBits() - m - m) {
        padding += m;
        pattern = sub(text, qint64(patch.start2) - padding, qint64(patch.start2) + patch.length1 + padding);
    }
    padding += m; // one more chunk for good luck

    qint64 prefixStart = std::clamp<qint64>(qint64(patch.start2) - padding, 0, patch.start2);
    // Context never begins or ends inside a surrogate pair.
    if (prefixStart > 0 && prefixStart < patch.start2 && prefixStart < text.size()
        && text.at(int(prefixStart)).isLowSurrogate() && text.at(int(prefixStart) - 1).isHighSurrogate())
        --prefixStart;
    const QString prefix = sub(text, prefixStart, patch.start2);
    if (!prefix.isEmpty())
        patch.diffs.prepend(Diff(EQ, prefix));

    const qint64 suffixStart = std::clamp<qint64>(qint64(patch.start2) + patch.length1, 0, text.size());
    qint64 suffixEnd = std::clamp<qint64>(suffixStart + padding, 0, text.size());
    if (suffixEnd > suffixStart && suffixEnd < text.size() && text.at(int(suffixEnd) - 1).isHighSurrogate()
        && text.at(int(suffixEnd)).isLowSurrogate())
        ++suffixEnd;
    const QString suffix = sub(text, suffixStart, suffixEnd);
    if (!suffix.isEmpty())
        patch.diffs.append(Diff(EQ, suffix));

    patch.start1 -= prefix.size();
    patch.start2 -= prefix.size();
    patch.length1 += prefix.size() + suffix.size();
    patch.length2 += prefix.size() + suffix.size();
}

// Groups a diff into patches. Edits with short equalities between them share one patch, while an
// equality of more than twice the margin separates two, as each can then have its own context.
// Positions come from running counts of source and target characters, so `text1` has to be the
// text the diff starts from.
QList<Patch> Engine::makePatches(const QString &text1, const Diffs &diffs) const
{
    QList<Patch> patches;
    if (diffs.isEmpty())
        return patches;
    const int m = margin();
    Patch patch;
    int patchDiffLength = 0;
    int charCount1 = 0;
    int charCount2 = 0;
    // The text with the patches so far applied: context comes from there, as the patches are
    // applied in order.
    QString prepatchText = text1;
    QString postpatchText = text1;
    for (int x = 0; x < diffs.size(); ++x) {
        const Diff &diff = diffs.at(x);
        // A patch starts at its first edit; unchanged text before it is added later by
        // addContext().
        if (!patchDiffLength && diff.operation != EQ) {
            patch.start1 = charCount1;
            patch.start2 = charCount2;
        }
        switch (diff.operation) {
        case INS:
            patch.diffs.append(diff);
            ++patchDiffLength;
            patch.length2 += diff.text.size();
            postpatchText
                = sub(postpatchText, 0, charCount2) + diff.text + subFrom(postpatchText, charCount2);
            break;
        case DEL:
            patch.length1 += diff.text.size();
            patch.diffs.append(diff);
            ++patchDiffLength;
            postpatchText = sub(postpatchText, 0, charCount2)
                + subFrom(postpatchText, qint64(charCount2) + diff.text.size());
            break;
        case EQ:
            // The last equality of the list is left out even if it is short, because addContext()
            // supplies the trailing context after the loop.
            if (diff.text.size() <= 2 * m && patchDiffLength && diffs.size() != x + 1) {
                // A small equality inside a patch.
                patch.diffs.append(diff);
                ++patchDiffLength;
                patch.length1 += diff.text.size();
                patch.length2 += diff.text.size();
            } else if (diff.text.size() >= 2 * m && patchDiffLength) {
                // A large equality ends the patch.
                addContext(patch, prepatchText);
                patches.append(patch);
                patch = Patch();
                patchDiffLength = 0;
                // The next patch is described against the text with the earlier ones applied, so
                // from here the source count continues from the target count.
                prepatchText = postpatchText;
                charCount1 = charCount2;
            }
            break;
        }
        if (diff.operation != INS)
            charCount1 += diff.text.size();
        if (diff.operation != DEL)
            charCount2 += diff.text.size();
    }
    if (patchDiffLength) {
        addContext(patch, prepatchText);
        patches.append(patch);
    }
    return patches;
}

// Widens the edge patches by characters U+0001 up to the margin, so that edits at the very start
// or end of a text have context too. The caller must put the returned padding around the text. For
// an insertion of "test" into an empty text with a margin of 4, the lengths 0 and 4 become 8 and
// 12, and the start stays 0.
QString Engine::addPadding(QList<Patch> &patches) const
{
    const int paddingLength = margin();
    QString nullPadding;
    for (int x = 1; x <= paddingLength; ++x)
        nullPadding += QChar(ushort(x));
    if (patches.isEmpty())
        return nullPadding;

    // Shift everything by the padding added in front of the text.
    for (Patch &patch : patches) {
        patch.start1 += paddingLength;
        patch.start2 += paddingLength;
    }

    Patch &first = patches.first();
    if (first.diffs.isEmpty() || first.diffs.first().operation != EQ) {
        first.diffs.prepend(Diff(EQ, nullPadding));
        first.start1 -= paddingLength;
        first.start2 -= paddingLength;
        first.length1 += paddingLength;
        first.length2 += paddingLength;
    } else if (paddingLength > first.diffs.first().text.size()) {
        Diff &diff = first.diffs.first();
        const int extra = paddingLength - diff.text.size();
        // The context reaches the start of the text and is too short, so the end of the padding
        // fills it up. With a margin of 4 and a context of 2 characters, the padding's third and
        // fourth characters go in front.
        diff.text = nullPadding.mid(diff.text.size()) + diff.text;
        first.start1 -= extra;
        first.start2 -= extra;
        first.length1 += extra;
        first.length2 += extra;
    }

    Patch &last = patches.last();
    if (last.diffs.isEmpty() || last.diffs.last().operation != EQ) {
        last.diffs.append(Diff(EQ, nullPadding));
        last.length1 += paddingLength;
        last.length2 += paddingLength;
    } else if (paddingLength > last.diffs.last().text.size()) {
        Diff &diff = last.diffs.last();
        const int extra = paddingLength - diff.text.size();
        diff.text += nullPadding.left(extra);
        last.length1 += extra;
        last.length2 += extra;
    }
    return nullPadding;
}

// Breaks patches longer than the matcher's pattern limit into smaller ones.
void Engine::splitMax(QList<Patch> &patches) const
{
    const int patchSize = maxBits();
    const int m = margin();
    // Each piece begins with up to m characters of context and takes new text up to patchSize - m;
    // this check ensures that there is space between the two.
    if (patchSize - m <= m)
        return; // no room for anything beyond the context: the pieces would never shrink
    for (int x = 0; x < patches.size(); ++x) {
        if (patches.at(x).length1 <= patchSize)
            continue;
        Patch bigpatch = patches.takeAt(x);
        // The large patch is taken out and its pieces are inserted at the same place through ++x,
        // so the loop goes on after the last piece.
        --x;
        int start1 = bigpatch.start1;
        int start2 = bigpatch.start2;
        QString precontext;
        while (!bigpatch.diffs.isEmpty()) {
            Patch patch;
            bool empty = true;
            patch.start1 = start1 - precontext.size();
            patch.start2 = start2 - precontext.size();
            if (!precontext.isEmpty()) {
                patch.length1 = patch.length2 = precontext.size();
                patch.diffs.append(Diff(EQ, precontext));
            }
            // Only source characters count towards the limit, as these have to be matched; an
            // insertion is therefore taken whole. The last m characters are reserved for the
            // context behind the piece: with 32 bits and a margin of 4, a piece is filled up to
            // 28.
            while (!bigpatch.diffs.isEmpty() && patch.length1 < patchSize - m) {
                const Operation type = bigpatch.diffs.first().operation;
                QString text = bigpatch.diffs.first().text;
                if (type == INS) {
                    patch.length2 += text.size();
                    start2 += text.size();
                    patch.diffs.append(bigpatch.diffs.takeFirst());
                    empty = false;
                } else if (type == DEL && patch.diffs.size() == 1 && patch.diffs.first().operation == EQ
                    && text.size() > 2 * patchSize) {
                    // A large deletion goes in one piece.
                    patch.length1 += text.size();
                    start1 += text.size();
                    empty = false;
                    patch.diffs.append(Diff(type, text));
                    bigpatch.diffs.removeFirst();
                } else {
                    text = text.left(patchSize - patch.length1 - m);
                    patch.length1 += text.size();
                    start1 += text.size();
                    if (type == EQ) {
                        patch.length2 += text.size();
                        start2 += text.size();
                    } else {
                        empty = false;
                    }
                    patch.diffs.append(Diff(type, text));
                    if (text == bigpatch.diffs.first().text)
                        bigpatch.diffs.removeFirst();
                    else
                        bigpatch.diffs.first().text = bigpatch.diffs.first().text.mid(text.size());
                }
            }
            // The context before the next piece comes from the target text, as this piece will
            // have been applied by then. The context behind this piece comes from the source text,
            // which is still unchanged there.
            precontext = DiffMatchPatch::diff_text2(patch.diffs);
            precontext = precontext.right(m);
            const QString postcontext = DiffMatchPatch::diff_text1(bigpatch.diffs).left(m);
            if (!postcontext.isEmpty()) {
                patch.length1 += postcontext.size();
                patch.length2 += postcontext.size();
                if (!patch.diffs.isEmpty() && patch.diffs.last().operation == EQ)
                    patch.diffs.last().text += postcontext;
                else
                    patch.diffs.append(Diff(EQ, postcontext));
            }
            // A piece of equalities alone changes nothing and is dropped. start1 and start2 have
            // moved past it all the same, so later pieces keep their places.
            if (!empty)
                patches.insert(++x, patch);
        }
    }
}

} // namespace

QString Diff::toString() const
{
    const char *name = operation == Operation::Insert ? "INSERT"
        : operation == Operation::Delete              ? "DELETE"
                                                      : "EQUAL";
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar(0x00B6));
    // The two-argument form of arg() fills both places in one pass, so a "%1" inside the text is
    // printed as it is.
    return QStringLiteral("Diff(%1,\"%2\")").arg(QLatin1String(name), shown);
}

DiffMatchPatchError::DiffMatchPatchError(const QString &message)
    : m_message(message)
    , m_utf8(message.toUtf8())
{ }

// The time limit covers the whole call, including the recursion. keepSurrogatePairs() comes last
// because the algorithms compare single UTF-16 units and can put an edge between the halves of a
// pair.
QList<Diff> DiffMatchPatch::diff_main(const QString &text1, const QString &text2, bool checklines) const
{
    Diffs diffs = Engine(*this).diffMain(text1, text2, checklines, Deadline::fromSeconds(Diff_Timeout));
    keepSurrogatePairs(diffs);
    return diffs;
}

void DiffMatchPatch::diff_cleanupSemantic(QList<Diff> &diffs) const
{
    Engine(*this).cleanupSemantic(diffs);
    keepSurrogatePairs(diffs);
}

void DiffMatchPatch::diff_cleanupSemanticLossless(QList<Diff> &diffs) const
{
    Engine(*this).cleanupSemanticLossless(diffs);
    keepSurrogatePairs(diffs);
}

void DiffMatchPatch::diff_cleanupEfficiency(QList<Diff> &diffs) const
{
    Engine(*this).cleanupEfficiency(diffs);
    keepSurrogatePairs(diffs);
}

void DiffMatchPatch::diff_cleanupMerge(QList<Diff> &diffs) const
{
    Engine(*this).cleanupMerge(diffs);
    keepSurrogatePairs(diffs);
}

// Equalities plus deletions give back the source text; diff_text2() takes equalities plus
// insertions for the target. For -a +b =c the two are "ac" and "bc".
QString DiffMatchPatch::diff_text1(const QList<Diff> &diffs)
{
    QString text;
    for (const Diff &diff : diffs) {
        if (diff.operation != Operation::Insert)
            text += diff.text;
    }
    return text;
}

QString DiffMatchPatch::diff_text2(const QList<Diff> &diffs)
{
    QString text;
    for (const Diff &diff : diffs) {
        if (diff.operation != Operation::Delete)
            text += diff.text;
    }
    return text;
}

// Sums the larger of deleted and inserted lengths between equalities. For -abc +1234 =xyz the
// result is 4: three substitutions and one insertion. The edits after the last equality are added
// at the return.
int DiffMatchPatch::diff_levenshtein(const QList<Diff> &diffs)
{
    int levenshtein = 0;
    int insertions = 0;
    int deletions = 0;
    for (const Diff &diff : diffs) {
        switch (diff.operation) {
        case Operation::Insert:
            insertions += diff.text.size();
            break;
        case Operation::Delete:
            deletions += diff.text.size();
            break;
        case Operation::Equal:
            // A deletion and an insertion side by side count as one substitution.
            levenshtein += std::max(insertions, deletions);
            insertions = 0;
            deletions = 0;
            break;
        }
    }
    return levenshtein + std::max(insertions, deletions);
}

// Converts a position in the source text to one in the target text by counting both sides up to
// the entry that contains `loc`. For -a +1234 =xyz, position 2 lies in "xyz", one character behind
// its start; the target has 4 characters before it, so the result is 5. For =a -1234 =xyz,
// position 3 falls into the deletion and gives 1.
int DiffMatchPatch::diff_xIndex(const QList<Diff> &diffs, int loc)
{
    int chars1 = 0;
    int chars2 = 0;
    int lastChars1 = 0;
    int lastChars2 = 0;
    int x = 0;
    for (; x < diffs.size(); ++x) {
        if (diffs.at(x).operation != Operation::Insert)
            chars1 += diffs.at(x).text.size();
        if (diffs.at(x).operation != Operation::Delete)
            chars2 += diffs.at(x).text.size();
        if (chars1 > loc)
            break;
        lastChars1 = chars1;
        lastChars2 = chars2;
    }
    // A position inside a deletion maps to where the deletion was.
    if (x != diffs.size() && diffs.at(x).operation == Operation::Delete)
        return lastChars2;
    return lastChars2 + (loc - lastChars1);
}

int DiffMatchPatch::match_main(const QString &text, const QString &pattern, int loc) const
{
    // An out-of-range `loc` is moved to the nearest text edge. The exact checks come before the
    // length limit, so a long pattern can still be found if it stands exactly at `loc`; the fuzzy
    // search is left for patterns that fit the bit limit.
    loc = std::clamp(loc, 0, text.size());
    if (text == pattern)
        return 0;
    if (text.isEmpty())
        return -1;
    if (text.midRef(loc, pattern.size()) == pattern)
        return loc;
    if (pattern.size() > std::clamp(Match_MaxBits, 1, 64))
        return -1;
    return Engine(*this).matchBitap(text, pattern, loc);
}

QList<Patch> DiffMatchPatch::patch_make(const QString &text1, const QString &text2) const
{
    const Engine engine(*this);
    Diffs diffs = engine.diffMain(text1, text2, true, Deadline::fromSeconds(Diff_Timeout));
    // Folding needs an equality with edits on both sides, so a list of one or two entries has
    // nothing to clean up.
    if (diffs.size() > 2) {
        engine.cleanupSemantic(diffs);
        engine.cleanupEfficiency(diffs);
    }
    keepSurrogatePairs(diffs);
    return engine.makePatches(text1, diffs);
}

QList<Patch> DiffMatchPatch::patch_make(const QList<Diff> &diffs) const
{
    return patch_make(diff_text1(diffs), diffs);
}

// Works on a copy, so the caller's list stays as it was. `text1` must be the source text of the
// diffs, since the context is cut from it.
QList<Patch> DiffMatchPatch::patch_make(const QString &text1, const QList<Diff> &diffs) const
{
    Diffs safe = diffs;
    keepSurrogatePairs(safe);
    return Engine(*this).makePatches(text1, safe);
}

QPair<QString, QVector<bool>> DiffMatchPatch::patch_apply(
    const QList<Patch> &patchList, const QString &source) const
{
    if (patchList.isEmpty())
        return { source, {} };
    const Engine engine(*this);
    const int bits = std::clamp(Match_MaxBits, 1, 64);
    QList<Patch> patches = patchList;
    // Padding comes before splitting, so that the added characters count towards the length limit.
    // Both change the local copy and leave the caller's patches alone.
    const QString nullPadding = engine.addPadding(patches);
    QString text = nullPadding + source + nullPadding;
    engine.splitMax(patches);

    const auto toLoc
        = [](qint64 v) { return int(std::clamp<qint64>(v, -1, std::numeric_limits<int>::max())); };
    // delta: offset between where a patch was expected and where it was found; it carries over to the
    // later patches.
    qint64 delta = 0;
    // Sized after splitMax(), so there is one result per piece actually applied; a long patch can
    // account for several, and the vector can be longer than `patchList`.
    QVector<bool> results(patches.size(), false);
    for (int x = 0; x < patches.size(); ++x) {
        const Patch &patch = patches.at(x);
        const qint64 expectedLoc = qint64(patch.start2) + delta;
        const QString text1 = diff_text1(patch.diffs);
        int startLoc;
        int endLoc = -1;
        if (text1.size() > bits) {
            // Too long to match in one go: match its two ends.
            startLoc = match_main(text, text1.left(bits), toLoc(expectedLoc));
            if (startLoc != -1) {
                endLoc = match_main(text, text1.right(bits), toLoc(expectedLoc + text1.size() - bits));
                if (endLoc == -1 || startLoc >= endLoc)
                    startLoc = -1;
            }
        } else {
            startLoc = match_main(text, text1, toLoc(expectedLoc));
        }
        if (startLoc == -1) {
            results[x] = false;
            // The later patches were written as if this one had been applied. If it would have
            // added 6 characters, their expected places are now 6 too far right, so `delta` drops
            // by 6.
            delta -= qint64(patch.length2) - patch.length1;
            continue;
        }
        results[x] = true;
        delta = startLoc - expectedLoc;
        // Takes the text found in place of the expected one. With two matched ends it runs to the
        // end of the second match, so its length may differ from that of text1.
        const QString text2 = endLoc == -1 ? sub(text, startLoc, qint64(startLoc) + text1.size())
                                           : sub(text, startLoc, qint64(endLoc) + bits);
        if (text1 == text2) {
            // Perfect match: swap the text in.
            text = sub(text, 0, startLoc) + diff_text2(patch.diffs)
                + subFrom(text, qint64(startLoc) + text1.size());
            continue;
        }
        // Imperfect match: map each edit through a diff of expected and found text.
        Diffs diffs = engine.diffMain(text1, text2, false, Deadline::fromSeconds(Diff_Timeout));
        // Just the ends of a long patch were compared so far, so the share of differing characters
        // in the whole decides here. With a threshold of 0.5, 60 edits in 100 characters are
        // refused.
        if (text1.size() > bits && double(diff_levenshtein(diffs)) / text1.size() > Patch_DeleteThreshold) {
            results[x] = false; // the end points match but the content in between is too different
            continue;
        }
        engine.cleanupSemanticLossless(diffs);
        int index1 = 0;
        int index2 = 0;
        for (const Diff &mod : patch.diffs) {
            if (mod.operation != Operation::Equal)
                index2 = diff_xIndex(diffs, index1);
            if (mod.operation == Operation::Insert) {
                text = sub(text, 0, qint64(startLoc) + index2) + mod.text
                    + subFrom(text, qint64(startLoc) + index2);
            } else if (mod.operation == Operation::Delete) {
                // Both ends of the deletion are mapped, so what goes is the stretch that
                // corresponds to the expected text, even where its length is different.
                text = sub(text, 0, qint64(startLoc) + index2)
                    + subFrom(text, qint64(startLoc) + diff_xIndex(diffs, index1 + mod.text.size()));
            }
            if (mod.operation != Operation::Delete)
                index1 += mod.text.size();
        }
    }
    // Strip the padding.
    text = sub(text, nullPadding.size(), qint64(text.size()) - nullPadding.size());
    return { text, results };
}

} // namespace Velto::Platform
