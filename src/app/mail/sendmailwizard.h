#pragma once

#include "app/window/helpdialog.h"
#include "export/exportformat.h"
#include "mail/mailcontent.h"
#include "mail/smtpsend.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextEdit;
class QToolButton;

namespace pitchlore {

// "Send mail": the format, the recipients and the text of a mail carrying
// the current play, sent through the SMTP server of the settings or handed
// to the desktop's mail client.
class SendMailWizard : public HelpDialog
{
    Q_OBJECT

public:
    // The ways out, replaceable by tests.
    using Sender = std::function<Status(const SmtpSettings &, const OutgoingMail &, QString password,
                                        const SendProgress &)>;
    // The password of the login, or nothing when the user cancels.
    using PasswordAsker = std::function<std::optional<QString>(QWidget *parent, const QString &user)>;
    // Hands a subject and an attachment to the desktop's mail client.
    using MailClient = std::function<Status(const QString &subject, const QString &attachment)>;

    explicit SendMailWizard(ParamDataSet &params, QWidget *parent = nullptr);

    // Resets the wizard for the play of source (one play) and shows it.
    int execFor(const ExportSource &source, const QString &logoPath);
    // The reset alone, for tests and the screenshot tool.
    void prepare(const ExportSource &source, const QString &logoPath);

    void setSender(Sender sender) { mSender = std::move(sender); }
    void setPasswordAsker(PasswordAsker asker) { mAskPassword = std::move(asker); }
    void setMailClient(MailClient client) { mMailClient = std::move(client); }

    int page() const { return mPage; }
    // Page 1: the format; 3: the recipients.
    void showPage(int page);

    QPushButton *backButton() const { return mBack; }
    QPushButton *nextButton() const { return mNext; }
    QPushButton *sendButton() const { return mSend; }

private:
    void send();
    bool sendThroughServer();
    bool sendThroughClient();
    MailFormat chosenFormat() const;
    void openAddressBook(QLineEdit *field);
    void setBusy(bool busy);
    void updateChoices();

    ParamDataSet &mParams;
    ExportSource mSource;
    QString mLogoPath;
    bool mSmtp = false;
    int mPage = 1;
    int mPreviousPage = 1;
    Sender mSender;
    PasswordAsker mAskPassword;
    MailClient mMailClient;
    // The attachment handed to the mail client lives until the next mail or
    // the end of the program: the client may read it only when it sends.
    std::unique_ptr<QTemporaryDir> mClientFiles;

    QStackedWidget *mPages = nullptr;
    QTextEdit *mExplanation = nullptr;
    QRadioButton *mKvt = nullptr;
    QRadioButton *mPdf = nullptr;
    QRadioButton *mHtml = nullptr;
    QCheckBox *mAnimation = nullptr;
    QLineEdit *mTo = nullptr;
    QLineEdit *mCc = nullptr;
    QToolButton *mToBook = nullptr;
    QToolButton *mCcBook = nullptr;
    QLineEdit *mSubject = nullptr;
    QPlainTextEdit *mText = nullptr;
    QPushButton *mBack = nullptr;
    QPushButton *mNext = nullptr;
    QPushButton *mSend = nullptr;
    QPushButton *mCancel = nullptr;
};

// The desktop's mail client through xdg-email.
Status sendWithMailClient(const QString &subject, const QString &attachment);

} // namespace pitchlore
