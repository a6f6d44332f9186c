#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QVariant>

// Files and status texts as the document manager's tests look at them.
namespace DocManTest {

inline QString fixture(const QString &name)
{
    return QStringLiteral(VELTO_TEST_DATA_DIR "/") + name;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool passesXmllint(const QString &path)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path });
    return lint.waitForFinished(30000) && lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}

// The loader's message(text, milliseconds) signals as "text|milliseconds".
inline QStringList messageTexts(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &arguments : spy)
        texts << QStringLiteral("%1|%2").arg(arguments.at(0).toString()).arg(arguments.at(1).toInt());
    return texts;
}

// The caption of a new unnamed document.
inline bool isDocumentCaption(const QString &caption)
{
    return QRegularExpression(QStringLiteral("^Document\\d+$")).match(caption).hasMatch();
}

} // namespace DocManTest
