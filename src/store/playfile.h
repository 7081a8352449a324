#pragma once

#include "store/linefile.h"
#include "store/status.h"
#include "store/tables.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace pitchlore {

namespace playformat {
class RecentTexts;
}

// Play text files in their two dialects:
// - the data dialect: the ".dat" file of each play in the database (written in
//   version 0.7, read in 0.5 to 0.7);
// - the keyed dialect: every line carries a key; exchange files (".kvt") and
//   the play blocks of backup files and complete play lists (written in 0.7,
//   read in 0.2 to 0.7).
//
// Text values: the tables hold text in memory, the files hold Windows-1252.
// A character that code page cannot hold is written as '?' (see
// unstorableCharacters in names.h for the check dialogs use to refuse it).
//
// A few rules go beyond what the earlier program did, so that nothing a file
// holds is lost or changed by reading and writing it again:
// - A multi-line value (intro, text, focus) is written as the value followed
//   by a line end. Reading gives back exactly the value: the lines up to the
//   next key line, joined with CR LF, without the writer's own final line end.
//   (Taking that line end into the value would grow every text by an empty
//   line at each store.)
// - The intro, Drilltime and Extra1 are written from the catalogue row of the
//   play (they come from the file's header at the scan), not emptied.
// - A line end inside a one-line value would shift every following line of
//   the file; one-line values are written with line ends turned into blanks,
//   and element texts with every line end (CR LF, CR or LF) written as "|".

// The font a plain text of a version 0.2 file is given when it becomes rich
// text: the editor's default font (settings Fname1 and Fsize).
struct RichTextDefaults
{
    QString fontName = QStringLiteral("Arial");
    int fontSize = 10;
};

// ---------------------------------------------------------------------------
// Writers

// How a write dates the play. Changed (the user changed it): the creation
// date stays, Moddate becomes now. Kept (an import): both stay, a missing one
// becomes now, as for a new play. AsRead (a conversion): both exactly as the
// play has them, empty ones included.
enum class PlayDates { Changed, Kept, AsRead };

// The current play in the data dialect, version 0.7. The information lines
// come from the catalogue row of key (zeros and empty texts without one);
// the dates as `dates` says. lossless is cleared when some character had to
// be written as '?'.
QByteArray playDataBytes(const Tables &t, const PlayKey &key, const QDateTime &now,
                         bool *lossless = nullptr, PlayDates dates = PlayDates::Changed);
// The same with the current time, asked for only when a date needs it.
QByteArray playDataBytesNow(const Tables &t, const PlayKey &key, bool *lossless, PlayDates dates);
// The same for a play whose `sequences` sequences are already written into
// body as data-file lines (readPlayBlockBodyAsData); only the information
// comes from the catalogue row of key.
QByteArray playDataBytesNow(const Tables &t, const PlayKey &key, int sequences, const LineWriter &body,
                            bool *lossless, PlayDates dates);

// Appends one keyed play block for the current play; type, category and name
// are the texts written on the three key lines, the information comes from
// the catalogue row of key.
void writePlayBlock(LineWriter &out, const Tables &t, const PlayKey &key, const QString &type,
                    const QString &category, const QString &name);

// An exchange file: the version line of 0.7 and one play block.
QByteArray exchangeFileBytes(const Tables &t, const PlayKey &key, bool *lossless = nullptr);

// What a successful write of play text tells besides that it worked.
struct Written
{
    bool lossless = true; // false when a character had to be written as '?'
};

// Writes bytes to path safely (a temporary file renamed over path once it is
// complete). Used for files that keep no backup copy.
Status writeFileSafely(const QString &path, const QByteArray &bytes);

// storeplay: writes the current play to path in the data dialect, keeping
// its dates (the catalogue row of key holds them). Writes
// through a temporary file; the previous backup copy (".~at") is the business
// of the database (PlayDatabase::DBUpdate).
Result<Written> storeplay(const QString &path, const PlayKey &key, const Tables &t);

// ---------------------------------------------------------------------------
// Readers. All of them are bounded: a file that ends inside a block, a
// missing key line, a count the file cannot hold or garbage end the read with
// a "corrupt" result; nothing loops or allocates beyond the input's size.

// Header of a data file for the catalogue scan. Nothing unless the version
// line is 0.5 to 0.7 and type, category and name are all non-empty; a read
// error ends the read silently and the row holds what was read until then.
// A scan passes `recent` to share the texts of type and category between
// the plays of a folder.
std::optional<PlayRow> readPlayHeader(LineReader &in, playformat::RecentTexts *recent = nullptr);
std::optional<PlayRow> readPlayHeaderFile(const QString &path);
// The same for the file `name` of the open folder `folder` (a descriptor, or
// AT_FDCWD): one open and, for a usual header, one read of a few bytes.
std::optional<PlayRow> readPlayHeaderAt(int folder, const char *name, playformat::RecentTexts *recent = nullptr);
// The same two into a row the caller holds, for the scan that reads
// thousands: false where the others give nothing. The row may hold one read
// before; nothing of it is kept but the memory of its texts, reused.
bool readPlayHeader(LineReader &in, PlayRow &row, playformat::RecentTexts *recent);
bool readPlayHeaderAt(int folder, const char *name, PlayRow &row, playformat::RecentTexts *recent);

// Reads a data-dialect play into the play tables; `name` is the play's name
// for the messages. The value is the key and information read from the
// header. On success the tables hold the play; on any failure (Corrupt, the
// detail says what exactly is wrong and where: "line 12: ...") they are left
// empty, so no part of a broken or other play stands for this one.
Result<PlayRow> readPlayData(LineReader &in, Tables &t, const QString &name);
// The same from a file; a file that cannot be read gives NotFound with its
// message (the detail says why).
Result<PlayRow> readPlayDataFile(const QString &path, Tables &t, const QString &name);
// The keyed block of a data-dialect play (as writePlayBlock writes it after
// readPlayData, with `info` and `key` for its head), carried over line by
// line without the tables. False, with `out` as it was, for a file the full
// reading must settle (another version, damage, elements without a tag).
bool appendDataAsBlock(LineReader &in, LineWriter &out, const PlayRow &info, const PlayKey &key);

// The keyed reader, in two steps so that callers can settle a name conflict
// between the "Playname" and the "Nr_seq" line. The head is data the caller
// works with even when a key line is missing (it words that case itself), so
// it says which line is missing rather than failing.
enum class BlockHeadLines { Complete, MissingCategory, MissingPlayname };

struct PlayBlockHead
{
    BlockHeadLines lines = BlockHeadLines::Complete;
    QString detail; // where and what when a line is missing
    QString intro;
    PlayKey key; // type "Unknown" when the block has no type line
    bool complete() const { return lines == BlockHeadLines::Complete; }
};

struct PlayBlock
{
    PlayKey key;
    PlayRow info;      // key, intro and the information lines read
    int sequences = 0; // how many the block holds
};

// Reads up to and including the "Playname" line. The reader is on the line
// after the version line (or after a backup header, or on a block of a list).
PlayBlockHead readPlayBlockHead(LineReader &in);
// Reads the rest of the block (from the "Nr_seq" line) of a file of the given
// version (2 to 7) for the key in head (which the caller may have renamed).
// The play tables are replaced only when the whole block was read; on any
// failure they are left as they were. A failure carries no message (callers
// word it), its detail says where and what: NotFound when the "Nr_seq" line
// is missing, Corrupt for an incomplete head and everything else.
Result<PlayBlock> readPlayBlockBody(LineReader &in, int version, const PlayBlockHead &head, Tables &t,
                            const RichTextDefaults &fonts = {});
// The same for a block of version 0.7, read straight into `data` as the
// lines of the play's data file after its information lines (the sequences
// and their elements, as playDataBytes would write them once the block were
// read into the tables). The tables are not touched.
Result<PlayBlock> readPlayBlockBodyAsData(LineReader &in, const PlayBlockHead &head, LineWriter &data);
// Both steps in one.
Result<PlayBlock> readPlayBlock(LineReader &in, int version, Tables &t, const RichTextDefaults &fonts = {});


// ---------------------------------------------------------------------------
// One play file of either dialect, chosen by the file's extension: ".dat" is
// the data dialect, anything else an exchange file. The value is the play's
// key and information. Fails with the reason of an unreadable file, Corrupt
// for a file whose content is corrupt, Unsupported for a backup file.
Result<PlayRow> readPlayFile(const QString &path, Tables &t, const RichTextDefaults &fonts = {});

} // namespace pitchlore
