#pragma once

// The total time of a document's timed test, in seconds.

#include "document/styles/stylebase.h"

namespace Velto::Document {

class TestCoachStyle : public StyleBase
{
    Q_OBJECT

public:
    explicit TestCoachStyle(QObject *parent);
    ~TestCoachStyle() override;

    QString elementName() const override;
    Util::VersionId version() const override;
    void writeAttributes(QXmlStreamWriter *writer) override;
    bool readAttributes(const QDomNode &node) override;

    // In seconds.
    int totalTime() const { return m_totalTime; }

signals:
    void testCoachTotalTimeChanged(int seconds);

public slots:
    // Not an undo step; the document counts as changed. Negative times count as 0.
    void setTotalTime(int seconds);

private:
    int m_totalTime = 0;
};

} // namespace Velto::Document
