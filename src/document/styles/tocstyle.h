#pragma once

// What a document's table of contents lists and how: the idea kinds listed and those that carry a
// heading number, the depth, indenting, the three column widths, the form of heading numbers and the
// depth of word counts. Whether word counts are offered at all is one program-wide switch.

#include "document/core/nodetypes.h"
#include "document/styles/stylebase.h"

#include <QList>
#include <QMap>
#include <QPair>

namespace Velto::Document {

class TOCStyle : public StyleBase
{
    Q_OBJECT

public:
    using IdeaNodeType = IdeaNodeTypes::IdeaNodeType;
    using KindFlags = QList<QPair<IdeaNodeTypes::IdeaNodeType, bool>>;

    explicit TOCStyle(QObject *parent);
    ~TOCStyle() override;

    void writeAttributes(QXmlStreamWriter *writer) override;
    bool readAttributes(const QDomNode &node) override;
    QString elementName() const override;
    Util::VersionId version() const override;

    void assign(const TOCStyle *other);

    // False for a kind without entry.
    bool includeIdeaTypeInTOC(int kind) const { return m_includeIdeaTypeInTOC.value(kind, false); }
    bool ideaTypeUsesLabel(int kind) const { return m_ideaTypeUsesLabel.value(kind, false); }
    // In ascending kind order.
    KindFlags includeIdeaTypeInTOCList() const { return flagList(m_includeIdeaTypeInTOC); }
    KindFlags ideaTypeUsesLabelList() const { return flagList(m_ideaTypeUsesLabel); }
    int maxTOCLevel() const { return m_maxTOCLevel; }
    bool indentTOCLevel() const { return m_indentTOCLevel; }
    bool dropTrailingDot() const { return m_dropTrailingDotInTOC; }
    bool useFullLabelNumberInTOC() const { return m_useFullLabelNumberInTOC; }
    int labelNumberColumnWidthInTOC() const { return m_labelNumberColumnWidthInTOC; }
    int titleColumnWidthInTOC() const { return m_titleColumnWidthInTOC; }
    int pageNumberColumnWidthInTOC() const { return m_pageNumberColumnWidthInTOC; }
    int showWordCountMaxLevel() const { return m_showWordCountMaxLevel; }

    // Set once at start-up from the running variant; false until then.
    static void setShowWordCountEnabled(bool b);
    static bool showWordCountEnabled();

    // "key:true;key:false" sorted by key. Reading: a text without ";" names no kind; parts without ":"
    // and keys that name no kind are skipped; a later part of the same key wins.
    static QString ideaTypeFlagsToString(const KindFlags &flags);
    static KindFlags ideaTypeFlagsFromString(const QString &text);

signals:
    void includeIdeaTypeInTOCChanged(int kind, bool include);
    void ideaTypeUsesLabelChanged(int kind, bool uses);
    void maxTOCLevelChanged(int level);
    void indentTOCLevelChanged(bool indent);
    void dropTrailingDotInTOCChanged(bool drop);
    // These four names are spelled as listeners connect to them.
    void useFullLableNumberInTOCChanged(bool full);
    void labelNumberColumWidthInTOCChanged(int width);
    void titleColumWidthInTOCChanged(int width);
    void pageNumberColumWidthInTOCChanged(int width);
    void showWordCountMaxLevelChanged(int level);

public slots:
    void setIncludeIdeaTypeInTOC(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, bool include);
    void setIncludeIdeaTypeInTOCList(
        const QList<QPair<Velto::Document::IdeaNodeTypes::IdeaNodeType, bool>> &flags);
    void setIdeaTypeUsesLabel(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, bool uses);
    void setIdeaTypeUsesLabelList(
        const QList<QPair<Velto::Document::IdeaNodeTypes::IdeaNodeType, bool>> &flags);
    void setMaxTOCLevel(int level);
    void setIndentTOCLevel(bool indent);
    void setDropTrailingDotInTOC(bool drop);
    void setUseFullLabelNumberInTOC(bool full);
    void setLabelNumberColumnWidthInTOC(int width);
    void setTitleColumnWidthInTOC(int width);
    void setPageNumberColumnWidthInTOC(int width);
    void setShowWordCountMaxLevel(int level);

private:
    static KindFlags flagList(const QMap<int, bool> &map);

    QMap<int, bool> m_includeIdeaTypeInTOC;
    QMap<int, bool> m_ideaTypeUsesLabel;
    int m_maxTOCLevel = 3;
    bool m_indentTOCLevel = false;
    bool m_dropTrailingDotInTOC = true;
    bool m_useFullLabelNumberInTOC = true;
    int m_labelNumberColumnWidthInTOC = 10;
    int m_titleColumnWidthInTOC = 80;
    int m_pageNumberColumnWidthInTOC = 10;
    int m_showWordCountMaxLevel = 1;
};

} // namespace Velto::Document
