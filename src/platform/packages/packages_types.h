/*
 * Declares the registration call; its reference parameter needs only a forward declaration.
 */
#pragma once

namespace sky {

class TypeRegistry;

void registerPackagesTypes(TypeRegistry& types);

}  // namespace sky
