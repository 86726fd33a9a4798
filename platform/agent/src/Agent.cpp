/*
 * Owns the character collection for the component's whole lifetime and hands it out by reference.
 */
#include "platform/agent/Agent.h"

namespace platform::agent {

Agent::Agent() : characters_(std::make_unique<AgentCharacters>()) {}

Agent::~Agent() = default;

AgentCharacters& Agent::Characters() {
    return *characters_;
}

} // namespace platform::agent
