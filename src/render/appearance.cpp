#include "render/appearance.h"

#include "render/field.h"
#include "store/settings.h"

namespace pitchlore {

namespace {

struct Setting
{
    QString text;
    bool flag = false;
    int number = 0;
};

Setting readSetting(const ParamDataSet &params, const QString &key)
{
    const qsizetype i = params.find(key);
    if (i < 0)
        return {};
    const ParamRow &row = params.at(i);
    return {row.Htext, row.Filled, row.Color};
}

FamilyAppearance readFamily(const ParamDataSet &params, const QString &key)
{
    const Setting s = readSetting(params, key);
    return FamilyAppearance{symbolCodeOf(s.text), s.flag, s.number};
}

} // namespace

int symbolCodeOf(const QString &text)
{
    bool ok = false;
    const int code = text.toInt(&ok);
    // Only the exact decimal text counts ("01" or " 1" are not code 1).
    return ok && code >= 0 && QString::number(code) == text ? code : -1;
}

void LoadAppearance(RenderState &state, const ParamDataSet &params)
{
    state.border = readSetting(params, QStringLiteral("Border")).number;
    state.court = readSetting(params, QStringLiteral("Court")).number;
    state.third = readSetting(params, QStringLiteral("Threepoi")).number;
    state.fourth = readSetting(params, QStringLiteral("Bucket")).number;
    state.offense = readFamily(params, QStringLiteral("Offense"));
    state.defense = readFamily(params, QStringLiteral("Defense"));
    state.monochrome = false;
}

RenderState renderStateFromSettings(const ParamDataSet &params, const QString &programFolder)
{
    RenderState state;
    LoadAppearance(state, params);
    state.smoothing = ReadParam(params, QStringLiteral("Antiexp")).flag;
    state.programFolder = programFolder;
    state.previewFieldSet = previewFieldSetName(params);
    return state;
}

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
