/*
 * Declares the entry point that adds the core components to a TypeRegistry.
 */
#pragma once

namespace sky {

class TypeRegistry;

void registerCoreTypes(TypeRegistry& types);

}  // namespace sky
