#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>
#include <exception>

// Text diff, fuzzy match and patch, written from the published algorithms (Myers' O(ND) diff with the
// middle-snake bisection, Bitap matching, context patches). Positions and lengths count UTF-16 code
// units, as QString does. Patch texts are the common unidiff-like format with percent-encoded lines, so
// patches written elsewhere with the same format can be read and applied.
namespace Velto::Platform {

enum class Operation
{
    Delete,
    Insert,
    Equal
};

struct Diff
{
    Operation operation = Operation::Equal;
    QString text;

    Diff() = default;
    Diff(Operation op, const QString &t)
        : operation(op)
        , text(t)
    { }
    bool operator==(const Diff &other) const { return operation == other.operation && text == other.text; }
    bool operator!=(const Diff &other) const { return !(*this == other); }
    // Readable form for logs and test failures.
    QString toString() const;
};

struct Patch
{
    QList<Diff> diffs;
    int start1 = 0;
    int start2 = 0;
    int length1 = 0;
    int length2 = 0;

    bool operator==(const Patch &other) const
    {
        return diffs == other.diffs && start1 == other.start1 && start2 == other.start2
            && length1 == other.length1 && length2 == other.length2;
    }
    // One "@@ -a,b +c,d @@" block of the patch text format.
    QString toString() const;
};

// Raised by the patch text reader for damaged input.
class DiffMatchPatchError : public std::exception
{
public:
    explicit DiffMatchPatchError(const QString &message);
    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

class DiffMatchPatch
{
public:
    // Seconds a diff may take before it settles for a coarser result; 0 or less means no limit.
    double Diff_Timeout = 1.0;
    // Cost of an empty edit in characters, for the efficiency clean-up.
    int Diff_EditCost = 4;
    // 0.0 is a perfect match, 1.0 accepts anything.
    double Match_Threshold = 0.5;
    // How far from the expected place a match may be (in characters, scaled by the threshold).
    int Match_Distance = 1000;
    // Share of a long patch's text that may differ before the patch is refused.
    double Patch_DeleteThreshold = 0.5;
    // Context characters around each patch.
    int Patch_Margin = 4;
    // Longest pattern the Bitap matcher handles (bits of its masks, at most 64).
    int Match_MaxBits = 32;

    // The differences that turn text1 into text2. checklines allows a faster line-level first pass on
    // long texts. A diff never splits a surrogate pair.
    QList<Diff> diff_main(const QString &text1, const QString &text2, bool checklines = true) const;
    // Turns many small coincidental equalities into larger edits that a human reads more easily.
    void diff_cleanupSemantic(QList<Diff> &diffs) const;
    // Moves edit boundaries onto word and line boundaries without changing the edits.
    void diff_cleanupSemanticLossless(QList<Diff> &diffs) const;
    // Removes equalities that cost more to keep than to fold into the edits around them.
    void diff_cleanupEfficiency(QList<Diff> &diffs) const;
    // Merges neighbouring edits of the same kind and factors out common prefixes and suffixes.
    void diff_cleanupMerge(QList<Diff> &diffs) const;

    static QString diff_text1(const QList<Diff> &diffs);
    static QString diff_text2(const QList<Diff> &diffs);
    static int diff_levenshtein(const QList<Diff> &diffs);
    // Maps a position in the source text to the position in the destination text.
    static int diff_xIndex(const QList<Diff> &diffs, int loc);

    // Best fuzzy place of pattern in text near loc, or -1. Patterns longer than Match_MaxBits match only
    // exactly at loc.
    int match_main(const QString &text, const QString &pattern, int loc) const;

    QList<Patch> patch_make(const QString &text1, const QString &text2) const;
    QList<Patch> patch_make(const QList<Diff> &diffs) const;
    QList<Patch> patch_make(const QString &text1, const QList<Diff> &diffs) const;

    static QString patch_toText(const QList<Patch> &patches);
    // Throws DiffMatchPatchError with "Invalid patch string: %1" or "Invalid patch mode '%1' in: %2".
    QList<Patch> patch_fromText(const QString &text) const;
    // The same without exceptions: false and the message when the text is damaged.
    bool patch_fromText(const QString &text, QList<Patch> &patches, QString *errorMessage) const;

    // The patched text and, for each patch, whether it could be placed.
    QPair<QString, QVector<bool>> patch_apply(const QList<Patch> &patches, const QString &text) const;
};

} // namespace Velto::Platform
