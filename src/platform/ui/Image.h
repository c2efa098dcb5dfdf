#pragma once

#include <string_view>

#include "platform/render/RenderFrame.h"
#include "platform/ui/Graphic.h"

namespace rb {

class TypeRegistry;

std::string_view enumName(FillMethod method);

// A filled rectangle. fillAmount (always within 0..1) shows part of it, cut by fillMethod from
// fillOrigin (see UiImage for the origins).
//
// Scene fields: color, raycastTarget, fillAmount, fillMethod ("Horizontal", "Vertical", "Radial360"),
// fillOrigin.
class Image : public Graphic {
  public:
    static void registerType(TypeRegistry& registry);

    float fillAmount() const;
    // Clamped to 0..1; not-a-number counts as 0.
    void setFillAmount(float amount);
    // A value the scene gave by an unknown number reads as Horizontal.
    FillMethod fillMethod() const;
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }

  private:
    float fillAmount_ = 1.0f;  // as the scene file gave it until first set; read through fillAmount()
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
};

}  // namespace rb
