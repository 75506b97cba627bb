/*
 * Makes the camera, mesh and particle components known to a type registry, each under its class
 * name.
 */
#include "platform/render/render_types.h"

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerRenderTypes(TypeRegistry& types) {
    types.add<Camera>("Camera");
    types.add<MeshRenderer>("MeshRenderer");
    types.add<ParticleSystem>("ParticleSystem");
}

}  // namespace sky
