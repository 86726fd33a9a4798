#pragma once

namespace platform::agent {

// The numbers the character component raises in platform::NumberedError. The program's
// handlers decide by these numbers what to ignore, what to repair and what to report.
namespace AgentErrorNumbers {
// A character object used after it was unloaded (the object no longer stands for anything).
inline constexpr long ObjectNotSet = 91;
// A voice index outside the voice list.
inline constexpr long InvalidIndex = 381;
// Characters.Load with an ID that is already loaded.
inline constexpr long IdInUse = 0x80042001L;
// Characters.Unload or Characters.Character with an ID that is not loaded.
inline constexpr long NotLoaded = 0x80042002L;
// A request the character cannot carry out: an animation it does not have, an unknown voice.
inline constexpr long RequestFailed = 0x80042003L;
// The character file does not exist.
inline constexpr long FileNotFound = 0x80070002L;
// The folder of the character file does not exist.
inline constexpr long PathNotFound = 0x80070003L;
// The file exists but is not a character file of a version we read, or it is damaged.
inline constexpr long InvalidData = 0x8007000DL;
} // namespace AgentErrorNumbers

} // namespace platform::agent
