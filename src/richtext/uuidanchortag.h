#pragma once

#include "richtext/anchortag.h"

#include <QUuid>

namespace Velto::UIUtil {

// A link to an idea of the document: its href is "#" and the idea's uuid in braces. Older texts also
// hold "#" with a bare uuid or "://#" followed by the uuid.
class UuidAnchorTag : public AnchorTag
{
public:
    UuidAnchorTag();
    UuidAnchorTag(const XMLTag &tag);
    explicit UuidAnchorTag(const QString &tagText);

    // The target idea, or the null uuid when the link names none.
    QUuid uuid() const;
    bool hasUuid() const { return !uuid().isNull(); }
    void setUuid(const QUuid &uuid);
    void setUrl(const QUrl &url) override;
};

} // namespace Velto::UIUtil
