/*
 * Keeps the program-wide text job factory pointer, replaced without deleting the old one, and
 * gives jobs empty menu and document hooks to override.
 */
#include "app/views/textjob.h"

namespace Velto::ViewMan {

namespace {
TextJobFactory *installedTextJobFactory = nullptr;
}

TextJob::~TextJob() = default;

void TextJob::extendContextMenu(QMenu *, const QPoint &)
{ }

void TextJob::documentReplaced()
{ }

TextJobFactory::~TextJobFactory() = default;

void setTextJobFactory(TextJobFactory *factory)
{
    installedTextJobFactory = factory;
}

TextJobFactory *textJobFactory()
{
    return installedTextJobFactory;
}

} // namespace Velto::ViewMan
