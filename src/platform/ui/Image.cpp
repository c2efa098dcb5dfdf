/*
 * Registers the image's scene fields and guards the values read back from them. A scene can put
 * any number in the fill and enum members, so the getters correct it on each read and leave the
 * member unchanged; setFillAmount() corrects before storing.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/TypeRegistry.h"

namespace rb {

namespace {
float clampUnit(float v) {
    // Not-a-number is tested first since clamp would return it unchanged; infinities end at 0 or
    // 1.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

std::string_view enumName(FillMethod method) {
    switch (method) {
        case FillMethod::Horizontal:
            return "Horizontal";
        case FillMethod::Vertical:
            return "Vertical";
        case FillMethod::Radial360:
            return "Radial360";
    }
    return "";
}

std::string_view enumName(ImageType type) {
    switch (type) {
        case ImageType::Simple:
            return "Simple";
        case ImageType::Sliced:
            return "Sliced";
    }
    return "";
}

ImageType Image::type() const {
    // An empty name marks a number that matches no enumerator, so a new type must also get a case
    // in enumName().
    return enumName(type_).empty() ? ImageType::Simple : type_;
}

void Image::registerType(TypeRegistry& registry) {
    auto builder = registry.add<Image>("Image");
    addGraphicFields(builder);
    builder.field("sprite", &Image::sprite_)
        .field("imageType", &Image::type_)
        .field("borderScale", &Image::borderScale_)
        .field("preserveAspect", &Image::preserveAspect_)
        .field("fillAmount", &Image::fillAmount_)
        .field("fillMethod", &Image::fillMethod_)
        .field("fillOrigin", &Image::fillOrigin_);
}

float Image::fillAmount() const {
    return clampUnit(fillAmount_);
}

FillMethod Image::fillMethod() const {
    return enumName(fillMethod_).empty() ? FillMethod::Horizontal : fillMethod_;
}

void Image::setFillAmount(float amount) {
    fillAmount_ = clampUnit(amount);
}

}  // namespace rb
