#pragma once

namespace tw {

// Registers the component types of the libraries below content that cannot name the registry
// themselves (animation, audio) with their scene fields, and the audio clip loader. Each library
// above content registers its own (registerRenderComponents, registerUiComponents, ...); the
// application calls them all. Safe to call more than once.
void registerContentComponents();

}  // namespace tw
