#pragma once

// The settings every document carries: a title, a description, one style of each of the nine kinds
// and the page set-up. It relays every change of a style as a change of the settings (and makes them
// dirty), and reads and writes the styles together, chosen by a mask of StyleBase::StyleMask bits.

#include "foundation/settings/settingscontainer.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QDomElement;
class QDomNode;
class QXmlStreamWriter;

namespace Velto::Document {

class BibStyle;
class DocumentPrintSettings;
class IdeaMapStyle;
class ImageStyle;
class PresentationStyle;
class StyleBase;
class TableStyle;
class TestCoachStyle;
class TextViewStyle;
class TOCStyle;
class WebExportStyle;

class DocumentSettings : public QObject, public UIUtil::SettingsContainer
{
    Q_OBJECT

public:
    // Both stores may be null (settings exported or imported on their own).
    DocumentSettings(
        QObject *parent, Util::VariableContainer *valueContainer, Util::VariableDefTable *definitionTable);
    ~DocumentSettings() override;

    // Each logs a warning and answers null when its style is gone.
    IdeaMapStyle *ideaMapStyle() const;
    TextViewStyle *textViewStyle() const;
    BibStyle *bibStyle() const;
    ImageStyle *imageStyle() const;
    TOCStyle *tocStyle() const;
    PresentationStyle *presentationStyle() const;
    WebExportStyle *webExportStyle() const;
    TestCoachStyle *testCoachStyle() const;
    TableStyle *tableStyle() const;
    QPointer<DocumentPrintSettings> printSettings() const { return m_printSettings; }

    QString title() const { return m_title; }
    QString description() const { return m_description; }
    bool isDirty() const { return m_isDirty; }

    // Reads the first settings element at or below the node (its tag in any letter case), the
    // styles chosen by the mask wherever they stand below the node, and the page set-up. Answers the
    // mask of the styles read; 0, with nothing changed, when there is no settings element.
    int readXml(const QDomNode &node, int mask);
    // The page set-up is written only once it has changed.
    void writeXml(QXmlStreamWriter *writer, int mask);
    // Copies title, description and every style but the test coach style; the page set-up stays.
    void assign(const DocumentSettings *other);
    // The settings define no variables of their own; kept for the document's set-up.
    void registerVariables(bool alreadyRegistered);

    static QString fontTagsHelpText();

signals:
    void isDirtyChanged(bool dirty);
    void ideaMapStyleChanged();
    void imageStyleChanged();
    void textViewStyleChanged();
    void bibStyleChanged();
    void tocStyleChanged();
    void presentationStyleChanged();
    void webExportStyleChanged();
    void testCoachStyleChanged();
    void tableStyleChanged();
    void printSettingsChanged();
    void documentSettingsChanged();
    void titleChanged(const QString &title);
    void descriptionChanged(const QString &description);

public slots:
    void setTitle(const QString &title);
    void setDescription(const QString &description);
    void setDirty();
    void setIsDirty(bool dirty);

private slots:
    void onIdeaMapStyleChanged();
    void onImageStyleChanged();
    void onTextViewStyleChanged();
    void onBibStyleChanged();
    void onTocStyleChanged();
    void onPresentationStyleChanged();
    void onWebExportStyleChanged();
    void onTestCoachStyleChanged();
    void onPrintSettingsChanged();
    void onTableStyleChanged();

private:
    struct StyleSlot
    {
        int bit;
        StyleBase *style;
    };

    // The styles that still exist, in the order of reading and writing.
    QVector<StyleSlot> stylesInOrder() const;
    void connectRelay(QObject *source, const char *slotName);
    void relay(void (DocumentSettings::*specific)());
    int readStyles(const QDomNode &parent, int mask, int depth);
    void readStyle(StyleBase *style, const QDomNode &node);

    QPointer<IdeaMapStyle> m_ideaMapStyle;
    QPointer<TextViewStyle> m_textViewStyle;
    QPointer<BibStyle> m_bibStyle;
    QPointer<ImageStyle> m_imageStyle;
    QPointer<TOCStyle> m_tocStyle;
    QPointer<PresentationStyle> m_presentationStyle;
    QPointer<WebExportStyle> m_webExportStyle;
    QPointer<TestCoachStyle> m_testCoachStyle;
    QPointer<TableStyle> m_tableStyle;
    QString m_title;
    QString m_description;
    // Set while reading an element that names its own title or description, even an empty one: a
    // style's name then does not stand in for it, so that what was written reads back unchanged.
    bool m_readTitleGiven = false;
    bool m_readDescriptionGiven = false;
    QPointer<DocumentPrintSettings> m_printSettings;
    bool m_isDirty = false;
};

} // namespace Velto::Document
