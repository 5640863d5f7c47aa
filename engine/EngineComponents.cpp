// The engine's own components, registered in one list so a static library keeps them all.

#include "engine/AmbientLight.h"
#include "engine/AmbientZone.h"
#include "engine/Animation.h"
#include "engine/AnimationController.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/FlagText.h"
#include "engine/KeyBinding.h"
#include "engine/LightFlash.h"
#include "engine/Mount.h"
#include "engine/NavMeshAgent.h"
#include "engine/NavObstacle.h"
#include "engine/Panel.h"
#include "engine/ParticleEmitter.h"
#include "engine/RandomSound.h"
#include "engine/Registry.h"
#include "engine/ShowHide.h"
#include "engine/StateEvent.h"
#include "engine/TimeScale.h"
#include "engine/TriggerRelay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace gk {

// Each call ties a class to the string that scene data gives as its "type", as in {"type":
// "FlagText"}, so when a class is renamed in C++ its string must stay, or existing scenes no
// longer match it. Naming the class as a template argument makes this function refer to its code,
// which a static library's linker would otherwise be free to drop.
void registerEngineComponents(Registry& r) {
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    // RigidBody has no header of its own name among the includes, nor have Light, Image or Slider;
    // they arrive through another one, so an include that looks unused may still be needed here.
    r.add<RigidBody>("RigidBody");
    r.add<CharacterController>("CharacterController");
    r.add<Camera>("Camera");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<Light>("Light");
    r.add<AudioSource>("AudioSource");
    r.add<ClipPlayer>("ClipPlayer");
    r.add<AnimationController>("AnimationController");
    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Button>("Button");
    r.add<Slider>("Slider");
    r.add<ShowHide>("ShowHide");
    r.add<NavMeshAgent>("NavMeshAgent");
    r.add<KeyBinding>("KeyBinding");
    r.add<TimeScale>("TimeScale");
    r.add<TriggerRelay>("TriggerRelay");
    // FlagText looks its flag up by name on each update, so the class that owns the flag may be
    // registered after it.
    r.add<FlagText>("FlagText");
    r.add<StateEvent>("StateEvent");
    r.add<ParticleEmitter>("ParticleEmitter");
    r.add<LightFlash>("LightFlash");
    r.add<AmbientLight>("AmbientLight");
    r.add<NavObstacle>("NavObstacle");
    r.add<Mount>("Mount");
    r.add<AmbientZone>("AmbientZone");
    r.add<RandomSound>("RandomSound");
    r.add<Panel>("Panel");
    r.add<UnderPanel>("UnderPanel");
    r.add<ShownFor>("ShownFor");
}

} // namespace gk
