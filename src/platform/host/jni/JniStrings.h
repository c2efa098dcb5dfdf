#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace rb::jni {

// Java strings are UTF-16; ours are UTF-8. Both directions go through UTF-16 (not JNI's modified UTF-8,
// which differs for U+0000 and characters beyond the BMP); ill-formed input becomes U+FFFD.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

// A new local reference, or null with a pending exception when Java is out of memory.
jstring newString(JNIEnv* env, std::string_view utf8);
// "" for a null reference.
std::string readString(JNIEnv* env, jstring text);

}  // namespace rb::jni
