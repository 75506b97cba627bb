/*
 * Registers both control guides under string names equal to their class names, in one call.
 */
#include "tutorial/tutorial_types.h"

#include "platform/scene/type_registry.h"
#include "tutorial/jet_control_tutorial.h"
#include "tutorial/tutorial.h"

namespace sky {

void registerTutorialTypes(TypeRegistry& types) {
    types.add<Tutorial>("Tutorial");
    types.add<JetControlTutorial>("JetControlTutorial");
}

}  // namespace sky
