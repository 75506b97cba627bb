/*
 * Enters AudioSource in the type registry under the name "AudioSource".
 */
#include "platform/audio/audio_types.h"

#include "platform/audio/audio_source.h"
#include "platform/scene/type_registry.h"

namespace sky {

void registerAudioTypes(TypeRegistry& types) {
    types.add<AudioSource>("AudioSource");
}

}  // namespace sky
