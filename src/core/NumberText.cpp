#include "core/NumberText.h"

#include "platform/StdCompat.h"

namespace rb {

std::string numberText(float value) {
    return fixedText(value);
}

}  // namespace rb
