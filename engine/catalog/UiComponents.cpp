/*
 * Describes the UI components to the registry and defines how a control's bound call is read from
 * JSON and carried over to a copy. Loading a call turns an object path and a component type name
 * into a reference to a live component, so both must resolve at that moment. The codec is a
 * template specialization and has to be declared before any code that would instantiate it for
 * PersistentCall.
 */
#include "engine/catalog/EngineComponents.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Outline.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"

namespace tw {

// A control's bound call: {"target": "path/to/object", "component": "TypeName", "method": "name"}.
template <>
struct FieldCodec<PersistentCall> {
  // Writes to `v` only once the object, the type and the component have all been found, so a
  // refused call leaves it as it was. Each failure throws a FieldError worded as what was
  // expected.
  static void load(PersistentCall& v, const nlohmann::json& j, LoadContext& ctx) {
    const char* what = "a bound call {\"target\": object path, \"component\": type name, \"method\": name}";
    // The contains tests come before the lookups because `j` is const, and the JSON library leaves
    // [] on an absent key of a const object undefined.
    if (!j.is_object() || !j.contains("target") || !j.contains("component") || !j.contains("method") ||
        !j["target"].is_string() || !j["component"].is_string() || !j["method"].is_string())
      throw FieldError{what};
    const std::string path = j["target"].get<std::string>();
    GameObject* go = ctx.objectAt(path);
    if (!go) throw FieldError{std::string(what) + "; there is no object at '" + path + "'"};
    // Looks in the process-wide registry, so the component's type must be registered before
    // content that names it is loaded.
    const ComponentType* type = ComponentRegistry::instance().find(j["component"].get<std::string>());
    if (!type) throw FieldError{"a known component type, not '" + j["component"].get<std::string>() + "'"};
    for (const auto& c : go->components())
      if (const Component& comp = *c; std::type_index(typeid(comp)) == type->type) {
        v.target = c.get();
        // The method is kept as a name; nothing here checks that the component has it.
        v.method = j["method"].get<std::string>();
        return;
      }
    throw FieldError{"object '" + path + "' to have a " + type->name + " component"};
  }
  // Only the target needs remapping, as it refers to a particular component. The method name holds
  // for the copy unchanged.
  static void remap(PersistentCall& v, const CopyContext& ctx) { FieldCodec<Ref<Component>>::remap(v.target, ctx); }
};

void registerUiComponents(ComponentRegistry& r) {
  r.add<Canvas>("Canvas")
      .field("renderMode", &Canvas::renderMode)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("screenMatchMode", &Canvas::screenMatchMode)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  // These values are registered as getter and setter pairs, so they are not written straight into
  // members. The hold and release pair is given for the fields as a group, not for one of them.
  r.add<RectTransform>("RectTransform")
      .property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
      .property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
      .property("pivot", &RectTransform::pivot, &RectTransform::setPivot)
      .property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
      .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition)
      .fieldsBetween(&RectTransform::holdLayout, &RectTransform::releaseLayout);
  r.add<Text>("Text")
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("fontStyle", &Text::fontStyle)
      .field("font", &Text::font)
      .field("lineSpacing", &Text::lineSpacing)
      .field("horizontalOverflow", &Text::horizontalOverflow)
      .field("verticalOverflow", &Text::verticalOverflow)
      .field("raycastTarget", &Text::raycastTarget);
  // As with Light, the key differs from the member: "imageType" sets Image::type.
  r.add<Image>("Image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("imageType", &Image::type)
      .property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
      .field("raycastTarget", &Image::raycastTarget);
  r.add<Outline>("Outline")
      .field("effectColor", &Outline::effectColor)
      .field("effectDistance", &Outline::effectDistance)
      .field("useGraphicAlpha", &Outline::useGraphicAlpha);
  r.add<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("targetGraphic", &Button::targetGraphic)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("colorMultiplier", &Button::colorMultiplier)
      .field("pressedSprite", &Button::pressedSprite)
      .field("disabledSprite", &Button::disabledSprite);
  r.add<ScrollRect>("ScrollRect")
      .field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("movementType", &ScrollRect::movementType)
      .field("elasticity", &ScrollRect::elasticity)
      .field("inertia", &ScrollRect::inertia)
      .field("decelerationRate", &ScrollRect::decelerationRate);
  // It has no fields to set, but must still be registered for content files to name it.
  r.add<RectMask2D>("RectMask2D");
}

}  // namespace tw
