#pragma once

namespace rb {

class TypeRegistry;

// Registers the UI component types: Canvas, RectTransform, Image, Text, Button, UiPulse.
void registerUiTypes(TypeRegistry& registry);

}  // namespace rb
