#pragma once

#include <QSplitter>
#include <QSplitterHandle>

namespace Velto::DocWindowMan {

// The splitter of a document window's views: a small margin, a wide handle, opaque resizing.
class DocWindowSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit DocWindowSplitter(QWidget *parent);
    ~DocWindowSplitter() override;

protected:
    QSplitterHandle *createHandle() override;
};

class DocWindowSplitterHandle : public QSplitterHandle
{
    Q_OBJECT

public:
    DocWindowSplitterHandle(Qt::Orientation orientation, QSplitter *parent);
};

} // namespace Velto::DocWindowMan
