#pragma once

#include "export/exportformat.h"
#include "store/settings.h"
#include "store/tables.h"

#include <QString>
#include <QWidget>

namespace pitchlore {

// A flag of a tab that reads as `fallback` while it was never stored (a box
// ticked in the form).
inline bool storedFlag(const ParamDataSet &params, SettingKey key, bool fallback)
{
    return params.find(key.text()) < 0 ? fallback : ReadParam(params, key).flag;
}

// One tab of the export dialog: its options, the settings that keep them, the
// save dialog it asks for and the writer it runs. The dialog does the rest
// (file choice, permission and overwrite questions, progress, cancel).
class ExportTab : public QWidget
{
public:
    using QWidget::QWidget;

    // Shown in category mode as well as in play mode.
    virtual bool exportsCategory() const = 0;
    // Lays the options out for the mode (some exist only for categories).
    virtual void setCategoryMode(bool category) = 0;
    // The export of a play list: the options of a category plus the list's
    // own, kept under the list's settings.
    virtual void setListMode(bool) {}
    virtual void readSettings(const ParamDataSet &params) = 0;
    // After a successful export.
    virtual void writeSettings(ParamDataSet &params) const = 0;

    // The save dialog: filter in Qt form, extension, the setting holding its folder.
    virtual QString fileFilter() const = 0;
    virtual QString extension() const = 0;
    virtual QString savedFolder(const ParamDataSet &params) const = 0;
    virtual void storeFolder(ParamDataSet &params, const QString &folder) const = 0;
    // The proposed file name (without extension) of a play or category name.
    virtual QString proposedName(const QString &name) const = 0;
    virtual QString helpTopic(bool category) const = 0;

    // Writes the export; progress returning false cancels.
    virtual Status run(const ExportSource &source, ParamDataSet &params, const QString &path,
                       const ExportProgress &progress) = 0;
    // Open the written file with the desktop's default application afterwards.
    virtual bool opensResult() const = 0;
};

} // namespace pitchlore
