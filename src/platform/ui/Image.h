#pragma once

#include <string_view>

#include "platform/render/RenderFrame.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRef.h"

namespace rb {

class TypeRegistry;

std::string_view enumName(FillMethod method);

std::string_view enumName(ImageType type);

// A picture of the sprite sheet tinted by color, or a plain rectangle of that colour when it names none.
// imageType "Sliced" nine-slices it (its corners keep their size: the sheet's border in reference units
// times borderScale). preserveAspect fits a Simple picture inside the rectangle, centred, at its own
// aspect. fillAmount (always within 0..1) shows part of it, cut by fillMethod from fillOrigin (see
// UiImage for the origins).
//
// Scene fields: color, raycastTarget, sprite, imageType ("Simple", "Sliced"), borderScale, preserveAspect,
// fillAmount, fillMethod ("Horizontal", "Vertical", "Radial360"), fillOrigin.
class Image : public Graphic {
  public:
    static void registerType(TypeRegistry& registry);

    const SpriteRef& sprite() const { return sprite_; }
    void setSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
    // A value the scene gave by an unknown number reads as Simple.
    ImageType type() const;
    void setType(ImageType type) { type_ = type; }
    float borderScale() const { return borderScale_; }
    void setBorderScale(float scale) { borderScale_ = scale; }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }

    float fillAmount() const;
    // Clamped to 0..1; not-a-number counts as 0.
    void setFillAmount(float amount);
    // A value the scene gave by an unknown number reads as Horizontal.
    FillMethod fillMethod() const;
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }

  private:
    SpriteRef sprite_;
    ImageType type_ = ImageType::Simple;
    float borderScale_ = 1.0f;
    bool preserveAspect_ = false;
    float fillAmount_ = 1.0f;  // as the scene file gave it until first set; read through fillAmount()
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
};

}  // namespace rb
