/*
 * Joins a fault's file, pointer, message and any naming file into one readable string.
 */
#include "engine/content/content_error.h"

namespace engine {

std::string ContentError::ToString() const {
    std::string out = file + " at " + (pointer.empty() ? std::string("(top level)") : pointer) + ": " + message;
    if (!via.empty()) out += " (named by " + via + ")";
    return out;
}

}  // namespace engine
