#pragma once

#include "store/tables.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace pitchlore {

// "SMTP server settings": whether the outgoing server wants a user name,
// whether the password may travel unencrypted, and the port. OK stores them;
// Cancel stores nothing.
class SmtpSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SmtpSettingsDialog(ParamDataSet &params, QWidget *parent = nullptr);

    void accept() override;

private:
    ParamDataSet &mParams;
    QCheckBox *mAuthentication = nullptr;
    QLineEdit *mUserName = nullptr;
    QCheckBox *mAllowPlain = nullptr;
    QLineEdit *mPort = nullptr;
};

} // namespace pitchlore
