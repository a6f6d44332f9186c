/*
 * Supplies the importers with a file's bytes and text and holds them to the size and entry bounds.
 * The bytes are read whole, then decoded, and the entries are counted once the text has been
 * split. Each refusal is a Util::Exception, which ends the import unless a caller catches it.
 */
#include "io/import/importtext.h"

#include "foundation/kernel/exception.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTextCodec>

namespace Velto::Persistence {

namespace {

QString importTextTr(const char *text)
{
    return QCoreApplication::translate("Velto::UIUtil::LogClient", text);
}

} // namespace

QByteArray readImportFile(const QString &fileName, const QString &openFailure)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Util::Exception(openFailure);
    if (file.size() > maxImportFileBytes)
        throw Util::Exception(importTextTr("The file %1 is too large to import (more than %2 MB).")
                                  .arg(fileName)
                                  .arg(maxImportFileBytes / (1024 * 1024)));
    // A device whose size is unknown (a pipe) is read only up to the bound too.
    QByteArray bytes = file.read(maxImportFileBytes + 1);
    // The read asks for one byte more than the bound, so a file of exactly 33554432 bytes passes
    // and a longer one shows itself.
    if (bytes.size() > maxImportFileBytes)
        throw Util::Exception(importTextTr("The file %1 is too large to import (more than %2 MB).")
                                  .arg(fileName)
                                  .arg(maxImportFileBytes / (1024 * 1024)));
    // A failed read can still return the bytes it got; without this test a cut-off file would be
    // imported as complete.
    if (file.error() != QFileDevice::NoError)
        throw Util::Exception(openFailure);
    return bytes;
}

QString decodeImportText(const QByteArray &bytes)
{
    // With null as the default codec, text without a byte-order mark gives no codec here and goes
    // on to the UTF-8 test.
    if (QTextCodec *unicode = QTextCodec::codecForUtfText(bytes, nullptr))
        return unicode->toUnicode(bytes);
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state;
    const QString text = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    return QTextCodec::codecForLocale()->toUnicode(bytes);
}

void checkImportEntries(const QString &fileName, int count)
{
    if (count > maxImportEntries)
        throw Util::Exception(importTextTr("The file %1 holds more than %2 entries, too many to import.")
                                  .arg(fileName)
                                  .arg(maxImportEntries));
}

} // namespace Velto::Persistence
