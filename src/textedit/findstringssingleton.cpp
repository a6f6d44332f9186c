/*
 * Each change ends in setStrings, which drops duplicates, stores the list and then emits it.
 */
#include "textedit/findstringssingleton.h"

namespace Velto::FindMan {

FindStringsSingleton::~FindStringsSingleton() = default;

void FindStringsSingleton::setStrings(const QStringList &strings)
{
    m_strings = strings;
    m_strings.removeDuplicates();
    emit stringsChanged(m_strings);
}

void FindStringsSingleton::addString(const QString &text)
{
    if (text.isEmpty() || m_strings.contains(text, Qt::CaseSensitive))
        return;
    // Sorting a copy first means listeners get one signal, with the finished list.
    QStringList list = m_strings;
    list.append(text);
    list.sort(Qt::CaseSensitive);
    setStrings(list);
}

} // namespace Velto::FindMan
