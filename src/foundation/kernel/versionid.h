#pragma once

#include <QString>

// glibc's <sys/sysmacros.h> defines major() and minor() as macros; they would break the accessors.
#ifdef major
#undef major
#endif
#ifdef minor
#undef minor
#endif

namespace Velto::Util {

// A version number of the form major.minor.patchLevel. The count of numbers the last parse found
// decides how many parts toString() writes; it plays no part in comparisons.
class VersionId
{
public:
    VersionId();
    VersionId(int major, int minor, int patchLevel);
    explicit VersionId(const QString &text);
    explicit VersionId(const char *text);
    VersionId(const VersionId &other);
    VersionId &operator=(const VersionId &other);
    virtual ~VersionId();

    void setFromString(const QString &text);
    // Returns the new partsRead().
    int setFromString(const char *text);

    QString toString() const;

    int major() const { return m_major; }
    int minor() const { return m_minor; }
    int patchLevel() const { return m_patchLevel; }
    // Count of numbers the last parse assigned (0 to 3), -1 for a text of nothing but white space,
    // 2 for a value built from numbers.
    int partsRead() const { return m_partsRead; }

    bool operator<(const VersionId &other) const;
    bool operator==(const VersionId &other) const;
    bool operator!=(const VersionId &other) const { return !(*this == other); }

private:
    int m_major = 0;
    int m_minor = 0;
    int m_patchLevel = 0;
    int m_partsRead = 2;
};

} // namespace Velto::Util
