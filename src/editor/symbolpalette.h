#pragma once

#include "store/tables.h"

#include <QImage>
#include <QList>
#include <QString>

namespace pitchlore {

// One of the three symbol palettes of the drawing tab: a filtered view of the
// symbol graphics with a current record and a navigator.
class SymbolPalette
{
public:
    enum class Kind { Offense, Defense, Other };

    // The offence and defence palettes show the one symbol type of their
    // family's appearance code; the other palette shows every remaining
    // symbol with a number above 0 (balls, cones, goals, the coach ...).
    SymbolPalette(Kind kind, const QString &familyType = QString());

    Kind kind() const { return mKind; }
    QString familyType() const { return mFamilyType; }

    // Rebuilds the view from the graphics table; the current record stays at
    // the same position where possible.
    void refill(const GraphDataSet &graphics);
    // Shows another family type (a new appearance code); the current record
    // is the one at the position that equals the number of the symbol that
    // was current, so player 7 stays player 7.
    void setFamilyType(const GraphDataSet &graphics, const QString &type);

    // Filter of the view (exact type codes).
    static bool accepts(Kind kind, const QString &familyType, const GraphRow &row);

    int count() const { return int(mRows.size()); }
    int position() const { return mPosition; } // 0-based, -1 when empty
    bool isEmpty() const { return mRows.isEmpty(); }
    int graphicnr() const;
    QString type() const;
    QImage graphic(const GraphDataSet &graphics) const;

    void first();
    void prior();
    void next();
    void last();
    void setPosition(int position);

private:
    struct Entry
    {
        int graphicnr;
        QString type;
    };
    Kind mKind;
    QString mFamilyType;
    QList<Entry> mRows;
    int mPosition = -1;
};

// Which palette moves on after a symbol was dropped: numbers 1 to 30 of the
// family symbols advance their palette so the next shirt number is offered.
enum class PaletteAdvance { None, Offense, Defense };
PaletteAdvance paletteAdvanceAfterDrop(const QString &type, int graphicnr);

// The three palettes of the drawing tab, set up from the symbol graphics and
// the "Offense" and "Defense" symbol codes of the appearance settings.
struct DrawingPalettes
{
    SymbolPalette offense{SymbolPalette::Kind::Offense};
    SymbolPalette defense{SymbolPalette::Kind::Defense};
    SymbolPalette other{SymbolPalette::Kind::Other};

    // Fills the three views; the family palettes follow the current codes and
    // keep the number of the symbol shown before.
    void setup(const GraphDataSet &graphics, const ParamDataSet &params);
    // Moves the palette named by a drop on to its next record.
    void advance(PaletteAdvance which);
};

} // namespace pitchlore
