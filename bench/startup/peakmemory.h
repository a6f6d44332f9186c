#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

// VmHWM of /proc/self/status: the process's resident peak in KiB, -1 when unknown.
inline long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}
