/*
 * Declares the single entry point that registers the menu components.
 */
#pragma once

namespace sky {

class TypeRegistry;

void registerMenusTypes(TypeRegistry& types);

}  // namespace sky
