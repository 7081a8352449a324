/*
 * Lets the user edit three stored mail parameters: the user name with its authentication flag, the
 * permission for a plain login, and the port. The constructor reads them into the widgets, and
 * edits stay there until accept() writes all three back and closes the dialog. Cancel goes
 * straight to QDialog::reject, so the parameters keep their old values.
 */
#include "app/options/smtpsettingsdialog.h"

#include "app/options/preferencerules.h"
#include "store/settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pitchlore {

SmtpSettingsDialog::SmtpSettingsDialog(ParamDataSet &params, QWidget *parent)
    : QDialog(parent)
    , mParams(params)
{
    setWindowTitle(QStringLiteral("SMTP server settings"));
    mAuthentication = new QCheckBox(QStringLiteral("My outgoing server (SMTP) requires authentication"), this);
    mAuthentication->setObjectName(QStringLiteral("authentication"));
    mUserName = new QLineEdit(this);
    mUserName->setObjectName(QStringLiteral("userName"));
    // Off by default: a password goes only over a connection the server encrypts.
    mAllowPlain = new QCheckBox(QStringLiteral("Allow login without encryption"), this);
    mAllowPlain->setObjectName(QStringLiteral("allowPlainLogin"));
    mAllowPlain->setChecked(ReadParam(mParams, keys::Yourpla).flag);
    mPort = new QLineEdit(this);
    mPort->setObjectName(QStringLiteral("port"));
    mPort->setMaxLength(5);
    // Digits only, as in the other number fields of the program.
    mPort->setValidator(new QIntValidator(0, 99999, mPort));

    const ParamValue user = ReadParam(mParams, keys::Youruse);
    mAuthentication->setChecked(user.flag);
    mUserName->setText(user.text);
    // The flag says whether a port was stored. Without it the number is ignored and the field
    // shows 25.
    const ParamValue port = ReadParam(mParams, keys::Yourpor);
    mPort->setText(port.flag ? QString::number(port.number) : QStringLiteral("25"));

    auto *userLabel = new QLabel(QStringLiteral("User Name:"), this);
    const auto enableUser = [this, userLabel] {
        mUserName->setEnabled(mAuthentication->isChecked());
        mAllowPlain->setEnabled(mAuthentication->isChecked());
        userLabel->setEnabled(mAuthentication->isChecked());
    };
    connect(mAuthentication, &QCheckBox::toggled, this, enableUser);
    // toggled fires only on a change, and the box was set before the connection was made, so the
    // first state has to be applied by hand.
    enableUser();

    auto *form = new QFormLayout;
    form->addRow(userLabel, mUserName);
    form->addRow(QString(), mAllowPlain);
    auto *portRow = new QHBoxLayout;
    portRow->addWidget(mPort);
    portRow->addWidget(new QLabel(QStringLiteral("(Default = 25)"), this));
    form->addRow(QStringLiteral("Port:"), portRow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mAuthentication);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void SmtpSettingsDialog::accept()
{
    // The name is stored even when authentication is off, so it reappears the next time the dialog
    // opens. Disabled widgets keep their contents.
    WriteParam(mParams, keys::Youruse, mUserName->text(), mAuthentication->isChecked(), 0);
    WriteParam(mParams, keys::Yourpla, QString(), mAllowPlain->isChecked(), 0);
    // The validator restricts typing but does not stop a click on OK, so an empty text can arrive
    // here.
    const PortSetting port = portSetting(mPort->text());
    WriteParam(mParams, keys::Yourpor, QString(), port.flag, port.number);
    QDialog::accept();
}

} // namespace pitchlore
