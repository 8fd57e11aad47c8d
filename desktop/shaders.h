#pragma once

#include <vector>

#include "desktop/shader_program.h"

namespace desktop {

// The programs the window draws with. Every world program bends its points with the curved world
// (uBend is curvature x drop, uBendPivot the pivot's position) before projecting them.
//
//   mesh   primitive meshes: one directional light over an ambient term, or flat colour
//   fog    the fog-of-war layer: a bent grid over the fog area, its alpha from the fog texture
//   batch  pre-built triangles with colour and texture: UI, world canvases, sprites, particles,
//          lines and trails; optional round points and a clip rectangle
const ShaderSource& MeshShader();
const ShaderSource& FogShader();
const ShaderSource& BatchShader();

std::vector<ShaderSource> AllShaders();

}  // namespace desktop
