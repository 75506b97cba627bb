/*
 * Declares the call that adds gameplay types to a caller's registry.
 */
#pragma once

namespace sky {

class TypeRegistry;

void registerGameplayTypes(TypeRegistry& types);

}  // namespace sky
