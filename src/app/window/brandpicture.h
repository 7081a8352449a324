#pragma once

#include <QPixmap>
#include <QSize>

namespace pitchlore {

// The program's picture for the splash window and the about box: a pitch
// seen from above with the product name on it.
QPixmap brandPicture(QSize size, bool withVersion = true);

} // namespace pitchlore
