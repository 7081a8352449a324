/*
 * Supplies the file type, folder, name and help topic that animation tabs share, asking the
 * derived tab for withinPage() and for its own filter and extension.
 */
#include "app/export/playanimationtab.h"

#include "export/webnames.h"
#include "store/settingkeys.h"

namespace pitchlore {

PlayAnimationTab::PlayAnimationTab(SettingKey folderKey, QString helpTopic, QWidget *parent)
    : ExportTab(parent)
    , mFolderKey(folderKey)
    , mHelpTopic(std::move(helpTopic))
{
}

QString PlayAnimationTab::fileFilter() const
{
    // The answer is worked out on each call, so filter and extension both follow the tick as it
    // stands at that moment.
    return withinPage() ? QStringLiteral("HTML files (*.html)") : ownFileFilter();
}

QString PlayAnimationTab::extension() const
{
    return withinPage() ? QStringLiteral("html") : ownExtension();
}

QString PlayAnimationTab::savedFolder(const ParamDataSet &params) const
{
    return ReadParam(params, mFolderKey).text;
}

void PlayAnimationTab::storeFolder(ParamDataSet &params, const QString &folder) const
{
    // One key serves both the file on its own and the page, so they share a folder.
    WriteParam(params, mFolderKey, folder, true, 0);
}

QString PlayAnimationTab::proposedName(const QString &name) const
{
    return web_name(name);
}

QString PlayAnimationTab::helpTopic(bool) const
{
    return mHelpTopic;
}

} // namespace pitchlore
