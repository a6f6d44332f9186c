#pragma once

#include "editors/lists/idealistview.h"

class QComboBox;
class QLabel;

namespace Velto::Document {
class DocumentSettings;
class NumberedIdeasModel;
} // namespace Velto::Document

namespace Velto::DocUI {

// The shared part of the list-of-images and list-of-tables views: the title row, the numbering set the
// list shows, chosen from the sets of the document's image or table style (one undo step of the list
// idea, read-only while it is locked), and the table of the listed ideas with their numbers on the
// view's layer. A double click on a number leads to the first idea that refers to the listed one
// (anchorClicked), on the title to the listed idea (anchorDoubleClicked).
class IdeaNumberedListView : public IdeaListView
{
    Q_OBJECT

public:
    ~IdeaNumberedListView() override;

    // Shows the numbering of another layer.
    void setLayer(int layer) override;
    int layer() const { return m_layer; }
    QComboBox *setList() const { return m_setCB; }
    Document::NumberedIdeasModel *model() const { return m_model; }

protected:
    // What tells the two kinds apart.
    struct SetKind
    {
        const char *setListName;
        const char *tableName;
        int (Document::IdeaNode::*set)() const;
        void (Document::IdeaNode::*setSet)(int set);
        void (Document::IdeaNode::*setChanged)(const QUuid &id, int set);
        QStringList (*setNames)(const Document::DocumentSettings &settings);
        void (Document::DocumentSettings::*styleChanged)();
    };

    // Takes the model, made on the idea and layer without a parent.
    IdeaNumberedListView(Document::IdeaNode *idea, QWidget *parent, bool showTitle, int layer,
        ViewMan::LineEditSpellFactory *spelling, const SetKind &kind, const QString &setLabel,
        Document::NumberedIdeasModel *model);

    void rebuildModel() override;
    void applyLock(bool locked) override;

private slots:
    void onSetIndexChanged(int index);
    void onIdeaNodeSetChanged(const QUuid &id, int set);
    void onDocumentSettingsStyleChanged();

private:
    void rowDoubleClicked(const QModelIndex &index) override;
    void fillSets();
    void selectSet(int set);

    SetKind m_kind;
    int m_layer;
    Document::NumberedIdeasModel *m_model;
    QLabel *m_label;
    QComboBox *m_setCB;
};

// The view of a list-of-images idea.
class IdeaLOIView : public IdeaNumberedListView
{
    Q_OBJECT

public:
    IdeaLOIView(Document::IdeaNode *idea, QWidget *parent, bool showTitle, int layer,
        ViewMan::LineEditSpellFactory *spelling);
    ~IdeaLOIView() override;
};

// The view of a list-of-tables idea.
class IdeaLOTView : public IdeaNumberedListView
{
    Q_OBJECT

public:
    IdeaLOTView(Document::IdeaNode *idea, QWidget *parent, bool showTitle, int layer,
        ViewMan::LineEditSpellFactory *spelling);
    ~IdeaLOTView() override;
};

} // namespace Velto::DocUI
