#pragma once

namespace sky {

class TypeRegistry;

// Every component type a scene file may name: the engine's and the game's.
void registerAllTypes(TypeRegistry& types);

}  // namespace sky
