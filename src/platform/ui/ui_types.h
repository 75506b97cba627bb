/*
 * Declares the call that enters the UI component types in a type registry.
 */
#pragma once

namespace sky {

class TypeRegistry;

void registerUiTypes(TypeRegistry& types);

}  // namespace sky
