/*
 * Keeps the character component and the one loaded character in function-local statics, each empty
 * until it is set. CreateAgent1 must run before Agent1, and SetCurrentCharacter before
 * CurrentCharacter; while its slot is empty, either accessor raises the "object not set" error
 * instead of returning. DestroyAgent1 empties both slots, and CurrentCharacterPointer lets a
 * caller test for a character without raising.
 */
#include "speech/AgentHost.h"

#include "core/Err.h"
#include "platform/agent/Agent.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/agent/AgentErrorNumbers.h"

namespace AgentHost {

namespace {

std::unique_ptr<platform::agent::Agent>& agent() {
    static std::unique_ptr<platform::agent::Agent> a;
    return a;
}

std::shared_ptr<platform::agent::AgentCharacter>& current() {
    static std::shared_ptr<platform::agent::AgentCharacter> c;
    return c;
}

[[noreturn]] void NotSet() {
    Err::Raise(platform::agent::AgentErrorNumbers::ObjectNotSet,
               QStringLiteral("Object variable or With block variable not set"),
               QStringLiteral("Agent"));
}

} // namespace

// A second call keeps the component already made.
void CreateAgent1() {
    if (!agent())
        agent() = std::make_unique<platform::agent::Agent>();
}

void DestroyAgent1() {
    // The character is let go before the component.
    current().reset();
    agent().reset();
}

platform::agent::Agent& Agent1() {
    if (!agent())
        NotSet();
    return *agent();
}

platform::agent::AgentCharacter& CurrentCharacter() {
    if (!current())
        NotSet();
    return *current();
}

// Unlike CurrentCharacter, gives an empty pointer instead of raising when no character is loaded.
std::shared_ptr<platform::agent::AgentCharacter> CurrentCharacterPointer() {
    return current();
}

void SetCurrentCharacter(std::shared_ptr<platform::agent::AgentCharacter> character) {
    current() = std::move(character);
}

} // namespace AgentHost
