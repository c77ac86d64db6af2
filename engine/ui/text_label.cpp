/*
 * Names the fields of both text components for the registry and builds world text in one call. The
 * registrations pair each listed field with a string name, while CreateWorldText makes the object,
 * adds a WorldText to it and hands back that component.
 */
#include "engine/ui/text_label.h"

#include "engine/core/scene.h"

namespace islet {

ISLET_REGISTER(TextLabel) {
    type.Field("text", &TextLabel::text)
        .Field("color", &TextLabel::color)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("alignment", &TextLabel::alignment)
        .Field("bold", &TextLabel::bold);
}

ISLET_REGISTER(WorldText) {
    type.Field("text", &WorldText::text)
        .Field("color", &WorldText::color)
        .Field("fontSize", &WorldText::fontSize)
        .Field("characterSize", &WorldText::characterSize)
        .Field("anchor", &WorldText::anchor)
        .Field("alignment", &WorldText::alignment)
        .Field("sortingOrder", &WorldText::sortingOrder)
        .Field("backColor", &WorldText::backColor);
}

WorldText* CreateWorldText(Scene& scene, const std::string& text, Transform* parent, const Vec3& localPosition, int fontSize,
                           const Color& color, TextAnchor anchor, TextAnchor alignment, int sortingOrder) {
    SceneObject* object = scene.CreateObject("World_Text", parent);
    object->transform().localPosition = localPosition;
    // characterSize and backColor are not parameters, so they keep the class defaults, 0.1 world
    // units per font size step and no badge; a caller wanting others sets them on the returned
    // label.
    WorldText* label = object->AddComponent<WorldText>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->anchor = anchor;
    label->alignment = alignment;
    label->sortingOrder = sortingOrder;
    return label;
}

}  // namespace islet
