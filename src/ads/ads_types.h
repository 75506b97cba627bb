/*
 * Declares the registration function for the advertising components; a reference needs only the
 * forward-declared registry.
 */
#pragma once

namespace sky {

class TypeRegistry;

void registerAdsTypes(TypeRegistry& types);

}  // namespace sky
