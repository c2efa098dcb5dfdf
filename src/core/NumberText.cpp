/*
 * Turns a float into display text by handing it to fixedText().
 */
#include "core/NumberText.h"

#include "compat/StdCompat.h"

namespace rb {

std::string numberText(float value) {
    return fixedText(value);
}

}  // namespace rb
