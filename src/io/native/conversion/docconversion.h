#pragma once

#include "foundation/kernel/versionid.h"

#include <vector>

class QDomDocument;
class QString;
class QUuid;

namespace Velto::Persistence {

// One step of the conversion of an older native document: it edits the parsed file in place and
// returns the version it produced, which is the start version of the next step.
struct ConversionStep
{
    const char *from;
    const char *to;
    Velto::Util::VersionId (*convert)(QDomDocument &);
};

// The steps from "1.0" to the current version, oldest first. A reader goes through them once, top
// to bottom, running each step whose start version equals the version reached so far.
const std::vector<ConversionStep> &conversionChain();

Velto::Util::VersionId Convert10to11(QDomDocument &doc);
Velto::Util::VersionId Convert11to12(QDomDocument &doc);
Velto::Util::VersionId Convert12to13(QDomDocument &doc);
Velto::Util::VersionId Convert13to14(QDomDocument &doc);
Velto::Util::VersionId Convert14to15(QDomDocument &doc);
Velto::Util::VersionId Convert15to16(QDomDocument &doc);
Velto::Util::VersionId Convert16to17(QDomDocument &doc);
Velto::Util::VersionId Convert17to18(QDomDocument &doc);
Velto::Util::VersionId Convert18to19(QDomDocument &doc);
Velto::Util::VersionId Convert19to110(QDomDocument &doc);
Velto::Util::VersionId Convert110to111(QDomDocument &doc);
Velto::Util::VersionId Convert111to112(QDomDocument &doc);
Velto::Util::VersionId Convert112to113(QDomDocument &doc);
Velto::Util::VersionId Convert113to114(QDomDocument &doc);
Velto::Util::VersionId Convert114to115(QDomDocument &doc);
Velto::Util::VersionId Convert115to116(QDomDocument &doc);
Velto::Util::VersionId Convert116to117(QDomDocument &doc);
// Link and idea defaults, numeric keys.
Velto::Util::VersionId Convert117to118(QDomDocument &doc);
// Document variables into styles.
Velto::Util::VersionId Convert118to119(QDomDocument &doc);

// An identifier of the formats before 1.5 ("%08x-%04x-%04x-%02x%02x%02x%02x") as a UUID whose last
// four bytes are 0; fields the text does not give are 0 too.
QUuid oldIdToUuid(const QString &old);
// All decimal digits of the name read as one number ("a1b2" gives 12); -1 when there is none.
int numberInName(const QString &name);

} // namespace Velto::Persistence
