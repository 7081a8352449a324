#include "app/common/dialogfont.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QWidget>

namespace pitchlore {

void adaptDialogFont(QWidget *window)
{
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QFont font = window->font();
    if (font.family().compare(desktop.family(), Qt::CaseInsensitive) == 0)
        return;
    const qreal oldSize = font.pointSizeF();
    font.setFamily(desktop.family());
    // Only when the desktop font is really there: otherwise keep the size and
    // let the toolkit's fallback stand.
    if (QFontInfo(font).family().compare(desktop.family(), Qt::CaseInsensitive) == 0 && oldSize > 0)
        font.setPointSizeF(oldSize + 1);
    window->setFont(font);
}

} // namespace pitchlore
