#pragma once

#include "app/docwindows/docviewframe.h"

namespace Velto::VeltoApp {

// An empty view: the frame a document window shows until the idea-map and text views exist.
class PlainViewFrame : public DocWindowMan::DocViewFrame
{
    Q_OBJECT

public:
    PlainViewFrame(QWidget *parent, const char *name, Qt::WindowFlags flags, VeltoBase::Container *container,
        const QString &viewName);
    ~PlainViewFrame() override;

    void finishEditing() override;
    QAbstractScrollArea *scrollArea() override;
    QString viewName() override;
    QPixmap viewPixmap() override;
    void setDisplayScale(double factor) override;

    // It shows nothing, so it takes no part in presentations.
    bool isPresentationView() override;
    bool canPresent() override;
    bool preparePresentation() override;
    bool startPresentation() override;
    bool stopPresentation() override;
    bool restartPresentation() override;
    bool nextPresentationIdea() override;
    bool previousPresentationIdea() override;

private:
    QString m_viewName;
};

} // namespace Velto::VeltoApp
