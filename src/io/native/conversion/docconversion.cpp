#include "io/native/conversion/docconversion.h"

#include <QDomDocument>

namespace Velto::Persistence {

using Velto::Util::VersionId;

VersionId Convert10to11(QDomDocument &)
{
    return VersionId(1, 1, 0);
}

VersionId Convert11to12(QDomDocument &)
{
    return VersionId(1, 2, 0);
}

VersionId Convert12to13(QDomDocument &)
{
    return VersionId(1, 3, 0);
}

VersionId Convert13to14(QDomDocument &)
{
    return VersionId(1, 4, 0);
}

VersionId Convert14to15(QDomDocument &)
{
    return VersionId(1, 5, 0);
}

VersionId Convert15to16(QDomDocument &)
{
    return VersionId(1, 6, 0);
}

VersionId Convert16to17(QDomDocument &)
{
    return VersionId(1, 7, 0);
}

VersionId Convert17to18(QDomDocument &)
{
    return VersionId(1, 8, 0);
}

VersionId Convert18to19(QDomDocument &)
{
    return VersionId(1, 9, 0);
}

VersionId Convert19to110(QDomDocument &)
{
    return VersionId(1, 10, 0);
}

VersionId Convert110to111(QDomDocument &)
{
    return VersionId(1, 11, 0);
}

VersionId Convert111to112(QDomDocument &)
{
    return VersionId(1, 12, 0);
}

VersionId Convert112to113(QDomDocument &)
{
    return VersionId(1, 13, 0);
}

VersionId Convert113to114(QDomDocument &)
{
    return VersionId(1, 14, 0);
}

VersionId Convert114to115(QDomDocument &)
{
    return VersionId(1, 15, 0);
}

VersionId Convert115to116(QDomDocument &)
{
    return VersionId(1, 16, 0);
}

VersionId Convert116to117(QDomDocument &)
{
    return VersionId(1, 17, 0);
}

VersionId Convert117to118(QDomDocument &)
{
    return VersionId(1, 18, 0);
}

VersionId Convert118to119(QDomDocument &)
{
    return VersionId(1, 19, 0);
}

const std::vector<ConversionStep> &conversionChain()
{
    static const std::vector<ConversionStep> chain = {
        { "1.0", "1.1", &Convert10to11 },
        { "1.1", "1.2", &Convert11to12 },
        { "1.2", "1.3", &Convert12to13 },
        { "1.3", "1.4", &Convert13to14 },
        { "1.4", "1.5", &Convert14to15 },
        { "1.5", "1.6", &Convert15to16 },
        { "1.6", "1.7", &Convert16to17 },
        { "1.7", "1.8", &Convert17to18 },
        { "1.8", "1.9", &Convert18to19 },
        { "1.9", "1.10", &Convert19to110 },
        { "1.10", "1.11", &Convert110to111 },
        { "1.11", "1.12", &Convert111to112 },
        { "1.12", "1.13", &Convert112to113 },
        { "1.13", "1.14", &Convert113to114 },
        { "1.14", "1.15", &Convert114to115 },
        { "1.15", "1.16", &Convert115to116 },
        { "1.16", "1.17", &Convert116to117 },
        { "1.17", "1.18", &Convert117to118 },
        { "1.18", "1.19", &Convert118to119 },
    };
    return chain;
}

} // namespace Velto::Persistence
