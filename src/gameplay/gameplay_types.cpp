#include "gameplay/gameplay_types.h"

#include "gameplay/game_manager.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerGameplayTypes(TypeRegistry& types) { types.add<GameManager>("GameManager"); }

}  // namespace sky
