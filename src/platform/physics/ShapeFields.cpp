/*
 * Switches on the shape kind to pick its scene name; a value outside the four cases gives an empty
 * view.
 */
#include "platform/physics/ShapeFields.h"

namespace rb {

std::string_view enumName(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box:
            return "Box";
        case ShapeKind::Sphere:
            return "Sphere";
        case ShapeKind::Capsule:
            return "Capsule";
        case ShapeKind::ConvexHull:
            return "Hull";
    }
    return "";
}

}  // namespace rb
