#pragma once

#include "render/renderstate.h"
#include "store/tables.h"

#include <QDialog>
#include <QList>

class QLabel;
class QRadioButton;

namespace pitchlore {

// "Change player symbols": the symbol each player family is drawn with.
// "OK" stores both families; "Cancel" stores nothing.
class SymbolsDialog : public QDialog
{
    Q_OBJECT

public:
    // `state` gives the monochrome mode and takes the families while the
    // dialog is open; it holds the stored families again when it closes.
    SymbolsDialog(ParamDataSet &params, RenderState &state, QWidget *parent = nullptr);

    // The symbol codes offered, left to right and top to bottom.
    static const int kOffenseCodes[6];
    static const int kDefenseCodes[6];

    void accept() override;
    void reject() override;
    void setDefaults();
    void reset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Family
    {
        bool offense;
        const int *codes;
        QList<QRadioButton *> buttons;
        QList<QLabel *> images;
    };
    void buildGroup(Family &family, const QString &title, QWidget *parent, class QBoxLayout *into);
    void showChoices();
    FamilyAppearance &appearanceOf(const Family &family);

    ParamDataSet &mParams;
    RenderState &mState;
    FamilyAppearance mKeptOffense;
    FamilyAppearance mKeptDefense;
    Family mOffense{true, kOffenseCodes, {}, {}};
    Family mDefense{false, kDefenseCodes, {}, {}};
};

} // namespace pitchlore
