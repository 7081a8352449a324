#pragma once

#include "app/window/helpdialog.h"
#include "store/playmanagement.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace pitchlore {

// "Edit play info": numbers of players and balls, minimum age, three sub
// categories and the quality of the current play, kept in its catalogue row.
class PlayInfoDialog : public HelpDialog
{
    Q_OBJECT

public:
    PlayInfoDialog(Tables &tables, QWidget *parent = nullptr);

    void prepare(const PlayKey &key);

    QLineEdit *playersEdit() const { return mNumbers[0]; }
    QLineEdit *ballsEdit() const { return mNumbers[1]; }
    QLineEdit *ageEdit() const { return mNumbers[2]; }
    QComboBox *subcategoryBox(int i) const { return mSubcats[i]; }
    QRadioButton *qualityButton(int quality) const { return mQuality[quality - 1]; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void okClicked();

    Tables &mTables;
    PlayKey mKey;
    QLineEdit *mNumbers[3];
    QComboBox *mSubcats[3];
    QRadioButton *mQuality[5];
    QPushButton *mOk, *mCancel;
};

} // namespace pitchlore
