/*
 * Fills a form with the numbers, sub categories and quality of one play and writes them back on
 * OK. prepare() has to run before the dialog is shown, because it stores the key and loads the
 * widgets from the catalogue table. okClicked() gathers the widgets into a new record and saves it
 * under that same key, while Cancel only rejects and writes nothing. The event filter restricts
 * typing in the number fields, and numberOf() turns their text into integers for both the arrow
 * buttons and OK.
 */
#include "app/browser/playinfodialog.h"

#include "app/common/dialogfont.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pitchlore {

namespace {

// The C locale makes the point the decimal sign whatever the user's settings are. The cast drops
// the fraction, so a text that is still 12.7 after the correction gives 12, and one that cannot be
// read as a number gives 0.
int numberOf(const QString &text)
{
    return int(QLocale::c().toDouble(correctedInfoNumber(text)));
}

} // namespace

PlayInfoDialog::PlayInfoDialog(Tables &tables, QWidget *parent)
    : HelpDialog(parent)
    , mTables(tables)
{
    setWindowTitle(QStringLiteral("Edit play info"));
    setHelpTopic(QStringLiteral("editplayinfo"));

    auto *form = new QFormLayout;
    static const char *const numberLabels[] = {"Nr of players:", "Nr of balls:", "Minimum age:"};
    for (int i = 0; i < 3; ++i) {
        auto *row = new QHBoxLayout;
        mNumbers[i] = new QLineEdit(this);
        mNumbers[i]->setMaximumWidth(60);
        mNumbers[i]->installEventFilter(this);
        // The up/down control steps the number within 0 ... 100.
        QLineEdit *edit = mNumbers[i];
        // The limit applies after the step: 100 stays 100 on the way up, and a field that reads as
        // 250 goes to 100 with either button.
        const auto step = [edit](int by) {
            edit->setText(QString::number(std::clamp(numberOf(edit->text()) + by, 0, 100)));
        };
        auto *up = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        auto *down = new QToolButton(this);
        down->setArrowType(Qt::DownArrow);
        for (QToolButton *b : {up, down}) {
            // Without focus of their own the arrows leave the cursor in the number field, and
            // holding one down keeps stepping.
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoRepeat(true);
        }
        connect(up, &QToolButton::clicked, edit, [step] { step(1); });
        connect(down, &QToolButton::clicked, edit, [step] { step(-1); });
        row->addWidget(mNumbers[i]);
        row->addWidget(up);
        row->addWidget(down);
        row->addStretch();
        form->addRow(QString::fromLatin1(numberLabels[i]), row);
    }
    for (int i = 0; i < 3; ++i) {
        mSubcats[i] = new QComboBox(this);
        form->addRow(QStringLiteral("Sub category %1:").arg(i + 1), mSubcats[i]);
    }
    auto *quality = new QGroupBox(QStringLiteral("Quality"), this);
    auto *ql = new QHBoxLayout(quality);
    auto *group = new QButtonGroup(this);
    for (int q = 0; q < 5; ++q) {
        mQuality[q] = new QRadioButton(QString::number(q + 1), quality);
        group->addButton(mQuality[q]);
        ql->addWidget(mQuality[q]);
    }

    mOk = new QPushButton(QStringLiteral("OK"), this);
    mOk->setDefault(true);
    mCancel = new QPushButton(QStringLiteral("Cancel"), this);
    QHBoxLayout *buttons = buttonRow({mOk, mCancel});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(quality);
    layout->addLayout(buttons);

    connect(mOk, &QPushButton::clicked, this, &PlayInfoDialog::okClicked);
    connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
    adaptDialogFont(this);
}

void PlayInfoDialog::prepare(const PlayKey &key)
{
    mKey = key;
    const PlayInformation info = readPlayInformation(mTables.PlayDataSet, key);
    const QString stored[3] = {info.Subcat1, info.Subcat2, info.Subcat3};
    for (int i = 0; i < 3; ++i) {
        mSubcats[i]->clear();
        // The choices depend on the play's type and its stored value, so the boxes are refilled
        // for each play.
        mSubcats[i]->addItems(subcategoryChoices(mTables.PlayDataSet, key.Playtype, stored[i]));
        // findText() gives -1 for a text that is not in the list; the box then shows no selection
        // and its current text is empty.
        mSubcats[i]->setCurrentIndex(mSubcats[i]->findText(subcategorySelection(stored[i])));
    }
    // No button is checked for a quality outside 1 ... 5.
    for (QRadioButton *b : mQuality)
        b->setAutoExclusive(false), b->setChecked(false), b->setAutoExclusive(true);
    // The range check also guards the array index: quality 5 is button 4.
    if (info.Quality >= 1 && info.Quality <= 5)
        mQuality[info.Quality - 1]->setChecked(true);
    mNumbers[0]->setText(QString::number(info.Nrplayers));
    mNumbers[1]->setText(QString::number(info.Nrballs));
    mNumbers[2]->setText(QString::number(info.Agegroup));
}

bool PlayInfoDialog::eventFilter(QObject *watched, QEvent *event)
{
    for (QLineEdit *edit : mNumbers) {
        if (watched != edit)
            continue;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            // Arrow keys have no text, and Backspace, Tab or Ctrl+V give codes below 0x20, so
            // editing and moving between fields still work.
            const bool control = text.isEmpty() || text.at(0).isNull() || text.at(0).unicode() < 0x20;
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Enter is refused although it is a control code, so it does not reach the default OK
            // button from here. A "7" or "." passes, a "-" beeps and is swallowed.
            const bool allowed = (control && !enter) || (text.size() == 1 && (text.at(0).isDigit() || text == u"."));
            if (!allowed) {
                QApplication::beep();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Pasted text gets past the key test, so the field is corrected when it is left. The
            // event is not consumed, as the line edit must handle the loss of focus too.
            edit->setText(correctedInfoNumber(edit->text()));
        }
    }
    return HelpDialog::eventFilter(watched, event);
}

void PlayInfoDialog::okClicked()
{
    // Starts from the defaults: with no quality button checked, Quality keeps its initial value.
    PlayInformation info;
    for (int q = 0; q < 5; ++q) {
        if (mQuality[q]->isChecked())
            info.Quality = q + 1;
    }
    info.Subcat1 = mSubcats[0]->currentText();
    info.Subcat2 = mSubcats[1]->currentText();
    info.Subcat3 = mSubcats[2]->currentText();
    info.Nrplayers = numberOf(mNumbers[0]->text());
    info.Nrballs = numberOf(mNumbers[1]->text());
    info.Agegroup = numberOf(mNumbers[2]->text());
    // Written before accept(), so the row is up to date when the caller sees the dialog close.
    writePlayInformation(mTables.PlayDataSet, mKey, info);
    accept();
}

} // namespace pitchlore
