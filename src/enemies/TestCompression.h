#pragma once

#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// A behaviour without any effect, kept because level scenes place it.
class TestCompression : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);
};

}  // namespace rb
