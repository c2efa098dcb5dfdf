#pragma once

namespace rb {

// The key a service of type T is provided and found under (Engine::provide, Component::service): one
// address per type.
template <class T>
struct ServiceKey {
    static inline const char key = 0;
};

}  // namespace rb
