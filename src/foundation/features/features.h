#pragma once

#include <QString>

#include <bitset>

namespace Velto::FeatureMan {

// A set of the program's numbered features, and the table that names them. Numbers outside the
// bit range are never set.
class Features
{
public:
    // Bits 0 to 202: every feature number of the table fits, with room for one more.
    static constexpr int bitCount = 203;

    struct Row
    {
        int number;
        const char *key;
        const char *label; // English; translated in the context "Velto::FeatureMan::Features"
    };

    Features() = default;
    virtual ~Features() = default;

    void setFeature(int number, bool enabled);
    // Every table row with that key (case-sensitive); an unknown key changes nothing.
    void setFeatureByKey(const QString &key, bool enabled);
    bool isSet(int number) const
    {
        return number >= 0 && number < bitCount && m_bits.test(std::size_t(number));
    }

    // Sets the features named in `enabled`, then clears those named in `disabled`, so a key named in
    // both ends disabled. Keys are separated by ";" or ","; blanks around them are ignored.
    void applyOverrides(const QString &enabled, const QString &disabled);

    // The translated label of the first row with that number, or "unknown feature N".
    static QString featureLabel(int number);

    // The table in its stored order, group rows first.
    static const Row *table();
    static int tableSize();

    bool operator==(const Features &other) const { return m_bits == other.m_bits; }
    bool operator!=(const Features &other) const { return m_bits != other.m_bits; }

private:
    std::bitset<bitCount> m_bits;
};

} // namespace Velto::FeatureMan
