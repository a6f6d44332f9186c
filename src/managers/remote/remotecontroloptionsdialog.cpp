/*
 * Builds the two-tab options page and moves values between its widgets and the options container.
 * setupUi() makes and arranges the widgets, retranslateUi() gives them their texts, loadValues()
 * fills them and apply() writes them back; edits stay in the widgets until then. Loading and
 * writing use the stored values, not the feature-dependent getters, so a role whose feature is off
 * keeps its settings. A single factory makes the page and its container, and the settings manager
 * is given the function that creates this factory.
 */
#include "managers/remote/remotecontroloptionsdialog.h"

#include "app/settings/settingsuimanager.h"
#include "foundation/features/featuremanager.h"
#include "managers/remote/remotecontroloptionscontainer.h"
#include "widgets/namedpixmap.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Velto::RemoteControlOptionsUI {

namespace {

// Refers to the one factory without owning it: the constructor sets it, the destructor clears it
// and create() tests it.
RemoteControlOptionsSubDialogFactory *remoteControlPageFactory = nullptr;

// Looks texts up under the form's own context, where tr() in the dialog would use the dialog's
// class name. The context must match the one in the translation files, or the English text
// appears.
QString remoteFormText(const char *text)
{
    return QCoreApplication::translate("RemoteControlOptionsDialogBase", text);
}

// The parent owns the new widget, so the members that point to these widgets need no deletion.
template <typename Widget> Widget *named(QWidget *parent, const char *name)
{
    auto *made = new Widget(parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

// Shows a stored number as it is, even outside the page's range: the range widens to take it, so that
// an untouched value goes back unchanged.
void showNumber(QSpinBox *box, int value, int minimum, int maximum)
{
    // The range has to come first, because setValue() clamps to it. A stored port of -5 with a
    // minimum of 0 gives a range starting at -5; under the plain range the box would show 0, and
    // apply() would write that 0. The limits are worked out anew at each call, so an earlier
    // widening does not last.
    box->setRange(qMin(minimum, value), qMax(maximum, value));
    box->setValue(value);
}

} // namespace

void Ui::RemoteControlOptionsDialogBase::setupUi(QWidget *form)
{
    // A name the caller has already given to the form is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("RemoteControlOptionsDialogBase"));
    form->resize(383, 257);
    auto *column = new QVBoxLayout(form);
    remoteControlTabWidget = named<QTabWidget>(form, "remoteControlTabWidget");
    column->addWidget(remoteControlTabWidget);

    ServerPage = named<QWidget>(remoteControlTabWidget, "ServerPage");
    auto *server = new QVBoxLayout(ServerPage);
    enableRemoteControlMasterCB = named<QCheckBox>(ServerPage, "enableRemoteControlMasterCB");
    server->addWidget(enableRemoteControlMasterCB);
    auto *serverIdRow = new QHBoxLayout();
    textLabel2_3_2 = named<QLabel>(ServerPage, "textLabel2_3_2");
    remoteControlMasterIdLE = named<QLineEdit>(ServerPage, "remoteControlMasterIdLE");
    textLabel2_3_2->setBuddy(remoteControlMasterIdLE);
    serverIdRow->addWidget(textLabel2_3_2);
    serverIdRow->addWidget(remoteControlMasterIdLE);
    server->addLayout(serverIdRow);
    announceSlavesCB = named<QCheckBox>(ServerPage, "announceSlavesCB");
    server->addWidget(announceSlavesCB);
    enableCollaborativeBrainstormingCB = named<QCheckBox>(ServerPage, "enableCollaborativeBrainstormingCB");
    server->addWidget(enableCollaborativeBrainstormingCB);
    // The stretching spacer takes the spare height, so the rows stay together at the top of the
    // tab.
    server->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The title is left empty here. retranslateUi() sets it by index, 0 for the server and 1 for
    // the client, so the order of the two addTab() calls must stay as it is.
    remoteControlTabWidget->addTab(ServerPage, QString());

    ClientPage = named<QWidget>(remoteControlTabWidget, "ClientPage");
    auto *client = new QVBoxLayout(ClientPage);
    enableRemoteControlSlaveCB = named<QCheckBox>(ClientPage, "enableRemoteControlSlaveCB");
    client->addWidget(enableRemoteControlSlaveCB);
    auto *clientIdRow = new QHBoxLayout();
    textLabel2_3 = named<QLabel>(ClientPage, "textLabel2_3");
    remoteControlSlaveIdLE = named<QLineEdit>(ClientPage, "remoteControlSlaveIdLE");
    textLabel2_3->setBuddy(remoteControlSlaveIdLE);
    clientIdRow->addWidget(textLabel2_3);
    clientIdRow->addWidget(remoteControlSlaveIdLE);
    client->addLayout(clientIdRow);
    groupBox13 = named<QGroupBox>(ClientPage, "groupBox13");
    auto *grid = new QGridLayout(groupBox13);
    textLabel2_2 = named<QLabel>(groupBox13, "textLabel2_2");
    remoteControlMasterHostnameLE = named<QLineEdit>(groupBox13, "remoteControlMasterHostnameLE");
    // The buddy is the target of the mnemonic in the label's text: Alt+O for "H&ostname:" puts the
    // focus into this field.
    textLabel2_2->setBuddy(remoteControlMasterHostnameLE);
    grid->addWidget(textLabel2_2, 0, 0);
    // Spans two columns, to end level with the note that follows the port field in the next row.
    grid->addWidget(remoteControlMasterHostnameLE, 0, 1, 1, 2);
    textLabel3_2 = named<QLabel>(groupBox13, "textLabel3_2");
    remoteControlMasterPortSB = named<QSpinBox>(groupBox13, "remoteControlMasterPortSB");
    remoteControlMasterPortSB->setRange(0, RemoteControlOptionsDialog::portMaximum);
    textLabel3_2->setBuddy(remoteControlMasterPortSB);
    textLabel5_2 = named<QLabel>(groupBox13, "textLabel5_2");
    grid->addWidget(textLabel3_2, 1, 0);
    grid->addWidget(remoteControlMasterPortSB, 1, 1);
    grid->addWidget(textLabel5_2, 1, 2);
    client->addWidget(groupBox13);
    auto *pingRow = new QHBoxLayout();
    textLabel1 = named<QLabel>(ClientPage, "textLabel1");
    pingIntervalSB = named<QSpinBox>(ClientPage, "pingIntervalSB");
    pingIntervalSB->setRange(
        RemoteControlOptionsDialog::pollMinimum, RemoteControlOptionsDialog::pollMaximum);
    textLabel1->setBuddy(pingIntervalSB);
    textLabel2 = named<QLabel>(ClientPage, "textLabel2");
    pingRow->addWidget(textLabel1);
    pingRow->addWidget(pingIntervalSB);
    pingRow->addWidget(textLabel2);
    pingRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    client->addLayout(pingRow);
    client->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    remoteControlTabWidget->addTab(ClientPage, QString());

    // Each call places one widget right after its predecessor, so the loop makes a chain that
    // starts at the tab bar and goes through the server fields, then the client fields. The
    // widgets must exist and sit in the same window by now. A new field needs its place in this
    // list too.
    QWidget *previous = remoteControlTabWidget;
    for (QWidget *next : std::initializer_list<QWidget *> { enableRemoteControlMasterCB,
             remoteControlMasterIdLE, announceSlavesCB, enableCollaborativeBrainstormingCB,
             enableRemoteControlSlaveCB, remoteControlSlaveIdLE, remoteControlMasterHostnameLE,
             remoteControlMasterPortSB, pingIntervalSB }) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    // Comes last because it touches widgets and tabs made all through this method.
    retranslateUi(form);
}

// Sets texts only, so it can run again after a change of language without disturbing values or
// layout.
void Ui::RemoteControlOptionsDialogBase::retranslateUi(QWidget *form)
{
    form->setWindowTitle(remoteFormText("Remote Control Options"));
    remoteControlTabWidget->setTabText(0, remoteFormText("Server Parameters"));
    remoteControlTabWidget->setTabText(1, remoteFormText("Client Parameters"));
    enableRemoteControlMasterCB->setText(remoteFormText("Remote Control (Server Mode) Enabled"));
    textLabel2_3_2->setText(remoteFormText("Server Id:"));
    announceSlavesCB->setText(remoteFormText("Announce new Client connections"));
    enableCollaborativeBrainstormingCB->setText(remoteFormText("Enable &Collaborative Brainstorming"));
    // setText() also sets a button's shortcut from the ampersand in its text, so the explicit
    // shortcut must follow it or be replaced.
    enableCollaborativeBrainstormingCB->setShortcut(QKeySequence(remoteFormText("Alt+C")));
    enableRemoteControlSlaveCB->setText(remoteFormText("Remote Control (Client Mode) Enabled"));
    textLabel2_3->setText(remoteFormText("Client Id:"));
    groupBox13->setTitle(remoteFormText("Remote Control Server"));
    textLabel2_2->setText(remoteFormText("H&ostname:"));
    textLabel3_2->setText(remoteFormText("&Port:"));
    textLabel5_2->setText(remoteFormText("(Port must be accessible through firewall.)"));
    textLabel1->setText(remoteFormText("Ping &Interval:"));
    textLabel2->setText(remoteFormText("Seconds"));
}

RemoteControlOptionsDialog::RemoteControlOptionsDialog(
    UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
    : QWidget(parent)
    , VeltoUtil::SettingsSubDialog(document)
{
    // The widgets must exist before anything below can use them, and the container must be set
    // before loadValues(), which returns at once without it.
    setupUi(this);
    setSettingsContainer(container);
    // Disabling a tab's page disables all fields on it, whatever their own state. They are still
    // loaded and written back.
    ServerPage->setEnabled(
        FeatureMan::FeatureManager::isFeatureEnabled(RemoteControlOptionsContainer::masterFeature));
    ClientPage->setEnabled(
        FeatureMan::FeatureManager::isFeatureEnabled(RemoteControlOptionsContainer::slaveFeature));
    // clicked() comes from the user and not from setChecked(), so loading values does not run
    // these slots.
    connect(enableRemoteControlMasterCB, &QCheckBox::clicked, this,
        &RemoteControlOptionsDialog::enableMasterClicked);
    connect(enableRemoteControlSlaveCB, &QCheckBox::clicked, this,
        &RemoteControlOptionsDialog::enableSlaveClicked);
    loadValues();
    // Brings the fields in line with the boxes just loaded, since no click has done so.
    enableSlaveClicked();
    enableMasterClicked();
}

RemoteControlOptionsDialog::~RemoteControlOptionsDialog() = default;

void RemoteControlOptionsDialog::setSettingsContainer(UIUtil::SettingsContainer *container)
{
    // A container of another type gives null, and then loading, applying and resetting do nothing.
    m_options = dynamic_cast<RemoteControlOptionsContainer *>(container);
}

void RemoteControlOptionsDialog::loadValues()
{
    if (!m_options)
        return;
    const auto value = [this](const char *key) { return m_options->storedValue(key); };
    enableRemoteControlMasterCB->setChecked(value("remotecontrolmasterenabled").toBool());
    remoteControlMasterIdLE->setText(value("remotecontrolmasterid").toString());
    announceSlavesCB->setChecked(value("remotecontrolannounceslaves").toBool());
    enableCollaborativeBrainstormingCB->setChecked(value("remotecontrolcollbrainstorm").toBool());
    enableRemoteControlSlaveCB->setChecked(value("remotecontrolslaveenabled").toBool());
    remoteControlSlaveIdLE->setText(value("remotecontrolslaveid").toString());
    remoteControlMasterHostnameLE->setText(value("remotecontrolmasterhostname").toString());
    // Goes through showNumber() because a plain setValue() would alter a stored number outside the
    // range.
    showNumber(remoteControlMasterPortSB, value("remotecontrolmasterport").toInt(), 0, portMaximum);
    showNumber(pingIntervalSB, value("remotecontrolpollinterval").toInt(), pollMinimum, pollMaximum);
}

void RemoteControlOptionsDialog::apply()
{
    if (!m_options)
        return;
    // Disabled fields are written as well. Each call leaves an equal value alone, so a page
    // applied without edits does not rewrite what is stored.
    m_options->writeIfChanged("remotecontrolmasterenabled", enableRemoteControlMasterCB->isChecked());
    m_options->writeIfChanged("remotecontrolmasterid", remoteControlMasterIdLE->text());
    m_options->writeIfChanged("remotecontrolannounceslaves", announceSlavesCB->isChecked());
    m_options->writeIfChanged("remotecontrolcollbrainstorm", enableCollaborativeBrainstormingCB->isChecked());
    m_options->writeIfChanged("remotecontrolslaveenabled", enableRemoteControlSlaveCB->isChecked());
    m_options->writeIfChanged("remotecontrolslaveid", remoteControlSlaveIdLE->text());
    m_options->writeIfChanged("remotecontrolmasterhostname", remoteControlMasterHostnameLE->text());
    m_options->writeIfChanged("remotecontrolmasterport", remoteControlMasterPortSB->value());
    m_options->writeIfChanged("remotecontrolpollinterval", pingIntervalSB->value());
}

// Changes the container only. The widgets keep their old contents until loadValues() runs, and an
// apply() before that would write those back.
void RemoteControlOptionsDialog::resetToDefaults()
{
    if (m_options)
        m_options->resetToDefaults();
}

QString RemoteControlOptionsDialog::helpPage() const
{
    // Passing the name through tr() lets a translation lead to a help page of its own.
    return tr("remote_control_options.html");
}

// Changes only whether the fields can be edited; their contents stay and are still saved. On a
// disabled page the fields stay disabled even when this turns them on.
void RemoteControlOptionsDialog::enableMasterClicked()
{
    const bool on = enableRemoteControlMasterCB->isChecked();
    remoteControlMasterIdLE->setEnabled(on);
    announceSlavesCB->setEnabled(on);
}

void RemoteControlOptionsDialog::enableSlaveClicked()
{
    const bool on = enableRemoteControlSlaveCB->isChecked();
    // The list needs its type spelled out, as line edits and spin boxes have no common type that
    // could be deduced.
    for (QWidget *field : std::initializer_list<QWidget *> { remoteControlSlaveIdLE,
             remoteControlMasterHostnameLE, remoteControlMasterPortSB, pingIntervalSB })
        field->setEnabled(on);
}

RemoteControlOptionsSubDialogFactory::RemoteControlOptionsSubDialogFactory()
{
    // Publishing itself here is what lets create() drop the result of new.
    remoteControlPageFactory = this;
}

RemoteControlOptionsSubDialogFactory::~RemoteControlOptionsSubDialogFactory()
{
    // The test keeps the destruction of some other instance from clearing the pointer to the
    // current one.
    if (remoteControlPageFactory == this)
        remoteControlPageFactory = nullptr;
}

QString RemoteControlOptionsSubDialogFactory::title() const
{
    return QCoreApplication::translate(
        "Velto::RemoteControlOptionsUI::RemoteControlOptionsSubDialogFactory", "Remote Control");
}

QPixmap RemoteControlOptionsSubDialogFactory::pixmap() const
{
    return UIUtil::namedPixmap(QStringLiteral("RemoteControl"));
}

bool RemoteControlOptionsSubDialogFactory::isEnabled() const
{
    // One role is enough to offer the page; the dialog's constructor then disables the tab of the
    // other role.
    return FeatureMan::FeatureManager::isFeatureEnabled(RemoteControlOptionsContainer::masterFeature)
        || FeatureMan::FeatureManager::isFeatureEnabled(RemoteControlOptionsContainer::slaveFeature);
}

VeltoUtil::SettingsSubDialog *RemoteControlOptionsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
{
    // Refuses a foreign container before a dialog is made, so a page from this factory starts with
    // its options set. The caller has to expect null.
    if (!dynamic_cast<RemoteControlOptionsContainer *>(container))
        return nullptr;
    // The parent widget, when there is one, owns the page.
    return new RemoteControlOptionsDialog(container, document, parent);
}

UIUtil::SettingsContainer *RemoteControlOptionsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *variables, Util::VariableDefTable *definitions)
{
    // Makes a new container at each call and keeps no pointer to it.
    return new RemoteControlOptionsContainer(variables, definitions);
}

// May be called repeatedly: while a factory exists, further calls make nothing. After its
// destruction the pointer is null again, and the next call makes a new one.
void RemoteControlOptionsSubDialogFactory::create()
{
    // The singleton registry deletes it at shut-down.
    if (!remoteControlPageFactory)
        new RemoteControlOptionsSubDialogFactory();
}

void registerRemoteControlOptionsPage()
{
    // Hands over the function and not a factory, so none exists until the manager calls it.
    SettingsUI::SettingsUIManager::addPageFactoryCreator(&RemoteControlOptionsSubDialogFactory::create);
}

} // namespace Velto::RemoteControlOptionsUI
