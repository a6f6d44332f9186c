/*
 * Builds the widget tree of a settings page with four tabs and fills in its visible texts.
 * setupUi() creates one tab at a time, points a single local layout pointer at that tab's rows,
 * and adds the tab's controls through it. Texts stay empty until the end, where it calls
 * retranslateUi(). That method reaches the widgets through the members setupUi() assigned, so
 * setupUi() has to run first; afterwards it can run again, for example after a change of language.
 * No signal is connected and no setting is read here.
 */
#include "options/websitesettingsdialogbase.h"

#include "options/formwidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Ui {

namespace {

// The context string is the key under which the translator looks up these texts, so it has to stay
// equal to the context used in the translation catalogues. Without a matching entry, translate()
// returns the English source text.
QString websiteFormText(const char *text)
{
    return QCoreApplication::translate("WebsiteSettingsDialogBase", text);
}

// Creates a tab page and hands its new vertical layout back through `rows`, so one caller variable
// can move from tab to tab. The page starts without a parent because addTab() takes it over.
QWidget *websiteTab(QTabWidget *tabs, const char *name, QVBoxLayout **rows)
{
    auto *tab = formWidget<QWidget>(nullptr, name);
    *rows = new QVBoxLayout(tab);
    // The title stays empty here; retranslateUi() finds the tab again through indexOf() and sets
    // it.
    tabs->addTab(tab, QString());
    return tab;
}

} // namespace

void WebsiteSettingsDialogBase::setupUi(QWidget *form)
{
    // A name the caller has already given the form is kept, since style sheets and findChild() may
    // depend on it.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("WebsiteSettingsDialogBase"));
    form->resize(420, 300);
    auto *outer = new QVBoxLayout(form);
    tabWidget = formWidget<QTabWidget>(form, "tabWidget");
    outer->addWidget(tabWidget);

    QVBoxLayout *rows = nullptr;
    generalTab = websiteTab(tabWidget, "generalTab", &rows);
    imageParametersGroup = formWidget<QGroupBox>(generalTab, "imageParametersGroup");
    auto *grid = new QGridLayout(imageParametersGroup);
    // Adds one label, spin box and unit row and stores the three widgets in the members passed by
    // reference. The range matters to whoever fills the controls: QSpinBox clamps a value set
    // outside it, so a width of 20000 ends up as 10000.
    const auto spinRow = [&](QLabel *&label, const char *labelName, QSpinBox *&spin, const char *spinName,
                             QLabel *&unit, const char *unitName, int minimum, int maximum) {
        // Read before anything is added, so the three widgets share one new row below the earlier
        // ones.
        const int row = grid->rowCount();
        label = formWidget<QLabel>(imageParametersGroup, labelName);
        spin = formWidget<QSpinBox>(imageParametersGroup, spinName);
        unit = formWidget<QLabel>(imageParametersGroup, unitName);
        spin->setRange(minimum, maximum);
        label->setBuddy(spin);
        grid->addWidget(label, row, 0);
        grid->addWidget(spin, row, 1);
        grid->addWidget(unit, row, 2);
    };
    spinRow(widthLabel, "widthLabel", imageWidthSpinBox, "imageWidthSpinBox", widthUnitLabel,
        "widthUnitLabel", 1, 10000);
    spinRow(heightLabel, "heightLabel", imageHeightSpinBox, "imageHeightSpinBox", heightUnitLabel,
        "heightUnitLabel", 1, 10000);
    spinRow(qualityLabel, "qualityLabel", imageQualitySpinBox, "imageQualitySpinBox", qualityUnitLabel,
        "qualityUnitLabel", 0, 100);
    // Column 3 holds no widget and soaks up spare width, which keeps the fields packed to the
    // left.
    grid->setColumnStretch(3, 1);
    rows->addWidget(imageParametersGroup);
    framesCheckBox = formWidget<QCheckBox>(generalTab, "framesCheckBox");
    rows->addWidget(framesCheckBox);
    openWindowCheckBox = formWidget<QCheckBox>(generalTab, "openWindowCheckBox");
    rows->addWidget(openWindowCheckBox);
    // The stretch at the end of the rows takes the spare height, so the controls stay at the top
    // of the tab.
    rows->addStretch();

    linksTab = websiteTab(tabWidget, "linksTab", &rows);
    copyImagesCheckBox = formWidget<QCheckBox>(linksTab, "copyImagesCheckBox");
    copyFilesCheckBox = formWidget<QCheckBox>(linksTab, "copyFilesCheckBox");
    rows->addWidget(copyImagesCheckBox);
    rows->addWidget(copyFilesCheckBox);
    rows->addStretch();

    headerFooterTab = websiteTab(tabWidget, "headerFooterTab", &rows);
    includeIdeaTitleCheckBox = formWidget<QCheckBox>(headerFooterTab, "includeIdeaTitleCheckBox");
    addLinksCheckBox = formWidget<QCheckBox>(headerFooterTab, "addLinksCheckBox");
    rows->addWidget(includeIdeaTitleCheckBox);
    rows->addWidget(addLinksCheckBox);
    // Puts a check box at the left and its button at the right of one line. `rows` is captured by
    // reference, so the calls have to come while it still points at the header and footer tab,
    // before the next websiteTab() call moves it on.
    const auto editRow
        = [&](QCheckBox *&box, const char *boxName, QPushButton *&button, const char *buttonName) {
              auto *line = new QHBoxLayout;
              box = formWidget<QCheckBox>(headerFooterTab, boxName);
              button = formWidget<QPushButton>(headerFooterTab, buttonName);
              line->addWidget(box);
              line->addStretch();
              line->addWidget(button);
              rows->addLayout(line);
          };
    editRow(includeHeaderCheckBox, "includeHeaderCheckBox", editHeaderPushButton, "editHeaderPushButton");
    editRow(includeFooterCheckBox, "includeFooterCheckBox", editFooterPushButton, "editFooterPushButton");
    rows->addStretch();

    extraOptionsTab = websiteTab(tabWidget, "extraOptionsTab", &rows);
    generateXMLCheckBox = formWidget<QCheckBox>(extraOptionsTab, "generateXMLCheckBox");
    generateASCIIFileNamesCB = formWidget<QCheckBox>(extraOptionsTab, "generateASCIIFileNamesCB");
    rows->addWidget(generateXMLCheckBox);
    rows->addWidget(generateASCIIFileNamesCB);
    rows->addStretch();

    // Has to follow the creation of the widgets and tabs, because it dereferences the members and
    // looks the tabs up by page.
    retranslateUi(form);
    tabWidget->setCurrentIndex(0);
}

// Sets every text of the form and can be repeated. Tabs are addressed through indexOf() on their
// page rather than by fixed numbers, so reordering the tabs in setupUi() does not mix up the
// titles.
void WebsiteSettingsDialogBase::retranslateUi(QWidget *form)
{
    form->setWindowTitle(websiteFormText("Website Publishing Options"));
    tabWidget->setTabText(tabWidget->indexOf(generalTab), websiteFormText("General"));
    imageParametersGroup->setTitle(websiteFormText("Ideamap image parameters"));
    widthLabel->setText(websiteFormText("Width:"));
    widthUnitLabel->setText(websiteFormText("pixels"));
    heightLabel->setText(websiteFormText("Height:"));
    heightUnitLabel->setText(websiteFormText("pixels"));
    qualityLabel->setText(websiteFormText("Quality:"));
    qualityUnitLabel->setText(websiteFormText("%"));
    framesCheckBox->setText(websiteFormText("Generate frames"));
    openWindowCheckBox->setText(websiteFormText("Open ideas in separate browser window"));
    tabWidget->setTabText(tabWidget->indexOf(linksTab), websiteFormText("Hyperlinks and Images"));
    copyImagesCheckBox->setText(websiteFormText("Copy images next to website"));
    copyFilesCheckBox->setText(websiteFormText("Copy linked files"));
    tabWidget->setTabText(tabWidget->indexOf(headerFooterTab), websiteFormText("Header/Footer"));
    includeIdeaTitleCheckBox->setText(websiteFormText("Include Idea Title"));
    addLinksCheckBox->setText(websiteFormText("Add Links to Each Page"));
    includeHeaderCheckBox->setText(websiteFormText("Include Header"));
    editHeaderPushButton->setText(websiteFormText("Edit Header..."));
    includeFooterCheckBox->setText(websiteFormText("Include Footer"));
    editFooterPushButton->setText(websiteFormText("Edit Footer..."));
    tabWidget->setTabText(tabWidget->indexOf(extraOptionsTab), websiteFormText("Extra Options"));
    generateXMLCheckBox->setText(websiteFormText("Generate XML Files for HelpViewer"));
    generateASCIIFileNamesCB->setText(websiteFormText("Generate &ASCII File Names only"));
    // Must come after setText(), which replaces the button's shortcut with the one derived from
    // the text's ampersand. A translation can therefore move the mnemonic while this entry still
    // decides the key.
    generateASCIIFileNamesCB->setShortcut(QKeySequence(websiteFormText("Alt+A")));
}

} // namespace Ui
