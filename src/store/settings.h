#pragma once

#include "store/settingkeys.h"
#include "store/tables.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace pitchlore {

// ---------------------------------------------------------------------------
// Parameter settings: one row per key (at most 8 characters, any case) with a
// text, a flag and a number. A missing row reads as empty, false, 0.
struct ParamValue
{
    QString text;
    bool flag = false;
    int number = 0;

    bool operator==(const ParamValue &) const = default;
};

ParamValue ReadParam(const ParamDataSet &params, SettingKey key);
// Updates or inserts.
void WriteParam(ParamDataSet &params, SettingKey key, const QString &text, bool flag, int number);
// Inserts only when the key is missing.
void DefaultParam(ParamDataSet &params, SettingKey key, const QString &text, bool flag, int number);
void DeleteParam(ParamDataSet &params, SettingKey key);

// Text and number of the "Plugin" row when its flag is set; empty and 0 otherwise.
struct PluginParam
{
    QString text;
    int number = 0;
};
PluginParam ReadPluginParam(const ParamDataSet &params);

// The seven settings the print dialogs share.
struct PrintSettings
{
    bool Rows = false;
    bool A4 = false;
    int Fontsize = 0;
    int Quality = 0;
    int Printmod = 0;
    QString Headtext;
    bool Fullpage = false;

    bool operator==(const PrintSettings &) const = default;
};
PrintSettings ReadPrintSettings(const ParamDataSet &params);
void WritePrintSettings(ParamDataSet &params, const PrintSettings &settings);

// ---------------------------------------------------------------------------
// Control settings: per (key, login key, computer key), long texts in pieces.
inline constexpr int kControlPieceLength = 255;

// Pieces 1, 2, ... joined for as long as the next piece exists.
QString ReadControlString(const ControlDataSet &control, ControlKey key, const QString &login,
                          const QString &computer);
// The number of piece 1; 0 when missing or not a number.
int ReadControlValue(const ControlDataSet &control, ControlKey key, const QString &login,
                     const QString &computer);
// Writes the text in pieces of 255 characters, each carrying the number. An
// empty text writes nothing; pieces of an earlier, longer value are removed.
void WriteControl(ControlDataSet &control, ControlKey key, const QString &login, const QString &computer,
                  int number, const QString &text);

// True for a non-empty text made only of digits and ASCII letters.
bool testfield(const QString &text);

// ---------------------------------------------------------------------------
// Defaults and the once-per-start update.
struct DefaultSetting
{
    SettingKey key;
    bool flag;
    int number;
    const char *text;
};
std::span<const DefaultSetting> defaultSettings();
// The parameter table a first start writes: every default setting.
ParamDataSet defaultParamTable();

// The key of that name (case ignored) among every key the program reads or
// writes; nothing for a name the program does not know.
std::optional<SettingKey> knownSettingKey(const QString &name);

// The program's way to the system's default printer (it needs the print
// support the core does without): sets it to portrait and returns its name,
// or nothing when there is no default printer.
using DefaultPrinterHook = std::function<std::optional<QString>()>;

// Counts the start in `Counter` (setting `repair` when the row was missing),
// adds every missing default when `repair` is set, and marks HP printers in
// `Printmod`. Returns the start counter.
int paramupdate(ParamDataSet &params, bool &repair, const DefaultPrinterHook &defaultPrinter = {});

} // namespace pitchlore
