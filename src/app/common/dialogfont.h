#pragma once

class QWidget;

namespace pitchlore {

// Gives a window the desktop's user-interface font, one point larger than the
// widget default, so dialogs read the same as the rest of the desktop.
void adaptDialogFont(QWidget *window);

} // namespace pitchlore
