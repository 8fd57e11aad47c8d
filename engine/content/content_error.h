#pragma once

#include <string>

namespace engine {

// What is wrong with a content file and where: the file under the content folder, the JSON pointer
// inside it and what was expected there.
struct ContentError {
    std::string file;     // "scenes/game.json"
    std::string pointer;  // "/objects/0/components/1/settings/speed"; empty for the file as a whole
    std::string message;  // "expected a number, got a string \"fast\""
    std::string via;      // when the fault is in a file another one names: that file and pointer

    // "scenes/game.json at /objects/0/name: expected a string, got an integer 3"
    std::string ToString() const;
};

}  // namespace engine
