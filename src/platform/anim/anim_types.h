/*
 * Declares the function that adds the animation component to a registry.
 */
#pragma once

namespace sky {

class TypeRegistry;

void registerAnimTypes(TypeRegistry& types);

}  // namespace sky
