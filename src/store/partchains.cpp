#include "store/partchains.h"

#include "store/elementtypes.h"

#include <set>
#include <vector>

namespace pitchlore {

QString chainBaseCode(const QString &type)
{
    if (isLineEnd(type) || type == QLatin1String("ppoly"))
        return type.mid(1);
    return type;
}

bool isChainCode(const QString &base)
{
    return isLineType(base) || base == QLatin1String("poly");
}

bool isChainEnd(const QString &type)
{
    return isLineEnd(type) || type == QLatin1String("ppoly");
}

bool isChainInner(const QString &type)
{
    return (isLineType(type) && !isLineEnd(type)) || type == QLatin1String("poly");
}

void DeleteElement(PartsDataSet &parts, int drawing, int partnr, const QString &type)
{
    if (const qsizetype i = parts.find(drawing, partnr); i >= 0)
        parts.removeAt(i);
    const QString base = chainBaseCode(type);
    if (!isChainCode(base))
        return;
    // The chain before this one ends in its own end record, so the walk stops
    // at this chain's first segment.
    for (int p = partnr - 1;; --p) {
        const qsizetype i = parts.find(drawing, p);
        if (i < 0 || parts.at(i).Type != base)
            break;
        parts.removeAt(i);
    }
}

int DeleteBrokenPolygons(PartsDataSet &parts, int drawing)
{
    // Vertices are gathered the way the shape renderer gathers them: every
    // "poly" or "ppoly" record of the drawing in stored order, any case, a
    // "ppoly" closing the polygon. A broken polygon loses all the records
    // gathered for it, so none is left over to join the next polygon.
    std::vector<int> gathered;
    std::vector<int> doomed;
    int polygons = 0;
    const auto [first, last] = parts.drawingRange(drawing);
    for (qsizetype i = first; i < last; ++i) {
        const PartRow &r = parts.at(i);
        const bool closing = r.Type.compare(QLatin1String("ppoly"), Qt::CaseInsensitive) == 0;
        if (!closing && r.Type.compare(QLatin1String("poly"), Qt::CaseInsensitive) != 0)
            continue;
        gathered.push_back(r.Partnr);
        if (!closing)
            continue;
        if (gathered.size() < 3) {
            doomed.insert(doomed.end(), gathered.begin(), gathered.end());
            ++polygons;
        }
        gathered.clear();
    }
    for (int partnr : doomed) {
        if (const qsizetype i = parts.find(drawing, partnr); i >= 0)
            parts.removeAt(i);
    }
    return polygons;
}

int DeleteBrokenPolygons(PartsDataSet &parts)
{
    std::set<int> drawings;
    for (const PartRow &r : parts.rows())
        drawings.insert(r.Drawingnr);
    int n = 0;
    for (int d : drawings)
        n += DeleteBrokenPolygons(parts, d);
    return n;
}

} // namespace pitchlore
