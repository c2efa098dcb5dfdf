#pragma once

#include <string>

namespace rb {

// A number as the screens show it: plain decimal, the shortest form that reads back as the same float,
// no exponent, no separators (70 shows as "70", 70.5 as "70.5").
std::string numberText(float value);

}  // namespace rb
