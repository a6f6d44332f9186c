#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace Velto::Util {

// Numbering styles of heading, image and table numbers. NumberStyleNone has no letter, example or label.
enum NumberStyle
{
    NumberStyleArabic = 0,
    NumberStyleAlphaLower = 1,
    NumberStyleAlphaUpper = 2,
    NumberStyleRomanLower = 3,
    NumberStyleRomanUpper = 4,
    NumberStyleNone = 5,
};

// One level's number written in a style: decimal, bijective base 26 letters or roman numerals;
// "?" for what the style cannot write.
QString numberText(int code, int number);
// The style whose letter ("1", "a", "A", "i", "I") is given; NumberStyleNone when none.
int numberStyleFromLetter(char letter);
// The letter of a style; '?' for a code without one.
char numberStyleLetter(int code);
// "1,2,..." and so on; "unknown" for a code without a row.
QString numberStyleExample(int code);
QStringList numberStyleExamples();
// The translated label, such as "Arabic (1,2,...)"; "unknown" for a code without a row.
QString numberStyleLabel(int code);

// A hierarchical heading number such as 1.2.3, outermost level first; empty for no number.
class HeadingId
{
public:
    HeadingId();
    explicit HeadingId(const QVector<int> &levels);
    // Reads "1.2.3"; ",", ":", ";", "}", ")" and "/" separate levels as "." does.
    explicit HeadingId(const QString &text);
    HeadingId(const HeadingId &other);
    HeadingId &operator=(const HeadingId &other);
    virtual ~HeadingId();

    const QVector<int> &levels() const { return m_levels; }
    int count() const { return m_levels.size(); }
    bool isEmpty() const { return m_levels.isEmpty(); }

    QString toString() const;

    bool operator==(const HeadingId &other) const;
    bool operator!=(const HeadingId &other) const;
    // The first differing level decides; a prefix sorts before the longer number.
    bool operator<(const HeadingId &other) const;
    bool operator>(const HeadingId &other) const;
    // True when this number sorts after other.
    bool compare(const HeadingId &other) const { return *this > other; }

private:
    QVector<int> m_levels;
};

// The numbering style of nine heading levels and whether labels show all levels or the deepest only.
// Its text form is "all," or "drop," followed by the nine style letters joined by ".".
class HeadingIdStyle
{
public:
    static constexpr int levelCount = 9;

    HeadingIdStyle();
    explicit HeadingIdStyle(const QString &styleText);
    HeadingIdStyle(const HeadingIdStyle &other);
    HeadingIdStyle &operator=(const HeadingIdStyle &other);
    virtual ~HeadingIdStyle();

    void setStyle(const QString &styleText);
    QString toString() const;

    // Levels past the ninth use the ninth level's style.
    int levelStyle(int level) const;
    void setLevelStyle(int level, int code);

    bool allLevels() const { return m_allLevels; }
    void setAllLevels(bool allLevels) { m_allLevels = allLevels; }

    QString format(const HeadingId &id, bool noTrailingDot, bool allLevelsWanted) const;

private:
    QVector<int> m_levelStyles;
    bool m_allLevels = true;
};

} // namespace Velto::Util
