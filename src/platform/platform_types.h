#pragma once

namespace sky {

class TypeRegistry;

// Every component type of the engine layer, folder by folder.
void registerPlatformTypes(TypeRegistry& types);

}  // namespace sky
