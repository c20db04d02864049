#pragma once
// The text of "session.xml":
//
//     <Session>
//       <CurrentProfile>1</CurrentProfile>
//       <Profiles>
//         <Profile>
//           <Exists>true</Exists> <Finished>false</Finished> <TimePlayed>84.5</TimePlayed>
//           <MaxDepth>12</MaxDepth> <TotalExperience>40</TotalExperience>
//           <TotalOrbs>3</TotalOrbs> <NrDeaths>1</NrDeaths>
//         </Profile>
//         ... (three, slot 0 first)
//
// Exists, Finished, TimePlayed and MaxDepth are required, the other totals are 0 when
// absent, children of Profiles after the third are ignored and a current slot outside 0
// to 2 becomes 0 (noted). The earlier form, <Session CurrentProfile="1"><Profile Slot="1"/></Session>,
// which lists the existing slots and has no totals, is read as well (as strictly as before:
// slots and the current slot must lie in 0 to 2).

#include "game/simulation/GameSession.h"
#include "game/world/progress/Amounts.h"

#include <cstddef>
#include <optional>
#include <string>

namespace zor {

// The slots and current slot of the text; nothing when the text is no session of either
// form. A TimePlayed outside 0 to GameSession::MaxTimePlayed, a MaxDepth outside 0 to
// GameSession::MaxDepth and the other totals outside -MaxAmount to MaxAmount are brought
// into range; `notes`, when given, becomes the list of them and of a current slot that
// names none, for a text that reads, and `refusal` the reason for a text that does not.
// Never throws.
std::optional<GameSession> parseSessionText(const char* text, std::size_t size, RangeNotes* notes = nullptr,
                                            std::string* refusal = nullptr);

// The text of the session in the first form above; parseSessionText reads it back equal
// (a time played that is no finite number is written as 0, one outside 0 to
// GameSession::MaxTimePlayed as the nearer end).
std::string formatSessionText(const GameSession& session);

} // namespace zor
