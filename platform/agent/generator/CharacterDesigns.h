#pragma once

#include "CharacterModel.h"

#include <string>
#include <vector>

namespace platform::agent {

// The characters the project ships, drawn here from shapes.
class CharacterDesigns {
public:
    static std::vector<std::string> Names();
    // Throws std::invalid_argument for a name that is not one of Names().
    static CharacterModel Make(const std::string& name);
};

} // namespace platform::agent
