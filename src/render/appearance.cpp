/*
 * Translates the stored settings into the values the renderer draws with. renderStateFromSettings
 * builds a whole state and uses LoadAppearance for the part that can also be refreshed alone in an
 * existing state.
 */
#include "render/appearance.h"

#include "render/field.h"
#include "store/settings.h"

namespace pitchlore {

namespace {

FamilyAppearance readFamily(const ParamDataSet &params, SettingKey key)
{
    // One setting carries a family's three values: the symbol code as text, a flag and a number.
    const ParamValue s = ReadParam(params, key);
    return FamilyAppearance{symbolCodeOf(s.text), s.flag, s.number};
}

} // namespace

int symbolCodeOf(const QString &text)
{
    bool ok = false;
    // Printing the number again and comparing catches what toInt lets through: "+3" parses as 3
    // but prints as "3", so it gives -1.
    const int code = text.toInt(&ok);
    // Only the exact decimal text counts ("01" or " 1" are not code 1).
    return ok && code >= 0 && QString::number(code) == text ? code : -1;
}

void LoadAppearance(RenderState &state, const ParamDataSet &params)
{
    state.border = ReadParam(params, keys::Border).number;
    state.court = ReadParam(params, keys::Court).number;
    state.third = ReadParam(params, keys::Threepoi).number;
    state.fourth = ReadParam(params, keys::Bucket).number;
    state.offense = readFamily(params, keys::Offense);
    state.defense = readFamily(params, keys::Defense);
    // Not read from a setting; a state that is loaded again loses its monochrome mode here.
    state.monochrome = false;
}

RenderState renderStateFromSettings(const ParamDataSet &params, const QString &programFolder)
{
    RenderState state;
    LoadAppearance(state, params);
    state.smoothing = ReadParam(params, keys::Antiexp).flag;
    state.programFolder = programFolder;
    state.previewFieldSet = previewFieldSetName(params);
    return state;
}

// The -1 of symbolCodeOf ends in the default branches. So do codes meant for the other side: 4 is
// "Dchair" in defence but "Circle" in offence.
QString playerSymbolType(bool offense, int code)
{
    if (offense) {
        switch (code) {
        case 1: return QStringLiteral("Otriangl");
        case 2: return QStringLiteral("Ocross");
        case 3: return QStringLiteral("Ochair");
        case 5: return QStringLiteral("Osquare");
        case 7: return QStringLiteral("Opop");
        default: return QStringLiteral("Circle");
        }
    }
    switch (code) {
    case 0: return QStringLiteral("Dcircle");
    case 2: return QStringLiteral("Ncross");
    case 4: return QStringLiteral("Dchair");
    case 6: return QStringLiteral("Dsquare");
    case 8: return QStringLiteral("Dpop");
    default: return QStringLiteral("Triangle");
    }
}

} // namespace pitchlore
