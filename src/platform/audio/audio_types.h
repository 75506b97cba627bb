/*
 * Declares the function that enters the audio component in a registry.
 */
#pragma once

namespace sky {

class TypeRegistry;

void registerAudioTypes(TypeRegistry& types);

}  // namespace sky
