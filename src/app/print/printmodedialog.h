#pragma once

#include "app/window/helpdialog.h"

#include <algorithm>

class QRadioButton;

namespace pitchlore {

// "Choose printmode": the colour depth of printed pictures.
class PrintModeDialog : public HelpDialog
{
    Q_OBJECT

public:
    explicit PrintModeDialog(QWidget *parent = nullptr);

    int mode() const;
    void setMode(int mode);
    QRadioButton *modeButton(int mode) const { return mModes[std::clamp(mode, 1, 4) - 1]; }

private:
    QRadioButton *mModes[4];
};

} // namespace pitchlore
