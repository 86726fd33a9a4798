#pragma once

#include "platform/agent/AgentCharacters.h"

#include <memory>

namespace platform::agent {

// The character component the program creates once (Agent1). It owns the loaded
// characters; speech runs on the process's one speech engine.
class Agent {
public:
    Agent();
    ~Agent();
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    AgentCharacters& Characters();

private:
    std::unique_ptr<AgentCharacters> characters_;
};

} // namespace platform::agent
