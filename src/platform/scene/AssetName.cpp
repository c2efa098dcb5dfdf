/*
 * Judges in one pass over the bytes whether a string may be an asset name, and turns a rejected
 * one into a single printable line.
 */
#include "platform/scene/AssetName.h"

#include <cstdio>

namespace rb {

bool isAssetName(std::string_view name) {
    if (name.empty() || name.size() > kMaxAssetName) return false;
    // Set while the next byte would open a part, so one flag rejects a leading '/', "//", a
    // trailing '/' and a part that begins with '.'. "a/../b" fails at its first dot, while "a..b"
    // passes.
    bool partStart = true;
    for (const char c : name) {
        if (c == '/') {
            if (partStart) return false;  // empty part: leading '/' or "//"
            partStart = true;
            continue;
        }
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain || (partStart && c == '.')) return false;
        partStart = false;
    }
    return !partStart;  // no trailing '/'
}

std::optional<std::string> assetNameFault(std::string_view kind, std::string_view name) {
    if (isAssetName(name)) return std::nullopt;
    // Quoted with control and non-ASCII bytes escaped, cut short: the name may be anything.
    std::string shown;
    for (std::size_t i = 0; i < name.size() && i < 64; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte >= 0x7f || byte == '"' || byte == '\\') {
            // Four characters and the terminator fit: a newline becomes \x0a.
            char escaped[8] = {};
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += name[i];
        }
    }
    if (name.size() > 64) shown += "...";
    return std::string(kind) + " name \"" + shown +
           "\" is not an asset name (letters, digits, '_', '-', '.', parts joined by '/', no \"..\")";
}

}  // namespace rb
