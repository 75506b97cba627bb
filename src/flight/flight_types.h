/*
 * Declares the call that registers the flight components with a TypeRegistry.
 */
#pragma once

namespace sky {

class TypeRegistry;

void registerFlightTypes(TypeRegistry& types);

}  // namespace sky
