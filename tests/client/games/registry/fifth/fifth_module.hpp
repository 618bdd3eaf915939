#pragma once

#include "client/games/registry/game_module.hpp"

namespace Velmora::Fifth {

// A game that has not landed yet: no scene of its own (the stand-in plays it on the clock),
// a scoring table, a playfield printer and a bot that only counts its attachments.
const GameModule& Module();

// How often the bot was attached.
int& BotAttachments();

}  // namespace Velmora::Fifth
