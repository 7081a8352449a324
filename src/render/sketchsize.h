#pragma once

namespace pitchlore {

// Sketch coordinates: a drawing is this many units wide and high, and every
// element position stays inside. An image at scale s has Round(w s) x Round(h s) pixels.
inline constexpr int kSketchWidth = 369;
inline constexpr int kSketchHeight = 465;

} // namespace pitchlore
