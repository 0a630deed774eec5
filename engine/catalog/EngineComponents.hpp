#pragma once

namespace tw {

class ComponentRegistry;

// The engine's component types with their scene fields, and the loaders of the engine's assets,
// so that content files can name them and Instantiate can copy them. The rooms that compute
// (animation, audio, drawing, UI, physics) know nothing of content; this room describes them to
// it, one function per room. Registering again replaces the descriptions.
void registerEngineComponents(ComponentRegistry& r);

void registerAnimComponents(ComponentRegistry& r);     // animators, particles, lines
void registerAudioComponents(ComponentRegistry& r);    // audio sources; clips from .wav or .json
void registerRenderComponents(ComponentRegistry& r);   // cameras, renderers, lights, sky, 3D text;
                                                       // sprites, render textures, materials, fonts
void registerUiComponents(ComponentRegistry& r);       // canvases, rectangles, texts, images, buttons
void registerPhysicsComponents(ComponentRegistry& r);  // rigid bodies and colliders

}  // namespace tw
