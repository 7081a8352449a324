/*
 * Keeps two kinds of stored settings: parameter rows found by key alone, and control rows found by
 * key, piece number, login and computer. Reads and writes of single parameters go through
 * ReadParam and WriteParam, and the print settings are built on these. One table of defaults fills
 * a new parameter table, supplies missing rows during a repair and helps to recognise key names.
 * At program start paramupdate ties this together: it counts the start, repairs if needed and then
 * looks at the printer. The functions change only the data sets passed in; none of them saves a
 * file.
 */
#include "store/settings.h"

namespace pitchlore {

namespace {
// The full default set, written on a first start and whenever the parameter
// file had to be repaired. Colours are 0x00BBGGRR.
constexpr DefaultSetting kDefaults[] = {
    // field and symbols
    {keys::Border, true, 1271084, ""},
    {keys::Court, true, 10480548, ""},
    {keys::Threepoi, true, 13697016, ""},
    {keys::Bucket, true, 14734472, ""},
    {keys::Defense, true, 14734472, "1"},
    {keys::Offense, true, 13697016, "0"},
    {keys::Triangle, true, 14734472, ""},
    // start and editor
    {keys::Counter, true, 0, ""},
    {keys::Speed, true, 20, ""},
    {keys::Prevpos, false, 0, ""},
    {keys::Prevline, false, 0, ""},
    {keys::Snap, false, 20, ""},
    {keys::Showall, false, 0, ""},
    {keys::Automove, false, 0, ""},
    {keys::Keepdown, false, 0, ""},
    {keys::Antiexp, true, 0, ""},
    {keys::Antiexp2, false, 0, ""},
    {keys::Antiexp3, false, 0, ""},
    {keys::Showhis, true, 0, ""},
    {keys::Zfactor, false, 100, ""},
    {keys::Formtop, false, 200, ""},
    {keys::Backup, true, 0, ""},
    {keys::Plugin, false, 0, ""},
    {keys::Abrush, false, 12, ""},
    {keys::Loadlist, false, 0, ""},
    {keys::Lastopen, true, 0, ""},
    // text font of the editor
    {keys::Fname1, false, 0, "Arial"},
    {keys::Fname2, false, 0, ""},
    {keys::Fcolor, false, 0, ""},
    {keys::Fcharset, false, 1, ""},
    {keys::Fheight, false, -13, ""},
    {keys::Fsize, false, 10, ""},
    {keys::Fbold, false, 0, ""},
    {keys::Fitalic, false, 0, ""},
    {keys::Funder, false, 0, ""},
    {keys::Fstrike, false, 0, ""},
    // print
    {keys::Rows, true, 0, ""},
    {keys::A4, false, 0, ""},
    {keys::Fontsize, true, 9, ""},
    {keys::Quality, true, 2, ""},
    {keys::Printmod, true, 3, ""},
    {keys::Fullpage, false, 0, ""},
    {keys::Oldprint, false, 0, ""},
    {keys::Headtext, true, 0, "Pitchlore"},
    {keys::Prprevie, false, 0, ""},
    {keys::Prlstonl, false, 0, ""},
    {keys::Prshwhea, true, 0, ""},
    {keys::Prconten, false, 0, ""},
    {keys::Prcatnep, true, 0, ""},
    {keys::Prplanep, false, 0, ""},
    {keys::Prnewspa, false, 0, ""},
    {keys::Prcolpri, false, 2, ""},
    {keys::Prnotext, false, 0, ""},
    {keys::prhidepl, false, 0, ""},
    {keys::primgqua, false, 2, ""},
    {keys::Pqprevie, false, 0, ""},
    {keys::Pqlstonl, false, 0, ""},
    {keys::Pqshwhea, true, 0, ""},
    {keys::Pqconten, true, 0, ""},
    {keys::Pqcatnep, true, 0, ""},
    {keys::Pqplanep, false, 0, ""},
    {keys::Pqnewspa, false, 0, ""},
    {keys::Pqcolpri, false, 2, ""},
    {keys::Pqnotext, false, 0, ""},
    {keys::pqhidepl, false, 0, ""},
    {keys::pqimgqua, false, 2, ""},
    // export of categories and lists
    {keys::Htmlpng, true, 0, ""},
    {keys::Pdfcacon, true, 0, ""},
    {keys::Pdfcahea, true, 0, ""},
    {keys::Pdfcapag, false, 0, ""},
    {keys::Pdfcapla, false, 0, ""},
    {keys::Pdfcainc, false, 0, ""},
    {keys::Pdfcaimg, false, 100, ""},
    {keys::Htmcaone, true, 0, ""},
    {keys::Htmcacon, true, 0, ""},
    {keys::Htmcahea, true, 0, ""},
    {keys::Htmcapla, false, 0, ""},
    {keys::Htmcawid, true, 776, ""},
    {keys::Pdfqucon, true, 0, ""},
    {keys::Pdfquhea, true, 0, ""},
    {keys::Pdfqucap, true, 0, ""},
    {keys::Pdfqupag, false, 0, ""},
    {keys::Pdfqupla, false, 0, ""},
    {keys::Pdfquinc, false, 0, ""},
    {keys::Pdfquimg, false, 100, ""},
    {keys::Htmquone, true, 0, ""},
    {keys::Htmqucon, true, 0, ""},
    {keys::Htmquhea, true, 0, ""},
    {keys::Htmqupla, false, 0, ""},
    {keys::Htmquwid, true, 776, ""},
    // animated exports
    {keys::Giftrans, true, 0, ""},
    {keys::Gifloop, true, 1, ""},
    {keys::Gifhtml, true, 0, ""},
    {keys::Gifhead, true, 0, ""},
    {keys::Gifplain, false, 0, ""},
    {keys::Gifwidth, false, 776, ""},
    {keys::Giffirst, false, 500, ""},
    {keys::Gifnorma, false, 10, ""},
    {keys::Gifsketc, false, 300, ""},
    {keys::Giflast, false, 500, ""},
    {keys::Swfbutto, true, 10480548, ""},
    {keys::Swfhtml, true, 0, ""},
    {keys::Swfhead, true, 0, ""},
    {keys::Swfplain, false, 0, ""},
    {keys::Swfwidth, false, 776, ""},
    {keys::Swffirst, false, 500, ""},
    {keys::Swfnorma, false, 10, ""},
    {keys::Swfsketc, false, 300, ""},
    {keys::Swflast, false, 500, ""},
};

// Keys the program writes without a default: last folders, the mail
// identity and the play shown at close.
constexpr SettingKey kWithoutDefault[] = {
    keys::Saveinit, keys::Openinit, keys::Backinit, keys::Cabkinit, keys::Openlogo, keys::Lastplay,
    keys::Lasttab,  keys::Yournam,  keys::Yourmai,  keys::Yourdns,  keys::Yoursmt,  keys::Youruse,
    keys::Yourpor,  keys::Yourpla,  keys::Savelist, keys::Openlist, keys::Htmqubro, keys::Pdfqubro, keys::Expquhtm,
    keys::Expqupdf,
};

// Gives the row index, negative when the key is missing. The index is meant for immediate use,
// since adding or removing rows can shift it.
qsizetype findParam(const ParamDataSet &params, SettingKey key)
{
    return params.find(key.text());
}

} // namespace

ParamValue ReadParam(const ParamDataSet &params, SettingKey key)
{
    const qsizetype i = findParam(params, key);
    // A missing row gives the empty value, not the entry in kDefaults, so a caller can't tell it
    // from a stored empty, false, 0.
    if (i < 0)
        return {};
    const ParamRow &r = params.at(i);
    return {r.Htext, r.Filled, r.Color};
}

void WriteParam(ParamDataSet &params, SettingKey key, const QString &text, bool flag, int number)
{
    // The whole row is replaced: a caller that wants to change one part must pass the other two
    // again, as paramupdate does with the text of Counter.
    params.set({key.text(), text, flag, number});
}

void DefaultParam(ParamDataSet &params, SettingKey key, const QString &text, bool flag, int number)
{
    // Only the presence of the row counts. A row that holds an empty text, false and 0 is a stored
    // choice and stays.
    if (findParam(params, key) < 0)
        params.set({key.text(), text, flag, number});
}

void DeleteParam(ParamDataSet &params, SettingKey key)
{
    const qsizetype i = findParam(params, key);
    // Deleting a missing key does nothing. A deleted key that has a default comes back with the
    // next repair in paramupdate.
    if (i >= 0)
        params.removeAt(i);
}

PluginParam ReadPluginParam(const ParamDataSet &params)
{
    const ParamValue plugin = ReadParam(params, keys::Plugin);
    // The row may still hold a text and a number while its flag is off; they stay stored but are
    // not handed out.
    if (!plugin.flag)
        return {};
    return {plugin.text, plugin.number};
}

PrintSettings ReadPrintSettings(const ParamDataSet &params)
{
    // Each field takes the one part of its row that carries its value. Without a Fontsize row the
    // size reads as 0, not the default 9, so the table should have been filled with the defaults
    // first.
    PrintSettings s;
    s.Rows = ReadParam(params, keys::Rows).flag;
    s.A4 = ReadParam(params, keys::A4).flag;
    s.Fontsize = ReadParam(params, keys::Fontsize).number;
    s.Quality = ReadParam(params, keys::Quality).number;
    s.Printmod = ReadParam(params, keys::Printmod).number;
    s.Headtext = ReadParam(params, keys::Headtext).text;
    s.Fullpage = ReadParam(params, keys::Fullpage).flag;
    return s;
}

void WritePrintSettings(ParamDataSet &params, const PrintSettings &s)
{
    // Flags carry no number, numbers and the header text carry a set flag,
    // the same shapes as their defaults.
    WriteParam(params, keys::Rows, QString(), s.Rows, 0);
    // The part of the row used here must match the one ReadPrintSettings takes, or the setting
    // would not survive a write and a read.
    WriteParam(params, keys::A4, QString(), s.A4, 0);
    WriteParam(params, keys::Fontsize, QString(), true, s.Fontsize);
    WriteParam(params, keys::Quality, QString(), true, s.Quality);
    WriteParam(params, keys::Printmod, QString(), true, s.Printmod);
    WriteParam(params, keys::Headtext, s.Headtext, true, 0);
    WriteParam(params, keys::Fullpage, QString(), s.Fullpage, 0);
}

QString ReadControlString(const ControlDataSet &control, ControlKey key, const QString &login,
                          const QString &computer)
{
    QString text;
    for (int piece = 1;; ++piece) {
        const qsizetype i = control.find(key.text(), piece, login, computer);
        // The first gap ends the text: with pieces 1, 2 and 4 stored, only 1 and 2 are joined. If
        // piece 1 is missing, the result is empty.
        if (i < 0)
            break;
        text += control.at(i).InfoString;
    }
    return text;
}

int ReadControlValue(const ControlDataSet &control, ControlKey key, const QString &login,
                     const QString &computer)
{
    // Piece 1 is enough, because WriteControl puts the same number into each piece it writes.
    const qsizetype i = control.find(key.text(), 1, login, computer);
    if (i < 0)
        return 0;
    bool ok = false;
    // The number is stored as text. Blanks around it are ignored, but "12a" or a value too large
    // for int fails to convert and gives 0.
    const int value = control.at(i).InfoValue.trimmed().toInt(&ok);
    return ok ? value : 0;
}

void WriteControl(ControlDataSet &control, ControlKey key, const QString &login, const QString &computer,
                  int number, const QString &text)
{
    const QString value = QString::number(number);
    // Ends up one above the last piece written. A text of 600 characters gives pieces of 255, 255
    // and 90 and leaves piece at 4, so the clean-up below removes rows numbered 4 and up. A text
    // of exactly 255 gives one piece and leaves it at 2.
    int piece = 1;
    for (qsizetype pos = 0; pos < text.size(); pos += kControlPieceLength, ++piece)
        control.set({key.text(), piece, login, computer, text.mid(pos, kControlPieceLength), value});
    // Pieces left over from an earlier, longer value would be read back glued
    // to the new one (a shorter play folder would turn into a wrong path), so
    // they go. An empty text writes nothing and so removes nothing either.
    if (piece > 1) {
        // Key, login and computer must all match, so the rows of other users and other computers
        // stay.
        control.removeIf([&](const ControlRow &r) {
            return r.TypeCount >= piece && sameText(r.Type, key.text()) && sameText(r.LoginName, login)
                   && sameText(r.ComputerName, computer);
        });
    }
}

bool testfield(const QString &text)
{
    if (text.isEmpty())
        return false;
    // The ranges are compared by hand to admit ASCII only; QChar's own letter test would also
    // accept accented letters. "Play7" passes, "Play 7" and "Play_7" do not.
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
    // The span points at a constant array that lives as long as the program, so callers may keep
    // it.
    return kDefaults;
}

ParamDataSet defaultParamTable()
{
    // Counter starts here at 0, so the first paramupdate on this table returns 1.
    ParamDataSet params;
    for (const DefaultSetting &d : kDefaults)
        WriteParam(params, d.key, QLatin1String(d.text), d.flag, d.number);
    return params;
}

std::optional<SettingKey> knownSettingKey(const QString &name)
{
    // A SettingKey can't be built from text at run time, so a name is turned into a key by finding
    // the constant that matches it. The result carries the constant's own spelling, whatever the
    // case of name.
    for (const DefaultSetting &d : kDefaults) {
        if (sameText(d.key.text(), name))
            return d.key;
    }
    // These keys have no entry in kDefaults and would otherwise be taken for unknown names.
    for (const SettingKey &key : kWithoutDefault) {
        if (sameText(key.text(), name))
            return key;
    }
    return std::nullopt;
}

int paramupdate(ParamDataSet &params, bool &repair, const DefaultPrinterHook &defaultPrinter)
{
    // Stays 0 when the Counter row is missing: that start is stored and returned as 0, and the
    // next one gives 1.
    int counter = 0;
    const qsizetype i = findParam(params, keys::Counter);
    if (i >= 0) {
        counter = params.at(i).Color + 1;
        WriteParam(params, keys::Counter, params.at(i).Htext, true, counter);
    } else {
        WriteParam(params, keys::Counter, QString(), true, 0);
        // A missing Counter is taken as a sign that the table is incomplete. The caller sees the
        // change through the reference, and may also pass in true to ask for the repair.
        repair = true;
    }
    if (repair) {
        // DefaultParam keeps the rows that are still there, so a repair does not undo the user's
        // settings. Counter was written above and is left alone too.
        for (const DefaultSetting &d : kDefaults)
            DefaultParam(params, d.key, QLatin1String(d.text), d.flag, d.number);
    }
    if (defaultPrinter) {
        // With no hook, or no default printer, Printmod keeps its value.
        if (const std::optional<QString> name = defaultPrinter()) {
            const QString upper = name->toUpper();
            // Any of the three fragments anywhere in the name is enough, in any case. This stands
            // outside the repair, so on each start with such a printer 1 replaces the stored
            // Printmod, be it the default 3 or another number.
            if (upper.contains("HP") || upper.contains("HEWLET") || upper.contains("PACKER"))
                WriteParam(params, keys::Printmod, QString(), true, 1);
        }
    }
    return counter;
}

} // namespace pitchlore
