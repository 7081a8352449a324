#pragma once

#include "store/status.h"
#include "store/tables.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QLockFile;

namespace pitchlore {

// The three settings files. Each is a small versioned XML document:
//   <pitchlore-settings table="param" version="1"><row Type="Snap" .../></pitchlore-settings>
// Symbol bitmaps are stored as base64 PNG in the row's text.
inline constexpr char kGraphicFileName[] = "sgraphic.xml";
inline constexpr char kParamFileName[] = "sparam.xml";
inline constexpr char kControlFileName[] = "scontrol.cds";
inline constexpr int kSettingsFormatVersion = 1;

// The message of a control row that failed validation while loading.
inline constexpr char kControlRowMessage[] = "Something went wrong CDS";

enum class SettingsKind { Graphic, Param, Control };

QString settingsFileName(SettingsKind kind);

// Readers: the rows as stored (no validation beyond the field types). A
// failure's message is one line naming the file.
Result<std::vector<GraphRow>> readGraphicFile(const QString &path);
Result<std::vector<ParamRow>> readParamFile(const QString &path);
Result<std::vector<ControlRow>> readControlFile(const QString &path);

// Writers: through a safe save, so a failed write leaves the old file whole.
Status writeGraphicFile(const QString &path, const std::vector<GraphRow> &rows);
Status writeParamFile(const QString &path, const std::vector<ParamRow> &rows);
Status writeControlFile(const QString &path, const std::vector<ControlRow> &rows);
Status writeEmptySettingsFile(const QString &path, SettingsKind kind);

// Rows in a file, or why it cannot be read.
Result<qsizetype> countSettingsRows(const QString &path, SettingsKind kind);

// The settings files of one run: "sgraphic.xml" and "sparam.xml" in the data
// folder, "scontrol.cds" in the control folder. An empty folder means the
// program folder (no writable folder was found).
class SettingsFiles
{
public:
    SettingsFiles() = default;
    SettingsFiles(const QString &dataFolder, const QString &controlFolder);

    QString path(SettingsKind kind) const;

    // Replace the rows of a working table by those of its file. The value is
    // the messages for the UI to show; when the file cannot be read the table
    // is left empty.
    Result<QStringList> FillGraphDataset(GraphDataSet &graphics) const;
    Result<QStringList> FillParamDataset(ParamDataSet &params) const;
    // Rows whose keys fail `testfield` or whose piece number is outside
    // 0 ... 100 are left out, each with the message "Something went wrong CDS".
    Result<QStringList> FillControlDataset(ControlDataSet &control) const;

    // Replace a file's content by the working table.
    Status SaveParamDataset(const ParamDataSet &params) const;
    Status SaveControlDataset(const ControlDataSet &control) const;
    Status SaveGraphDataset(const GraphDataSet &graphics) const;

private:
    QString mDataFolder;
    QString mControlFolder;
};

// The running program's hold on the settings of one data folder. The program
// writes its whole parameter table back when it closes, so a change another
// tool makes meanwhile would be lost: the program holds this claim from
// start-up to shutdown, and a tool that changes settings must get it first.
class SettingsClaim
{
public:
    explicit SettingsClaim(const QString &dataFolder);
    ~SettingsClaim();
    SettingsClaim(const SettingsClaim &) = delete;
    SettingsClaim &operator=(const SettingsClaim &) = delete;

    // Busy while another living process holds the claim.
    Status acquire();
    QString lockFilePath() const { return mPath; }

private:
    QString mPath;
    std::unique_ptr<QLockFile> mLock;
};

} // namespace pitchlore
