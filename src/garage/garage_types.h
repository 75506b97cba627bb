/*
 * Declares the call that adds garage types to a caller's registry.
 */
#pragma once

namespace sky {

class TypeRegistry;

void registerGarageTypes(TypeRegistry& types);

}  // namespace sky
