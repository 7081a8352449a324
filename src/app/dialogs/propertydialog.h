#pragma once

#include "editor/colourpalette.h"
#include "store/tables.h"

#include <QDialog>

class QHBoxLayout;
class QPushButton;

#include <functional>

namespace pitchlore {

class ColourPaletteWidget;

// What the property dialogs share: the edited element and its copy for
// "Reset" and "Cancel", the buttons "OK", "Cancel", "Default", "Reset" and
// "&Help" (F1 too), and the colour palette list.
class PropertyDialogBase : public QDialog
{
    Q_OBJECT

public:
    PropertyDialogBase(const PartRow &edited, const ColourPalette &palette, QString helpTopic,
                       QWidget *parent = nullptr);

    const PartRow &edited() const { return mEdited; }
    QPushButton *okButton() const { return mOk; }
    QPushButton *cancelButton() const { return mCancel; }
    QPushButton *defaultButton() const { return mDefault; }
    QPushButton *resetButton() const { return mReset; }

    void reject() override;

protected:
    // Puts the buttons at the bottom of `layout`.
    void addButtons(QHBoxLayout *layout);
    // The palette: a picked colour goes to `take`, then the controls are refreshed.
    ColourPaletteWidget *newPalette(std::function<void(Colour)> take);
    // A "More Colors" button: the colour dialog opens on `current`; a confirmed
    // colour goes to `take`, then the controls are refreshed.
    QPushButton *newMoreColours(const QString &caption, std::function<Colour()> current,
                                std::function<void(Colour)> take);
    // Shows the edited element in every control.
    virtual void refresh() = 0;
    virtual void applyDefaults() = 0;
    void keyPressEvent(QKeyEvent *event) override;

    PartRow mEdited;
    const PartRow mCopy;
    ColourPalette mPalette;
    // Set while refresh() writes into the controls, so their signals do not
    // write back half-shown values.
    bool mRefreshing = false;

private:
    QString mHelpTopic;
    QPushButton *mOk = nullptr;
    QPushButton *mCancel = nullptr;
    QPushButton *mDefault = nullptr;
    QPushButton *mReset = nullptr;
};

} // namespace pitchlore
