#pragma once

#include "animation/videoexport.h"
#include "app/export/playanimationtab.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSlider;
class QSpinBox;
class QWidget;

namespace pitchlore {

// The Video tab (plays only): the play's animation as an MP4 or WebM video,
// on its own or within an HTML5 page that plays it above the sequence texts.
// It runs with the dialog's progress bar and Cancel.
class VideoExportTab : public PlayAnimationTab
{
public:
    explicit VideoExportTab(QWidget *parent = nullptr);

    // The logo the page header shows (empty: none).
    void setLogoPath(const QString &path) { mLogoPath = path; }

    void readSettings(const ParamDataSet &params) override;
    void writeSettings(ParamDataSet &params) const override;
    Status run(const ExportSource &source, ParamDataSet &params, const QString &path,
               const ExportProgress &progress) override;
    bool opensResult() const override;

    VideoContainer container() const;
    // The video and page options as the controls stand.
    VideoOptions videoOptions() const;
    ExportOptions pageOptions() const;
    bool withinPage() const override;

    QComboBox *formatBox() const { return mFormat; }
    QRadioButton *sizeButton(VideoSize size) const { return mSizes[int(size)]; }
    QSlider *qualitySlider() const { return mQuality; }
    QLabel *qualityLabel() const { return mQualityText; }
    QCheckBox *htmlBox() const { return mHtml; }
    QWidget *pageSettings() const { return mPage; }
    QCheckBox *headerBox() const { return mHeader; }
    QCheckBox *plainBox() const { return mPlain; }
    QCheckBox *openBox() const { return mOpen; }
    // First, normal, sketch and last frame.
    QSpinBox *delayBox(int i) const { return mDelays[i]; }

protected:
    QString ownFileFilter() const override;
    QString ownExtension() const override;

private:
    void showQuality(int value);

    QComboBox *mFormat;
    QRadioButton *mSizes[3];
    QSlider *mQuality;
    QLabel *mQualityText;
    QCheckBox *mHtml;
    QWidget *mPage;
    QCheckBox *mHeader;
    QCheckBox *mPlain;
    QCheckBox *mOpen;
    QSpinBox *mDelays[4];
    bool mPngPictures = true;
    QString mLogoPath;
};

} // namespace pitchlore
