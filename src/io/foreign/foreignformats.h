#pragma once

class QString;

namespace Velto::Persistence {

// Recognisers of the other idea-mapping programs' files, asked in turn when a file is opened. Each
// reads only as much as it needs and answers false for anything it cannot read.

// An Inspiration file: its first 128 bytes begin with "application/x-inspiration".
bool isInspirationFile(const QString &fileName);
// A MindView archive: a zip holding the "MindViewData" part.
bool isMindViewFile(const QString &fileName);
// A MindGenius archive: a zip whose "Document.xml" has the root element "mg:MindMap".
bool isMindGeniusFile(const QString &fileName);
// A MindManager archive: a zip whose "Document.xml" has the root element "ap:Map".
bool isMindManagerFile(const QString &fileName);

} // namespace Velto::Persistence
