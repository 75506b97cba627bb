/*
 * Lets callers register the physics components without including their headers.
 */
#pragma once

namespace sky {

class TypeRegistry;

void registerPhysicsTypes(TypeRegistry& types);

}  // namespace sky
