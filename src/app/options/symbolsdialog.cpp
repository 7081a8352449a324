/*
 * Lets the user pick one of six symbols for each of two player families and shows every choice at
 * once. The constructor loads the stored appearance into the shared render state and keeps a copy
 * of both families. Each click changes that state directly and showChoices() redraws from it, so
 * the state, not the buttons, holds the current choice. accept() writes the state to the
 * parameters, while reject() puts the copies back.
 */
#include "app/options/symbolsdialog.h"

#include "app/options/colourrules.h"
#include "app/window/help.h"
#include "render/appearance.h"
#include "render/palettegraphics.h"
#include "store/settings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pitchlore {

// Symbol codes in display order, three to a row. A button, its image and its code share one index,
// so offense code 5 is at index 2, the end of the first row.
const int SymbolsDialog::kOffenseCodes[6] = {0, 2, 5, 1, 3, 7};
const int SymbolsDialog::kDefenseCodes[6] = {0, 2, 6, 1, 4, 8};

SymbolsDialog::SymbolsDialog(ParamDataSet &params, RenderState &state, QWidget *parent)
    : QDialog(parent)
    , mParams(params)
    , mState(state)
{
    setWindowTitle(QStringLiteral("Change player symbols"));
    // Saved around the load so that the caller's monochrome setting survives whatever
    // LoadAppearance does to it.
    const bool monochrome = mState.monochrome;
    LoadAppearance(mState, mParams);
    mState.monochrome = monochrome;
    // Copied after the load, so reset() returns to the stored appearance and not to what the state
    // held before the dialog opened.
    mKeptOffense = mState.offense;
    mKeptDefense = mState.defense;

    auto *groups = new QHBoxLayout;
    buildGroup(mOffense, QStringLiteral("Offense"), this, groups);
    buildGroup(mDefense, QStringLiteral("Defense"), this, groups);

    auto *buttons = appearanceButtons(
        this, [this] { setDefaults(); }, [this] { reset(); }, [] { return QStringLiteral("appearanceplayers"); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    showChoices();
}

void SymbolsDialog::buildGroup(Family &family, const QString &title, QWidget *parent, QBoxLayout *into)
{
    auto *group = new QGroupBox(title, parent);
    auto *grid = new QGridLayout(group);
    const QString prefix = family.offense ? QStringLiteral("offense") : QStringLiteral("defense");
    for (int i = 0; i < 6; ++i) {
        auto *button = new QRadioButton(group);
        button->setObjectName(prefix + QString::number(family.codes[i]));
        auto *image = new QLabel(group);
        image->setObjectName(prefix + QStringLiteral("Image") + QString::number(family.codes[i]));
        image->setFixedSize(kPaletteGraphicWidth, kPaletteGraphicHeight);
        image->installEventFilter(this);
        // Each choice takes two grid columns, button then image: index 4 gives row 1, column 1,
        // hence grid columns 2 and 3.
        const int row = i / 3;
        const int column = i % 3;
        grid->addWidget(button, row, column * 2);
        grid->addWidget(image, row, column * 2 + 1);
        family.buttons << button;
        family.images << image;
        const int code = family.codes[i];
        // Connected to clicked, which setChecked() does not emit, so showChoices() cannot trigger
        // this handler again. The family is captured by reference and must outlive the buttons'
        // use; the code is copied.
        connect(button, &QRadioButton::clicked, this, [this, &family, code] {
            appearanceOf(family).symbol = code;
            showChoices();
        });
    }
    into->addWidget(group);
}

FamilyAppearance &SymbolsDialog::appearanceOf(const Family &family)
{
    return family.offense ? mState.offense : mState.defense;
}

void SymbolsDialog::showChoices()
{
    const Colour background = mState.monochrome ? colours::White : mState.court;
    for (Family *family : {&mOffense, &mDefense}) {
        const FamilyAppearance &appearance = appearanceOf(*family);
        for (int i = 0; i < 6; ++i) {
            const int code = family->codes[i];
            const bool ticked = appearance.symbol == code;
            // Qt ignores unticking the checked button of an exclusive group; the old one is
            // cleared when the new one is ticked.
            family->buttons[i]->setChecked(ticked);
            QImage image = paletteSymbolImage(mState, 1, playerSymbolType(family->offense, code), background);
            {
                // The inner scope ends the painter before the image is converted to a pixmap.
                QPainter painter(&image);
                painter.setPen(QPen(ticked ? Qt::black : Qt::gray, ticked ? 2 : 1));
                painter.setBrush(Qt::NoBrush);
                // The half-pixel inset centres the one-pixel frame on the outermost pixels instead
                // of letting it fall half outside the image.
                painter.drawRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5));
            }
            family->images[i]->setPixmap(QPixmap::fromImage(image));
        }
    }
}

bool SymbolsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (Family *family : {&mOffense, &mDefense}) {
            // The cast pointer is only compared with the list, never dereferenced, so it does not
            // matter if the watched object is no label.
            const qsizetype i = family->images.indexOf(static_cast<QLabel *>(watched));
            if (i >= 0) {
                // click() emits clicked, so a press on the picture takes the same path as one on
                // its button.
                family->buttons[i]->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SymbolsDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        openHelpTopic(QStringLiteral("appearanceplayers"));
        return;
    }
    QDialog::keyPressEvent(event);
}

// Resets symbol and fill flag but leaves the fill colours alone. Nothing is stored until accept().
void SymbolsDialog::setDefaults()
{
    mState.offense.symbol = 0;
    mState.defense.symbol = 1;
    mState.offense.filled = true;
    mState.defense.filled = true;
    showChoices();
}

void SymbolsDialog::reset()
{
    mState.offense = mKeptOffense;
    mState.defense = mKeptDefense;
    showChoices();
}

void SymbolsDialog::accept()
{
    // Each family goes into one parameter: the symbol code as text, filled as the flag and the
    // fill colour as the number.
    for (const auto &[key, family] : {std::pair{keys::Offense, mState.offense}, std::pair{keys::Defense, mState.defense}})
        WriteParam(mParams, key, QString::number(family.symbol), family.filled, family.fill);
    QDialog::accept();
}

void SymbolsDialog::reject()
{
    // The state was changed while choosing, so it must be restored before closing. Escape ends up
    // here too.
    reset();
    QDialog::reject();
}

} // namespace pitchlore
