#pragma once

namespace sky {

class TypeRegistry;

// The tutorial guides' component types.
void registerTutorialTypes(TypeRegistry& types);

}  // namespace sky
