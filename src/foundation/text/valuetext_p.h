#pragma once

// Shared by the sources of the value text forms (valuetext*.cpp); not part of their interface.

#include <QLatin1Char>
#include <QString>
#include <QStringList>

#include <clocale>
#include <locale.h>

namespace Velto::UIUtil::ValueTextDetail {

inline const QLatin1Char semicolon(';');
inline const QLatin1Char comma(',');

// The C library's scanners read numbers by the process locale; file texts always use the C locale.
class CLocaleScope
{
public:
    CLocaleScope()
        : m_previous(uselocale(cLocale()))
    { }
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
    static locale_t cLocale()
    {
        static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return loc;
    }
    locale_t m_previous;
};

template <typename T, typename F> QString joinItems(const T &items, QLatin1Char separator, F toText)
{
    QString out;
    bool first = true;
    for (const auto &item : items) {
        if (!first)
            out += separator;
        first = false;
        out += toText(item);
    }
    return out;
}

// The reading side of joinItems: one value per ";"-separated part.
template <typename C, typename F> C splitItems(const QString &text, Qt::SplitBehavior behaviour, F fromText)
{
    C result;
    const QStringList parts = text.split(QLatin1Char(';'), behaviour);
    for (const QString &part : parts)
        result.append(fromText(part));
    return result;
}

} // namespace Velto::UIUtil::ValueTextDetail
