#pragma once

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/PointerHandlers.h"

namespace rb {

class TypeRegistry;

// The start area of a level: its first pointer-down starts the run, then the area hides itself.
class StartTutor : public Behaviour, public PointerDownHandler {
  public:
    static StaticEvent<StartTutor> onClick;

    void OnPointerDown(const PointerEvent& event) override;

    static void registerType(TypeRegistry& registry);

  protected:
    void start() override;

  private:
    bool _isAlreadyClick = false;
};

}  // namespace rb
