/*
 * Builds the mesh, fog and batch programs in that order and stops at the first failure, so `error`
 * is about that program and no partial set is returned.
 */
#include "desktop/programs.h"

#include "desktop/shaders.h"

namespace desktop {

std::optional<Programs> Programs::Build(std::string& error) {
    auto mesh = ShaderProgram::Build(MeshShader(), error);
    if (!mesh) return std::nullopt;
    auto fog = ShaderProgram::Build(FogShader(), error);
    if (!fog) return std::nullopt;
    auto batch = ShaderProgram::Build(BatchShader(), error);
    if (!batch) return std::nullopt;
    return Programs{std::move(*mesh), std::move(*fog), std::move(*batch)};
}

}  // namespace desktop
