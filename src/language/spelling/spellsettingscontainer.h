#pragma once

#include "foundation/settings/settingscontainer.h"

#include <QStringList>

namespace Velto::Util {
class VariableDef;
}

namespace Velto::SpellOptionsUI {

// The spelling settings (group 12): the dictionary, the chosen subject dictionaries, the personal word
// list file and switches kept for the settings store and its export. Every value lives in the store.
class SpellSettingsContainer : public UIUtil::SettingsContainer
{
public:
    static constexpr int containerId = 12;

    SpellSettingsContainer(Util::VariableContainer *values, Util::VariableDefTable *definitions);
    ~SpellSettingsContainer() override;

    // Reads "en_GB" while nothing is stored.
    virtual QString dictionary() const;
    virtual void setDictionary(const QString &name);
    // False whenever the spell checker feature is off.
    virtual bool launchSpellChecker() const;
    virtual void setLaunchSpellChecker(bool on);
    virtual QString spellLanguage() const;
    virtual void setSpellLanguage(const QString &name);
    virtual QString spellSuggestionMode() const;
    virtual void setSpellSuggestionMode(const QString &mode);
    virtual bool spellIgnoreCase() const;
    virtual void setSpellIgnoreCase(bool on);
    virtual bool spellIgnoreAccents() const;
    virtual void setSpellIgnoreAccents(bool on);
    virtual QString personalDictionaryFileName() const;
    virtual void setPersonalDictionaryFileName(const QString &path);
    // File names inside the subject dictionaries folder.
    virtual QStringList subjectDictionariesList() const;
    virtual void setSubjectDictionariesList(const QStringList &names);
    // Stores the spell language of a user-interface language code; false (nothing stored) for a code
    // outside the table. Codes are compared exactly.
    virtual bool setSpellLanguageFromLanguageCode(const QString &code);

    // Stage 0 registers the defaults; other stages do nothing.
    void initDefaults(int stage);
    // Removes every stored spelling value, so each reads its default again.
    void resetPreferences();

    // The stored form of the subject list: one comma-separated line, quoting where a name needs it.
    static QString joinNames(const QStringList &names);
    static QStringList splitNames(const QString &line);

    static const Util::VariableDef &launchSpellCheckerDef();
    static const Util::VariableDef &spellLanguageDef();
    static const Util::VariableDef &spellSuggestionModeDef();
    static const Util::VariableDef &spellIgnoreCaseDef();
    static const Util::VariableDef &spellIgnoreAccentsDef();
    static const Util::VariableDef &personalDictionaryFileNameDef();
    static const Util::VariableDef &dictionaryDef();
    static const Util::VariableDef &subjectDictionariesListDef();

private:
    QString text(const Util::VariableDef &def) const;
    void setText(const Util::VariableDef &def, const QString &value);
    bool flag(const Util::VariableDef &def) const;
    void setFlag(const Util::VariableDef &def, bool value);
};

// Enters the definitions in the catalogue and lets the application environment make the container.
void registerVariableDefs();
// The environment's container; null before registration.
SpellSettingsContainer *spellSettings();

} // namespace Velto::SpellOptionsUI
