#pragma once

#include "render/renderstate.h"
#include "store/settings.h"
#include "store/tables.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace pitchlore {

// "Activate plugin": which bitmap field set the field previews use, and
// whether it is on. While the dialog is open the chosen set is written at
// once so the preview shows it; "Cancel" puts the setting back as it was.
class FieldSetDialog : public QDialog
{
    Q_OBJECT

public:
    FieldSetDialog(ParamDataSet &params, const RenderState &state, QWidget *parent = nullptr);

    void accept() override;
    void reject() override;

    // The field the preview shows (0 ... 13).
    int previewField() const { return mField; }
    void showField(int field);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadEntry();
    void drawPreview();

    ParamDataSet &mParams;
    RenderState mState;
    ParamValue mKept;
    QListWidget *mList = nullptr;
    QPlainTextEdit *mDescription = nullptr;
    QLabel *mPreview = nullptr;
    QRadioButton *mYes = nullptr;
    QRadioButton *mNo = nullptr;
    int mField = 0;
};

} // namespace pitchlore
