#pragma once

#include "platform/render/RenderFrame.h"

namespace rb::bench {

// Synthetic frames at the sizes a level reaches, in the game's palette and style.
// Mid-run: the rider on the rails, a route of props, five enemies of about 2,000 triangles each, the
// sword swung across the view, a bullet, sparks and the in-game UI.
RenderFrame midRunFrame(int widthPx, int heightPx);
// Right after a big cut: the same route with a hundred sliced pieces (a few hundred triangles each,
// every one its own MeshData with a cut face) flying apart in front of the rider.
RenderFrame hundredPiecesFrame(int widthPx, int heightPx);
// Not timed: every enemy kind, the sword skins, projectiles and a button, for looking at the art.
RenderFrame lineupFrame(int widthPx, int heightPx);

}  // namespace rb::bench
