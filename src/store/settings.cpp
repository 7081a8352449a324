#include "store/settings.h"

namespace pitchlore {

namespace {
constexpr qsizetype kParamKeyWidth = 8;

// The full default set, written on a first start and whenever the parameter
// file had to be repaired. Colours are 0x00BBGGRR.
constexpr DefaultSetting kDefaults[] = {
    // field and symbols
    {"Border", true, 1271084, ""},
    {"Court", true, 10480548, ""},
    {"Threepoi", true, 13697016, ""},
    {"Bucket", true, 14734472, ""},
    {"Defense", true, 14734472, "1"},
    {"Offense", true, 13697016, "0"},
    {"Triangle", true, 14734472, ""},
    // start and editor
    {"Counter", true, 0, ""},
    {"Speed", true, 20, ""},
    {"Prevpos", false, 0, ""},
    {"Prevline", false, 0, ""},
    {"Snap", false, 20, ""},
    {"Showall", false, 0, ""},
    {"Automove", false, 0, ""},
    {"Keepdown", false, 0, ""},
    {"Antiexp", true, 0, ""},
    {"Antiexp2", false, 0, ""},
    {"Antiexp3", false, 0, ""},
    {"Showhis", true, 0, ""},
    {"Zfactor", false, 100, ""},
    {"Formtop", false, 200, ""},
    {"Backup", true, 0, ""},
    {"Plugin", false, 0, ""},
    {"Abrush", false, 12, ""},
    // text font of the editor
    {"Fname1", false, 0, "Arial"},
    {"Fname2", false, 0, ""},
    {"Fcolor", false, 0, ""},
    {"Fcharset", false, 1, ""},
    {"Fheight", false, -13, ""},
    {"Fsize", false, 10, ""},
    {"Fbold", false, 0, ""},
    {"Fitalic", false, 0, ""},
    {"Funder", false, 0, ""},
    {"Fstrike", false, 0, ""},
    // print
    {"Rows", true, 0, ""},
    {"A4", false, 0, ""},
    {"Fontsize", true, 9, ""},
    {"Quality", true, 2, ""},
    {"Printmod", true, 3, ""},
    {"Fullpage", false, 0, ""},
    {"Oldprint", false, 0, ""},
    {"Headtext", true, 0, "Pitchlore"},
    {"Prprevie", false, 0, ""},
    {"Prlstonl", false, 0, ""},
    {"Prshwhea", true, 0, ""},
    {"Prconten", false, 0, ""},
    {"Prcatnep", true, 0, ""},
    {"Prplanep", false, 0, ""},
    {"Prnewspa", false, 0, ""},
    {"Prcolpri", false, 2, ""},
    {"Prnotext", false, 0, ""},
    {"prhidepl", false, 0, ""},
    {"primgqua", false, 2, ""},
    {"Pqprevie", false, 0, ""},
    {"Pqlstonl", false, 0, ""},
    {"Pqshwhea", true, 0, ""},
    {"Pqconten", true, 0, ""},
    {"Pqcatnep", true, 0, ""},
    {"Pqplanep", false, 0, ""},
    {"Pqnewspa", false, 0, ""},
    {"Pqcolpri", false, 2, ""},
    {"Pqnotext", false, 0, ""},
    {"pqhidepl", false, 0, ""},
    {"pqimgqua", false, 2, ""},
    // export of categories and lists
    {"Htmlpng", true, 0, ""},
    {"Pdfcacon", true, 0, ""},
    {"Pdfcahea", true, 0, ""},
    {"Pdfcapag", false, 0, ""},
    {"Pdfcapla", false, 0, ""},
    {"Pdfcainc", false, 0, ""},
    {"Pdfcaimg", false, 100, ""},
    {"Htmcaone", true, 0, ""},
    {"Htmcacon", true, 0, ""},
    {"Htmcahea", true, 0, ""},
    {"Htmcapla", false, 0, ""},
    {"Htmcawid", true, 776, ""},
    {"Pdfqucon", true, 0, ""},
    {"Pdfquhea", true, 0, ""},
    {"Pdfqucap", true, 0, ""},
    {"Pdfqupag", false, 0, ""},
    {"Pdfqupla", false, 0, ""},
    {"Pdfquinc", false, 0, ""},
    {"Pdfquimg", false, 100, ""},
    {"Htmquone", true, 0, ""},
    {"Htmqucon", true, 0, ""},
    {"Htmquhea", true, 0, ""},
    {"Htmqupla", false, 0, ""},
    {"Htmquwid", true, 776, ""},
    // animated exports
    {"Giftrans", true, 0, ""},
    {"Gifloop", true, 1, ""},
    {"Gifhtml", true, 0, ""},
    {"Gifhead", true, 0, ""},
    {"Gifplain", false, 0, ""},
    {"Gifwidth", false, 776, ""},
    {"Giffirst", false, 500, ""},
    {"Gifnorma", false, 10, ""},
    {"Gifsketc", false, 300, ""},
    {"Giflast", false, 500, ""},
    {"Swfbutto", true, 10480548, ""},
    {"Swfhtml", true, 0, ""},
    {"Swfhead", true, 0, ""},
    {"Swfplain", false, 0, ""},
    {"Swfwidth", false, 776, ""},
    {"Swffirst", false, 500, ""},
    {"Swfnorma", false, 10, ""},
    {"Swfsketc", false, 300, ""},
    {"Swflast", false, 500, ""},
};

// Keys are at most 8 characters, so a longer key never names a stored row.
qsizetype findParam(const ParamDataSet &params, const QString &key)
{
    return key.size() > kParamKeyWidth ? -1 : params.find(key);
}

} // namespace

ParamValue ReadParam(const ParamDataSet &params, const QString &key)
{
    const qsizetype i = findParam(params, key);
    if (i < 0)
        return {};
    const ParamRow &r = params.at(i);
    return {r.Htext, r.Filled, r.Color};
}

void WriteParam(ParamDataSet &params, const QString &key, const QString &text, bool flag, int number)
{
    params.set({key, text, flag, number});
}

void DefaultParam(ParamDataSet &params, const QString &key, const QString &text, bool flag, int number)
{
    // Judged by the stored (cut) key, so a default never overwrites a value.
    if (params.find(cutToWidth(key, kParamKeyWidth)) < 0)
        params.set({key, text, flag, number});
}

void DeleteParam(ParamDataSet &params, const QString &key)
{
    const qsizetype i = findParam(params, key);
    if (i >= 0)
        params.removeAt(i);
}

PluginParam ReadPluginParam(const ParamDataSet &params)
{
    const qsizetype i = params.indexOf([](const ParamRow &r) { return r.Filled && sameText(r.Type, "Plugin"); });
    if (i < 0)
        return {};
    return {params.at(i).Htext, params.at(i).Color};
}

PrintSettings ReadPrintSettings(const ParamDataSet &params)
{
    PrintSettings s;
    s.Rows = ReadParam(params, "Rows").flag;
    s.A4 = ReadParam(params, "A4").flag;
    s.Fontsize = ReadParam(params, "Fontsize").number;
    s.Quality = ReadParam(params, "Quality").number;
    s.Printmod = ReadParam(params, "Printmod").number;
    s.Headtext = ReadParam(params, "Headtext").text;
    s.Fullpage = ReadParam(params, "Fullpage").flag;
    return s;
}

void WritePrintSettings(ParamDataSet &params, const PrintSettings &s)
{
    // Flags carry no number, numbers and the header text carry a set flag,
    // the same shapes as their defaults.
    WriteParam(params, "Rows", QString(), s.Rows, 0);
    WriteParam(params, "A4", QString(), s.A4, 0);
    WriteParam(params, "Fontsize", QString(), true, s.Fontsize);
    WriteParam(params, "Quality", QString(), true, s.Quality);
    WriteParam(params, "Printmod", QString(), true, s.Printmod);
    WriteParam(params, "Headtext", s.Headtext, true, 0);
    WriteParam(params, "Fullpage", QString(), s.Fullpage, 0);
}

QString ReadControlString(const ControlDataSet &control, const QString &key, const QString &login,
                          const QString &computer)
{
    QString text;
    for (int piece = 1;; ++piece) {
        const qsizetype i = control.find(key, piece, login, computer);
        if (i < 0)
            break;
        text += control.at(i).InfoString;
    }
    return text;
}

int ReadControlValue(const ControlDataSet &control, const QString &key, const QString &login,
                     const QString &computer)
{
    const qsizetype i = control.find(key, 1, login, computer);
    if (i < 0)
        return 0;
    bool ok = false;
    const int value = control.at(i).InfoValue.trimmed().toInt(&ok);
    return ok ? value : 0;
}

void WriteControl(ControlDataSet &control, const QString &key, const QString &login, const QString &computer,
                  int number, const QString &text)
{
    const QString value = QString::number(number);
    int piece = 1;
    for (qsizetype pos = 0; pos < text.size(); pos += kControlPieceLength, ++piece)
        control.set({key, piece, login, computer, text.mid(pos, kControlPieceLength), value});
    // Pieces left over from an earlier, longer value would be read back glued
    // to the new one (a shorter play folder would turn into a wrong path), so
    // they go. An empty text writes nothing and so removes nothing either.
    if (piece > 1) {
        control.removeIf([&](const ControlRow &r) {
            return r.TypeCount >= piece && sameText(r.Type, key) && sameText(r.LoginName, login)
                   && sameText(r.ComputerName, computer);
        });
    }
}

bool testfield(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!ok)
            return false;
    }
    return true;
}

std::span<const DefaultSetting> defaultSettings()
{
    return kDefaults;
}

int paramupdate(ParamDataSet &params, bool &repair, const DefaultPrinterHook &defaultPrinter)
{
    int counter = 0;
    const qsizetype i = params.find("Counter");
    if (i >= 0) {
        counter = params.at(i).Color + 1;
        WriteParam(params, "Counter", params.at(i).Htext, true, counter);
    } else {
        WriteParam(params, "Counter", QString(), true, 0);
        repair = true;
    }
    if (repair) {
        for (const DefaultSetting &d : kDefaults)
            DefaultParam(params, QLatin1String(d.key), QLatin1String(d.text), d.flag, d.number);
    }
    if (defaultPrinter) {
        if (const std::optional<QString> name = defaultPrinter()) {
            const QString upper = name->toUpper();
            if (upper.contains("HP") || upper.contains("HEWLET") || upper.contains("PACKER"))
                WriteParam(params, "Printmod", QString(), true, 1);
        }
    }
    return counter;
}

} // namespace pitchlore
