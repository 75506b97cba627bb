/*
 * Declares the one call that adds the promotional panel types to a registry.
 */
#pragma once

namespace sky {

class TypeRegistry;

void registerPromoTypes(TypeRegistry& types);

}  // namespace sky
