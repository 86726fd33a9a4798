#pragma once

#include <memory>

namespace platform::agent {
class Agent;
class AgentCharacter;
} // namespace platform::agent

// The character component the main window creates at start-up (Agent1) and the one loaded
// character (CurrentCharacter). Both raise 91 while they do not exist, as a missing
// component would.
namespace AgentHost {

void CreateAgent1();
void DestroyAgent1();
platform::agent::Agent& Agent1();

platform::agent::AgentCharacter& CurrentCharacter();
std::shared_ptr<platform::agent::AgentCharacter> CurrentCharacterPointer();
void SetCurrentCharacter(std::shared_ptr<platform::agent::AgentCharacter> character);

} // namespace AgentHost
