// pitchlore-cli dump FILE: one play file as a JSON object.
#include "cli/command.h"
#include "store/playfile.h"

namespace pitchlore::cli {
namespace {

// Prints a play file as JSON text that is put together by hand. runDump reads the file into
// Tables, and playJson writes the play's members, then walks the sequences and, for each, the
// parts of its drawing. JsonObject appends straight to a string owned by its caller and takes care
// of braces, commas and names; text passes through the escaping here, while finished arrays go in
// raw. An object is used in a strict order: construct, add members, close.
void appendJsonString(QString &out, const QString &text)
{
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
}

// Members in a fixed order: scripts may compare the output as text.
class JsonObject
{
public:
    // Writes the opening brace at once and keeps a reference, so the string must outlive the
    // object, and nothing else may append to it before close().
    explicit JsonObject(QString &out) : mOut(out) { mOut += u'{'; }
    void text(const char *name, const QString &value) { key(name); appendJsonString(mOut, value); }
    void number(const char *name, qint64 value) { key(name); mOut += QString::number(value); }
    void boolean(const char *name, bool value) { key(name); mOut += value ? u"true" : u"false"; }
    // The value goes in unescaped, so it must already be complete JSON, like the arrays playJson
    // builds.
    void raw(const char *name, const QString &json) { key(name); mOut += json; }
    // Has to be called once, after the last member; no destructor adds the brace.
    void close() { mOut += u'}'; }

private:
    // Puts the comma before each member but the first, so a member never needs to know whether
    // another follows.
    void key(const char *name)
    {
        if (!mFirst)
            mOut += u',';
        mFirst = false;
        appendJsonString(mOut, QString::fromLatin1(name));
        mOut += u':';
    }
    QString &mOut;
    bool mFirst = true;
};

// Works on its own string, so the result can be added to the parts array as one finished element.
QString partJson(const PartRow &p)
{
    QString s;
    JsonObject o(s);
    o.number("Partnr", p.Partnr);
    o.number("Graphicnr", p.Graphicnr);
    o.text("Type", p.Type);
    o.number("x1", p.x1);
    o.number("y1", p.y1);
    o.number("x2", p.x2);
    o.number("y2", p.y2);
    o.number("thickness", p.thickness);
    o.number("rotation", p.rotation);
    o.number("arrow", p.arrow);
    o.number("color", p.color);
    o.number("color2", p.color2);
    o.text("tekst", p.tekst);
    o.text("fontname", p.fontname);
    o.number("tagnr", p.tagnr);
    o.number("level", p.level);
    o.number("transparent", p.transparent);
    o.text("extra3", p.extra3);
    o.text("extra4", p.extra4);
    o.close();
    return s;
}

// Takes the row by value because cutToWidths changes it; the caller's row stays as it was read.
QString playJson(const Tables &t, PlayRow info)
{
    cutToWidths(info); // as the catalogue holds it
    QString s;
    JsonObject o(s);
    o.text("Playtype", info.Playtype);
    o.text("Category", info.Category);
    o.text("Drillname", info.Drillname);
    o.text("Intro", info.Intro);
    o.number("Quality", info.Quality);
    o.number("Nrplayers", info.Nrplayers);
    o.number("Nrballs", info.Nrballs);
    o.number("Agegroup", info.Agegroup);
    o.number("Hide", info.Hide);
    o.text("Subcat1", info.Subcat1);
    o.text("Subcat2", info.Subcat2);
    o.text("Subcat3", info.Subcat3);
    o.text("Createdby", info.Createdby);
    o.text("Credate", info.Credate);
    o.text("Moddate", info.Moddate);
    o.text("Drilltime", info.Drilltime);
    o.text("Extra1", info.Extra1);
    // The array grows in a separate string, because the outer object is still open and its next
    // member must start with a name.
    QString seqs = QStringLiteral("[");
    for (const SequenceRow &seq : t.SequenceDataSet) {
        // A length above 1 means that something already follows the bracket, so a comma is due.
        if (seqs.size() > 1)
            seqs += u',';
        JsonObject so(seqs);
        so.number("Sequence", seq.Sequence);
        so.boolean("Animationonly", seq.Animationonly);
        so.number("Drawingnr", seq.Drawingnr);
        so.text("Text", seq.Text);
        so.text("Focus", seq.Focus);
        so.text("Extra2", seq.Extra2);
        QString parts = QStringLiteral("[");
        // The range is half open: last is one past the final part. A drawing with first equal to
        // last gives an empty array.
        const auto [first, last] = t.PartsDataSet.drawingRange(seq.Drawingnr);
        for (qsizetype i = first; i < last; ++i) {
            if (i > first)
                parts += u',';
            parts += partJson(t.PartsDataSet.at(i));
        }
        parts += u']';
        so.raw("parts", parts);
        so.close();
    }
    seqs += u']';
    o.raw("sequences", seqs);
    o.close();
    return s;
}

int runDump(const QStringList &args)
{
    if (args.size() != 1 || args[0].startsWith(u'-'))
        return usageError(QStringLiteral("dump takes one argument, the play file"));
    Tables tables;
    // The play's own row comes back as the result, while its sequences and parts are left in
    // tables; playJson needs both.
    const Result<PlayRow> play = readPlayFile(args[0], tables);
    if (!play)
        return fail(play.status().message());
    out(playJson(tables, *play));
    return Ok;
}

const bool registered = registerCommand({
    QStringLiteral("dump"),
    QStringLiteral("dump FILE"),
    QStringLiteral("Print one play file (\".dat\" data file, else exchange file) as a JSON object"),
    runDump,
});

} // namespace
} // namespace pitchlore::cli
