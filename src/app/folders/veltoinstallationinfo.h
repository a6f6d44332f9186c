#pragma once

#include "foundation/kernel/singleton.h"

#include <QString>

namespace Velto::VeltoUtil {

// Where the installed program keeps its documentation, examples, templates, dictionaries, shapes,
// fonts, styles and phrase banks. Each folder is the user setting of its key when there is one,
// otherwise its place below the program folder; read once, at the first call of any getter.
// Getters answer native separators and no trailing separator.
class VeltoInstallationInfo : public Util::SingletonOf<VeltoInstallationInfo>
{
    friend class Util::SingletonOf<VeltoInstallationInfo>;

public:
    // Each throws Velto::Util::Exception ("failed to access settings") when a settings store is missing.
    static QString documentationFolder();
    static QString examplesFolder();
    static QString templatesFolder();
    static QString subjectDictionariesFolder();
    static QString shapesFolder();
    static QString fontsFolder();
    static QString dictionariesFolder();
    static QString stylesFolder();
    static QString phraseBanksFolder();

    void cleanUp() override { }

private:
    VeltoInstallationInfo();

    enum Field
    {
        Documentation,
        Examples,
        Templates,
        SubjectDictionaries,
        Shapes,
        Fonts,
        Dictionaries,
        Styles,
        PhraseBanks,
        FieldCount
    };
    static QString field(Field which);

    QString m_folders[FieldCount];
};

} // namespace Velto::VeltoUtil
