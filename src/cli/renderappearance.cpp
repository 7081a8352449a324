/*
 * Builds a render state in three steps: read the stored parameters if their file exists, apply the
 * default table, then translate the result into drawing fields.
 */
#include "cli/renderappearance.h"

#include "render/appearance.h"
#include "render/field.h"
#include "store/settings.h"
#include "store/settingsfiles.h"
#include "store/startup.h"

#include <QFileInfo>

namespace pitchlore::cli {

RenderState renderAppearance(QString *warning)
{
    ParamDataSet params;
    const FolderSetup setup = resolveFolders(DiskAccess::ReadOnly);
    if (setup.ok() && !setup.folders.data.isEmpty()) {
        const SettingsFiles files(setup.folders.data, setup.folders.control);
        const QString path = files.path(SettingsKind::Param);
        if (QFileInfo::exists(path)) {
            if (const LoadResult r = files.FillParamDataset(params); !r.ok()) {
                // Drops whatever was read before the failure, so the picture uses the defaults
                // alone and not a mixture.
                params.clear();
                if (warning)
                    *warning = r.error;
            }
        }
    }
    // Runs after loading, so that stored values are already in place when the defaults are
    // offered.
    for (const DefaultSetting &d : defaultSettings())
        DefaultParam(params, QString::fromLatin1(d.key), QString::fromLatin1(d.text), d.flag, d.number);

    RenderState state;
    LoadAppearance(state, params);
    state.smoothing = ReadParam(params, QStringLiteral("Antiexp")).flag;
    state.programFolder = setup.folders.program;
    state.previewFieldSet = previewFieldSetName(params);
    return state;
}

} // namespace pitchlore::cli
