#pragma once

#include <QHash>
#include <QString>

class QCursor;

namespace Velto {
namespace IconDB {

// The program's own mouse cursors by exact name: "pencil", "eraser", "linkstart", "linkend" and
// "rotateandtilt". An unknown name gives the arrow.
class CursorDatabase
{
public:
    virtual QCursor cursor(const QString &name) = 0;
    virtual void insert(const QString &name, const QCursor &cursor) = 0;
    virtual ~CursorDatabase();
};

class CursorDatabaseImpl : public CursorDatabase
{
public:
    // Loads the cursors from their bitmaps in the resources.
    CursorDatabaseImpl();
    ~CursorDatabaseImpl() override;

    QCursor cursor(const QString &name) override;
    void insert(const QString &name, const QCursor &cursor) override;

    // Made on first use; shut-down deletes it.
    static CursorDatabase *Instance();
    static void destroyInstance();
    // Whether the database is there, without making one.
    static bool exists();

private:
    // Null for a cursor whose bitmap is missing.
    QHash<QString, QCursor *> m_cursors;
};

} // namespace IconDB
} // namespace Velto
