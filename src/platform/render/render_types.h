/*
 * Declares the call that adds the render components to a type registry.
 */
#pragma once

namespace sky {

class TypeRegistry;

void registerRenderTypes(TypeRegistry& types);

}  // namespace sky
