#pragma once

#include "store/tables.h"

#include <QString>
#include <QStringList>

#include <vector>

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

// Readers: the rows as stored (no validation beyond the field types). On
// failure they return false and, when asked, a one-line message naming the file.
bool readGraphicFile(const QString &path, std::vector<GraphRow> &rows, QString *error = nullptr);
bool readParamFile(const QString &path, std::vector<ParamRow> &rows, QString *error = nullptr);
bool readControlFile(const QString &path, std::vector<ControlRow> &rows, QString *error = nullptr);

// Writers: through QSaveFile, so a failed write leaves the old file whole.
// Empty on success, else the error text.
QString writeGraphicFile(const QString &path, const std::vector<GraphRow> &rows);
QString writeParamFile(const QString &path, const std::vector<ParamRow> &rows);
QString writeControlFile(const QString &path, const std::vector<ControlRow> &rows);
QString writeEmptySettingsFile(const QString &path, SettingsKind kind);

// Rows in a file; -1 (and the message) when it cannot be read.
qsizetype countSettingsRows(const QString &path, SettingsKind kind, QString *error = nullptr);

// Outcome of loading a file into a working table: `error` when the file could
// not be read (the table is then left empty), `messages` for the UI to show.
struct LoadResult
{
    QString error;
    QStringList messages;
    bool ok() const { return error.isEmpty(); }
};

// The settings files of one run: "sgraphic.xml" and "sparam.xml" in the data
// folder, "scontrol.cds" in the control folder. An empty folder means the
// program folder (no writable folder was found).
class SettingsFiles
{
public:
    SettingsFiles() = default;
    SettingsFiles(const QString &dataFolder, const QString &controlFolder);

    QString path(SettingsKind kind) const;

    // Replace the rows of a working table by those of its file.
    LoadResult FillGraphDataset(GraphDataSet &graphics) const;
    LoadResult FillParamDataset(ParamDataSet &params) const;
    // Rows whose keys fail `testfield` or whose piece number is outside
    // 0 ... 100 are left out, each with the message "Something went wrong CDS".
    LoadResult FillControlDataset(ControlDataSet &control) const;

    // Replace a file's content by the working table. Empty on success.
    QString SaveParamDataset(const ParamDataSet &params) const;
    QString SaveControlDataset(const ControlDataSet &control) const;
    QString SaveGraphDataset(const GraphDataSet &graphics) const;

private:
    QString mDataFolder;
    QString mControlFolder;
};

} // namespace pitchlore
