/*
 * Keeps one pointer to the installed job factory for the whole program, without owning it, and
 * gives jobs a context menu hook that adds nothing.
 */
#include "mapview/canvas/titletextjob.h"

namespace Velto::MMView {

namespace {
TitleTextJobFactory *installedTitleTextJobFactory = nullptr;
}

TitleTextJob::~TitleTextJob() = default;

void TitleTextJob::extendContextMenu(QMenu *, const QPoint &)
{ }

TitleTextJobFactory::~TitleTextJobFactory() = default;

void setTitleTextJobFactory(TitleTextJobFactory *factory)
{
    installedTitleTextJobFactory = factory;
}

TitleTextJobFactory *titleTextJobFactory()
{
    return installedTitleTextJobFactory;
}

} // namespace Velto::MMView
