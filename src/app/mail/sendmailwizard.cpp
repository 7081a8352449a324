/*
 * Builds a mail around one play and sends it by one of two routes. With SMTP enabled, page 1 picks
 * the format, page 3 takes recipients and text, and sendThroughServer() sends the mail itself;
 * without it, Send sits on page 1 and sendThroughClient() hands subject and attachment to the mail
 * client. prepare() must run before the wizard is shown, since it loads the play, reads the SMTP
 * switch and sets the first page. send() checks the recipients on page 3, locks the controls while
 * a route runs, and closes the wizard only on success.
 */
#include "app/mail/sendmailwizard.h"

#include "app/common/messenger.h"
#include "app/mail/addressbookdialog.h"
#include "mail/addressbook.h"
#include "mail/recipients.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pitchlore {
namespace {

std::optional<QString> askPassword(QWidget *parent, const QString &user)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Password"));
    dialog.setLabelText(QStringLiteral("Password for ") + user + u':');
    dialog.setTextEchoMode(QLineEdit::Password);
    // Cancel returns no value, which the caller can tell from an empty password that was
    // confirmed.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QString password = dialog.textValue();
    // Empties the dialog's input only after the value was taken; the other way round the returned
    // password would be empty.
    dialog.setTextValue(QString());
    return password;
}

QString explanation(bool smtp)
{
    QStringList lines{QStringLiteral("KVT is pitchlores own file format; the pitchlore program is necessary to view this file."),
                      QString(), QStringLiteral("With PDF the play can be viewed with the free acrobat reader.")};
    if (smtp)
        lines << QStringLiteral("With HTML the play can be viewed with most e-mail programs.");
    // Empty strings in the list become blank lines once joined.
    lines << QString();
    if (!smtp)
        lines << QStringLiteral("Animations can only be viewed with a pitchlore program.");
    return lines.join(u'\n');
}

} // namespace

Status sendWithMailClient(const QString &subject, const QString &attachment)
{
    QProcess process;
    // Arguments go as a list without a shell, so blanks or quotes in the subject or path need no
    // escaping.
    process.start(QStringLiteral("xdg-email"), {QStringLiteral("--subject"), subject, QStringLiteral("--attach"), attachment});
    // Both waits block the caller, up to 10 seconds for the start and 2 minutes for the end.
    if (!process.waitForStarted(10000))
        return Status::failed(SendFailedText, QStringLiteral("xdg-email could not be started"));
    // The wait must come first, as exit status and code mean something only after the process has
    // ended. A timeout, a crash or a non-zero code all count as failure, with the tool's error
    // output as detail. Success says only that xdg-email ended with 0, not that a mail went out.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return Status::failed(SendFailedText, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    return Status::ok();
}

SendMailWizard::SendMailWizard(ParamDataSet &params, QWidget *parent)
    : HelpDialog(parent)
    , mParams(params)
    , mSender(sendMail)
    , mAskPassword(askPassword)
    , mMailClient(sendWithMailClient)
{
    setWindowTitle(QStringLiteral("Send mail"));
    setHelpTopic(QStringLiteral("sendplay"));
    mPages = new QStackedWidget(this);

    auto *formatBox = new QGroupBox(QStringLiteral("File format attachment"));
    mExplanation = new QTextEdit(formatBox);
    mExplanation->setObjectName(QStringLiteral("explanation"));
    mExplanation->setReadOnly(true);
    // The three radio buttons share formatBox as parent, which makes them exclude each other.
    // chosenFormat() and prepare() rely on at most one being checked.
    mKvt = new QRadioButton(QStringLiteral("KVT"), formatBox);
    mKvt->setObjectName(QStringLiteral("kvt"));
    mPdf = new QRadioButton(QStringLiteral("PDF"), formatBox);
    mPdf->setObjectName(QStringLiteral("pdf"));
    mHtml = new QRadioButton(QStringLiteral("HTML"), formatBox);
    mHtml->setObjectName(QStringLiteral("html"));
    mAnimation = new QCheckBox(QStringLiteral("Animation"), formatBox);
    mAnimation->setObjectName(QStringLiteral("animation"));
    auto *choices = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{mKvt, mPdf, mHtml, mAnimation})
        choices->addWidget(w);
    choices->addStretch();
    auto *formatLayout = new QVBoxLayout(formatBox);
    formatLayout->addWidget(mExplanation);
    formatLayout->addLayout(choices);
    // The format box gets stack index 0 and the recipients box below index 1; showPage() depends
    // on this order.
    mPages->addWidget(formatBox);

    auto *recipientsBox = new QGroupBox(QStringLiteral("Recipients"));
    mTo = new QLineEdit(recipientsBox);
    mTo->setObjectName(QStringLiteral("to"));
    mCc = new QLineEdit(recipientsBox);
    mCc->setObjectName(QStringLiteral("cc"));
    mToBook = new QToolButton(recipientsBox);
    mToBook->setObjectName(QStringLiteral("toBook"));
    mToBook->setText(QStringLiteral("..."));
    mCcBook = new QToolButton(recipientsBox);
    mCcBook->setObjectName(QStringLiteral("ccBook"));
    mCcBook->setText(QStringLiteral("..."));
    mSubject = new QLineEdit(recipientsBox);
    mSubject->setObjectName(QStringLiteral("subject"));
    mText = new QPlainTextEdit(recipientsBox);
    mText->setObjectName(QStringLiteral("text"));
    auto *toRow = new QHBoxLayout;
    toRow->addWidget(mTo);
    toRow->addWidget(mToBook);
    auto *ccRow = new QHBoxLayout;
    ccRow->addWidget(mCc);
    ccRow->addWidget(mCcBook);
    auto *recipients = new QFormLayout(recipientsBox);
    recipients->addRow(QStringLiteral("To:"), toRow);
    recipients->addRow(QStringLiteral("Cc:"), ccRow);
    recipients->addRow(QStringLiteral("Subject:"), mSubject);
    recipients->addRow(QStringLiteral("Text:"), mText);
    mPages->addWidget(recipientsBox);

    mBack = new QPushButton(QStringLiteral("<  Back"), this);
    mBack->setObjectName(QStringLiteral("back"));
    mNext = new QPushButton(QStringLiteral("Next  >"), this);
    mNext->setObjectName(QStringLiteral("next"));
    mSend = new QPushButton(QStringLiteral("Send"), this);
    mSend->setObjectName(QStringLiteral("send"));
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("cancel"));
    // Keeps Enter in one of the line edits from triggering a button, such as Send, by accident.
    for (QPushButton *b : {mBack, mNext, mSend, mCancel})
        b->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mPages);
    layout->addLayout(buttonRow({mBack, mNext, mSend, mCancel}));

    connect(mBack, &QPushButton::clicked, this, [this] { showPage(mPreviousPage); });
    connect(mNext, &QPushButton::clicked, this, [this] { showPage(3); });
    connect(mSend, &QPushButton::clicked, this, &SendMailWizard::send);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Following the HTML button alone is enough, because choosing another format switches it off.
    connect(mHtml, &QRadioButton::toggled, this, &SendMailWizard::updateChoices);
    connect(mToBook, &QToolButton::clicked, this, [this] { openAddressBook(mTo); });
    connect(mCcBook, &QToolButton::clicked, this, [this] { openAddressBook(mCc); });
    resize(480, 380);
}

void SendMailWizard::prepare(const ExportSource &source, const QString &logoPath)
{
    mSource = source;
    mLogoPath = logoPath;
    // Read anew for each mail, so a changed setting takes effect the next time the wizard opens.
    mSmtp = readSmtpSettings(mParams).enabled;
    mExplanation->setPlainText(explanation(mSmtp));
    mHtml->setVisible(mSmtp);
    mAnimation->setVisible(mSmtp);
    // The format chosen for the last mail is kept, but HTML is hidden without SMTP and must not
    // stay selected unseen.
    if (!mSmtp && mHtml->isChecked())
        mKvt->setChecked(true);
    // On the first run no format is checked yet, so KVT becomes the default.
    if (!mKvt->isChecked() && !mPdf->isChecked() && !mHtml->isChecked())
        mKvt->setChecked(true);
    updateChoices();
    mTo->clear();
    mCc->clear();
    mText->clear();
    // value(0) gives an empty string for an empty list of plays, where an index access would be
    // out of range.
    mSubject->setText(source.category + QStringLiteral(", ") + source.plays.value(0));
    mPreviousPage = 1;
    setBusy(false);
    showPage(1);
}

int SendMailWizard::execFor(const ExportSource &source, const QString &logoPath)
{
    prepare(source, logoPath);
    return runDialog(*this);
}

void SendMailWizard::showPage(int page)
{
    // Going from page 1 to 3 stores 1, which Back then uses. Showing the current page again must
    // not overwrite it, or Back would lead to the page already shown.
    if (page != mPage)
        mPreviousPage = mPage;
    mPage = page;
    // Page 3 maps to stack index 1, any other number to index 0.
    mPages->setCurrentIndex(page == 3 ? 1 : 0);
    mBack->setVisible(page == 3);
    // Without SMTP there are no recipients to enter here, so Send replaces Next on the first page.
    mNext->setVisible(page != 3 && mSmtp);
    mSend->setVisible(page == 3 || !mSmtp);
    if (page == 3)
        mTo->setFocus();
}

void SendMailWizard::updateChoices() { mAnimation->setEnabled(mHtml->isChecked()); }

MailFormat SendMailWizard::chosenFormat() const
{
    if (mPdf->isChecked())
        return MailFormat::Pdf;
    // The animation box may stay checked while disabled, so it counts only together with HTML.
    // Anything not matched here ends as KVT.
    if (mHtml->isChecked() && mSmtp)
        return mAnimation->isChecked() ? MailFormat::HtmlAnimation : MailFormat::Html;
    return MailFormat::Kvt;
}

void SendMailWizard::openAddressBook(QLineEdit *field)
{
    // The dialog works on the same parameter data, so addresses edited there are known to the book
    // that send() builds later. The field changes only after OK.
    AddressBookDialog book(mParams, field->text().trimmed(), this);
    if (runDialog(book) == QDialog::Accepted)
        field->setText(book.result());
}

void SendMailWizard::setBusy(bool busy)
{
    // Sending processes events to keep the progress dialog alive. Disabled buttons keep a second
    // click from entering send() again, and the read-only fields keep the checked recipients
    // unchanged.
    for (QWidget *w : std::initializer_list<QWidget *>{mKvt, mPdf, mHtml, mAnimation, mToBook, mCcBook, mBack, mNext,
                                                       mSend, mCancel})
        w->setEnabled(!busy);
    for (QLineEdit *e : {mTo, mCc, mSubject})
        e->setReadOnly(busy);
    mText->setReadOnly(busy);
    // The loop above has enabled the animation box as well, so its dependence on HTML must be
    // applied again.
    if (!busy)
        updateChoices();
}

void SendMailWizard::send()
{
    // Only page 3 has recipients to check; on the other route they are entered in the mail client.
    if (mPage == 3) {
        const AddressBook book(mParams);
        const RecipientCheck check = AllOk({mTo->text(), mCc->text(), mSubject->text()}, book);
        // The checked texts are written back even when the check fails. sendThroughServer() reads
        // these fields again, so what is shown here is what gets sent.
        mTo->setText(check.fields.to);
        mCc->setText(check.fields.cc);
        mSubject->setText(check.fields.subject);
        if (!check.ok()) {
            showMessage(this, QMessageBox::Information, check.message);
            // Problems outside Cc and Subject put the cursor in the To field.
            QLineEdit *focus = check.field == RecipientCheck::Field::Cc        ? mCc
                               : check.field == RecipientCheck::Field::Subject ? mSubject
                                                                               : mTo;
            focus->setFocus();
            return;
        }
    }
    setBusy(true);
    const bool sent = mPage == 3 ? sendThroughServer() : sendThroughClient();
    // Unlocked before the result is handled, so after a failure the wizard stays open with its
    // entries and can be used for another try.
    setBusy(false);
    if (sent) {
        accept();
        return;
    }
    // Both routes report just true or false, so every failure, and a cancelled password prompt
    // too, shows this one text.
    showMessage(this, QMessageBox::Warning, SendFailedText);
}

bool SendMailWizard::sendThroughClient()
{
    // Replacing the pointer removes the folder of the previous mail, along with its attachment.
    mClientFiles = std::make_unique<QTemporaryDir>();
    if (!mClientFiles->isValid())
        return false;
    const MailFormat format = chosenFormat();
    ExportOptions options = mailExportOptions(mParams, format);
    options.logoPath = mLogoPath;
    // No mail text and no progress callback on this route: the text is written in the mail client.
    const Result<MailContent> content =
        prepareMail(mSource, options, format, QString(), mClientFiles->path(), {});
    if (!content || content->files.isEmpty())
        return false;
    QString path = content->files.first().path;
    // The mail client gets the exchange file under the file-name form of the play.
    if (format == MailFormat::Kvt) {
        const QString named = QDir(mClientFiles->path()).filePath(attachmentName(mSource.plays.value(0)) + QStringLiteral(".kvt"));
        // If renaming fails, for example because the target exists, path keeps the old name and
        // the mail still goes out with it.
        if (named != path && QFile::rename(path, named))
            path = named;
    }
    return bool(mMailClient(mSubject->text().trimmed(), path));
}

bool SendMailWizard::sendThroughServer()
{
    SmtpSettings settings = readSmtpSettings(mParams);
    QString password;
    if (settings.login) {
        // Asked before any content is built, so cancelling costs no export work.
        std::optional<QString> asked = mAskPassword(this, settings.user);
        if (!asked)
            return false; // nothing is sent
        password = std::move(*asked);
    }
    const MailFormat format = chosenFormat();
    QProgressDialog progress(this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setLabelText(format == MailFormat::Pdf ? CreatingPdfMailText
                          : format == MailFormat::Kvt ? QString()
                                                       : CreatingHtmlMailText);
    // Serves both the export and the sending; a false return asks the running step to stop. The
    // maximum is at least 1, since a range of 0 to 0 would show a busy bar without progress. With
    // done 5 and total 3 the value is capped at 3.
    const auto keepGoing = [&](int done, int total) {
        progress.setMaximum(qMax(1, total));
        progress.setValue(qMin(done, qMax(1, total)));
        // Lets a click on Cancel arrive before wasCanceled() is read.
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    // Everything the mail carries lives in a private folder removed on return.
    QTemporaryDir work;
    if (!work.isValid()) {
        // The password is already in memory here, so each early return from this point wipes it
        // first.
        wipe(password);
        return false;
    }
    ExportOptions options = mailExportOptions(mParams, format);
    // The logo is passed on only when the export options ask for a header.
    options.logoPath = options.header ? mLogoPath : QString();
    const Result<MailContent> content =
        prepareMail(mSource, options, format, mText->toPlainText(), work.path(),
                    [&](const QString &, int done, int total) { return keepGoing(done, total); });
    if (!content) {
        wipe(password);
        return false;
    }
    // The files of content lie in the work folder, which therefore has to exist until mSender has
    // returned.
    const OutgoingMail mail{addressesOf(mTo->text()), addressesOf(mCc->text()), mSubject->text(), *content};
    // Bytes are counted in units of 1024 to fit an int: 3145728 bytes become 3072. A mail under
    // 1024 bytes gives a total of 0, which keepGoing() raises to 1.
    const Status sent = mSender(settings, mail, std::move(password),
                                [&](qint64 done, qint64 total) { return keepGoing(int(done / 1024), int(total / 1024)); });
    // The sender received the password as its own by-value parameter; this covers only what the
    // local string still holds after the move.
    wipe(password);
    settings.user.clear();
    return bool(sent);
}

} // namespace pitchlore
