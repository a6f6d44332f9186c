#pragma once

#include "richtext/xmltag.h"

class QUrl;

namespace Velto::UIUtil {

// A link tag with access to its target as a URL.
class AnchorTag : public XMLTag
{
public:
    AnchorTag();
    AnchorTag(const XMLTag &tag);
    explicit AnchorTag(const QString &tagText);

    // The href; a "#" or "://#" target becomes the URL's fragment.
    QUrl url() const;
    virtual void setUrl(const QUrl &url);
};

} // namespace Velto::UIUtil
