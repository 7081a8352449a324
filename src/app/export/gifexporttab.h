#pragma once

#include "app/export/animationcontrols.h"
#include "app/export/playanimationtab.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace pitchlore {

// The GIF tab (plays only): the animated GIF of the play, on its own or
// within a web page that shows it above the sequence texts. Its run shows the
// animation export window, which has its own progress and Cancel.
class GifExportTab : public PlayAnimationTab
{
public:
    explicit GifExportTab(QWidget *parent = nullptr);

    // The logo the page header shows (empty: none).
    void setLogoPath(const QString &path) { mControls.setLogoPath(path); }

    void readSettings(const ParamDataSet &params) override;
    void writeSettings(ParamDataSet &params) const override;
    Status run(const ExportSource &source, ParamDataSet &params, const QString &path,
               const ExportProgress &progress) override;
    bool opensResult() const override;

    // The animation and page options as the controls stand.
    GifOptions gifOptions() const;
    ExportOptions pageOptions() const;
    bool withinPage() const override;

    QCheckBox *transparentBox() const { return mTransparent; }
    QRadioButton *loopButton() const { return mLoop; }
    QRadioButton *timesButton() const { return mTimesButton; }
    QLineEdit *timesEdit() const { return mTimes; }
    QCheckBox *htmlBox() const { return mControls.html; }
    QWidget *pageSettings() const { return mControls.page; }
    QCheckBox *headerBox() const { return mControls.header; }
    QCheckBox *plainBox() const { return mControls.plain; }
    QCheckBox *browserBox() const { return mControls.browser; }
    QLineEdit *widthEdit() const { return mControls.width; }
    // First, normal, sketch and last frame.
    QSpinBox *delayBox(int i) const { return mControls.delayBoxes[i]; }

protected:
    QString ownFileFilter() const override;
    QString ownExtension() const override;

private:
    AnimationControls mControls;
    QCheckBox *mTransparent;
    QRadioButton *mLoop;
    QRadioButton *mTimesButton;
    QLineEdit *mTimes;
    QWidget *mTimesRow; // the field, its arrows and "times"
};

} // namespace pitchlore
