#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The bytes of a file of tests/fixtures.
inline std::string Slurp(const std::string& name) {
    std::ifstream in(std::string(RICHTEXT_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
