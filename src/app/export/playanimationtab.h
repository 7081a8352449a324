#pragma once

#include "app/export/exporttab.h"

namespace pitchlore {

// The tabs that export a play's animation (GIF, FLASH, Video): plays only,
// written as a file of the tab's own type or as a web page around it, saved
// in the folder a setting of the tab keeps, under the play's web name.
class PlayAnimationTab : public ExportTab
{
public:
    PlayAnimationTab(SettingKey folderKey, QString helpTopic, QWidget *parent);

    bool exportsCategory() const override { return false; }
    void setCategoryMode(bool) override {}
    QString fileFilter() const override;
    QString extension() const override;
    QString savedFolder(const ParamDataSet &params) const override;
    void storeFolder(ParamDataSet &params, const QString &folder) const override;
    QString proposedName(const QString &name) const override;
    QString helpTopic(bool category) const override;

    // "Create HTML-page" is ticked.
    virtual bool withinPage() const = 0;

protected:
    // The save filter and extension of the file written on its own.
    virtual QString ownFileFilter() const = 0;
    virtual QString ownExtension() const = 0;

private:
    SettingKey mFolderKey;
    QString mHelpTopic;
};

} // namespace pitchlore
