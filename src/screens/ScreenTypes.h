#pragma once

namespace rb {

class TypeRegistry;

// The main menu, the in-game display, the level-end and failure screens, the settings.
void registerScreenTypes(TypeRegistry& registry);

}  // namespace rb
