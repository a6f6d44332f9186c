#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Velto::UIUtil {

// Cuts an HTML page into one section per heading ("<h1>" to "<h9>" without attributes) for the HTML
// import: entry i of every list belongs to section i. With several "<h1>" headings a root section
// (title " ") comes first and the others are one level deeper. Always true.
bool splitHtmlByHeadings(const QString &html, QStringList &titles, QVector<QFont> &fonts,
    QVector<QColor> &colours, QStringList &bodies, QVector<int> &levels);

} // namespace Velto::UIUtil
