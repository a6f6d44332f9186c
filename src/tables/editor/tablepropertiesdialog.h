#pragma once

// The modal "Table Properties" dialog: the table's default font and colours and its border and
// padding. Only the pages the user changed are written, through the table's own setters, each of
// which is an undo step when the value really changes.

#include "tables/editor/tabledialogforms.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QStringList>

namespace Velto::TableLib {
class Table;
}

namespace Velto::TableEditUI {

class TablePropertiesDialog : public QDialog, private Ui::TablePropertiesDialogBase
{
    Q_OBJECT

public:
    explicit TablePropertiesDialog(QWidget *parent);
    ~TablePropertiesDialog() override;

    // Follows the table (null allowed) and fills both pages from it.
    void setTable(TableLib::Table *table);
    // Writes the changed pages; nothing once the table is gone.
    void apply();

private slots:
    void handleChooseFontClicked();
    void handleChooseBackgroundColorClicked();
    void handleChooseTextColorClicked();
    void handleChooseBorderColorClicked();
    void handleBorderChanged();
    void handleDefaultsChanged();
    void handleApplyClicked();
    void handleOkClicked();
    void handleCancelClicked();

private:
    // A colour picker with the title; true when the user chose a colour, which then fills the swatch.
    bool pickColor(QColor &color, QLabel *swatch, const QString &title);
    void markPage(QWidget *page, bool &mark, const QString &title);

    QPointer<TableLib::Table> m_table;
    QColor m_borderColor;
    QColor m_backgroundColor;
    QColor m_textColor;
    QFont m_font;
    bool m_defaultsMarked = false;
    bool m_borderMarked = false;
    QString m_defaultsTitle;
    QString m_borderTitle;
};

} // namespace Velto::TableEditUI
