#pragma once

#include "animation/swfexport.h"
#include "app/export/animationcontrols.h"
#include "app/export/playanimationtab.h"
#include "render/colour.h"

#include <QList>

#include <functional>

class QCheckBox;
class QColorDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace pitchlore {

// The FLASH tab (plays only): the play as a Flash movie, optionally with a
// player bar in a colour of the coach's choice, on its own or within a web
// page. Its run shows the animation export window with progress and Cancel.
class FlashExportTab : public PlayAnimationTab
{
public:
    explicit FlashExportTab(QWidget *parent = nullptr);

    void setLogoPath(const QString &path) { mControls.setLogoPath(path); }
    // The colours of the play's drawings, offered as custom colours when the
    // bar colour is chosen.
    void setPlayColours(const QList<Colour> &colours) { mPlayColours = colours; }
    // Lets a test or the screenshot tool answer the colour dialog.
    void setColourDialogRunner(std::function<bool(QColorDialog &)> run) { mRunColourDialog = std::move(run); }

    void readSettings(const ParamDataSet &params) override;
    void writeSettings(ParamDataSet &params) const override;
    Status run(const ExportSource &source, ParamDataSet &params, const QString &path,
               const ExportProgress &progress) override;
    bool opensResult() const override;

    // The movie options and the page options as the controls stand.
    SwfOptions swfOptions() const;
    ExportOptions pageOptions() const;
    bool withinPage() const override { return mControls.withinPage(); }
    Colour barColour() const { return mBarColour; }

    // Opens the colour dialog for the bar (only with "Show buttons").
    void chooseColour();

    QCheckBox *buttonsBox() const { return mButtons; }
    QPushButton *colourButton() const { return mColour; }
    QLabel *barPreview() const { return mPreview; }
    QCheckBox *antiAliasBox() const { return mAntiAlias; }
    QCheckBox *htmlBox() const { return mControls.html; }
    QWidget *pageSettings() const { return mControls.page; }
    QCheckBox *headerBox() const { return mControls.header; }
    QCheckBox *plainBox() const { return mControls.plain; }
    QCheckBox *browserBox() const { return mControls.browser; }
    QLineEdit *widthEdit() const { return mControls.width; }
    QSpinBox *delayBox(int i) const { return mControls.delayBoxes[i]; }
    QLineEdit *infoEdit() const { return mInfo; }
    QLineEdit *passwordEdit() const { return mPassword; }

    // The grey of the bar preview while there are no buttons.
    static constexpr Colour DisabledBarColour = colours::Silver;

protected:
    QString ownFileFilter() const override;
    QString ownExtension() const override;

private:
    void showBar();

    AnimationControls mControls;
    QCheckBox *mButtons;
    QPushButton *mColour;
    QLabel *mPreview;
    QCheckBox *mAntiAlias;
    QLineEdit *mInfo;
    QLineEdit *mPassword;
    Colour mBarColour = DefaultPlayerBarColour;
    QList<Colour> mPlayColours;
    std::function<bool(QColorDialog &)> mRunColourDialog;
};

} // namespace pitchlore
