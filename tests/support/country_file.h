// The country file (cty.dat) as the tests read it for themselves.
#pragma once

#include <fstream>
#include <sstream>

#include "platform/text.h"

namespace testsupport {

// Every call and prefix that the alias lines of the country file at `path`
// name, as written there (without "=" and the overrides in brackets).
inline TextList CallsInFile(const Text& path) {
    std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
    TextList calls;
    Text line;
    while (std::getline(in, line)) {
        if (line.find(':') != Text::npos) continue;  // an entity's header
        std::istringstream tokens(ReplaceAll(ReplaceAll(line, ",", " "), ";", " "));
        Text token;
        while (tokens >> token) {
            if (token[0] == '=') token.erase(0, 1);
            token = token.substr(0, token.find_first_of("([<{~"));
            if (!token.empty()) calls.push_back(token);
        }
    }
    return calls;
}

}  // namespace testsupport
