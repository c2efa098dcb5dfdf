/*
 * Gathers the registration of the UI components behind one function, so that a caller needs only
 * the registry and none of the component headers.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCountUp.h"
#include "platform/ui/UiEase.h"
#include "platform/ui/UiFillEase.h"
#include "platform/ui/UiFlyTo.h"
#include "platform/ui/UiPulse.h"

namespace rb {

// Each type states its own name, fields and checks; this only hands them the same registry in
// turn.
void registerUiTypes(TypeRegistry& registry) {
    Canvas::registerType(registry);
    RectTransform::registerType(registry);
    Image::registerType(registry);
    Text::registerType(registry);
    Button::registerType(registry);
    UiPulse::registerType(registry);
    UiEase::registerType(registry);
    UiCountUp::registerType(registry);
    UiFlyTo::registerType(registry);
    UiFillEase::registerType(registry);
}

}  // namespace rb
