#pragma once

#include "animation/frames.h"
#include "app/export/framedelaybox.h"
#include "export/exportformat.h"
#include "store/settingkeys.h"
#include "store/tables.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace pitchlore {

// The settings behind the page and delay controls of one animation tab.
struct AnimationKeys
{
    SettingKey html, header, plain, browser, width;
    FrameDelayKeys delays;
};

// What the animation tabs (GIF, FLASH) share: "Within html page" with the
// page settings it enables, and the four frame delays.
class AnimationControls
{
public:
    AnimationControls(QWidget *parent, const AnimationKeys &keys);

    void readSettings(const ParamDataSet &params);
    void writeSettings(ParamDataSet &params) const;

    FrameDelays delays() const;
    // The page options (header, plain text, width, picture kind, logo) for an animation page.
    ExportOptions pageOptions() const;
    bool withinPage() const;
    bool opensPage() const;
    void setLogoPath(const QString &path) { mLogoPath = path; }

    QCheckBox *html;
    QWidget *page;
    QCheckBox *header;
    QCheckBox *plain;
    QCheckBox *browser;
    QLineEdit *width;
    QGroupBox *delayGroup;
    QSpinBox *delayBoxes[4];

private:
    AnimationKeys mKeys;
    bool mPngPictures = true;
    QString mLogoPath;
};

// The number a checked field holds.
int fieldValue(const QLineEdit *edit, QString (*check)(const QString &));
// Sets a checked field to its value moved by delta, kept within low ... high.
void stepField(QLineEdit *edit, QString (*check)(const QString &), int delta, int low, int high);

} // namespace pitchlore
