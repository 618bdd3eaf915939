#pragma once

namespace Velmora {

// What a tutorial step waits for; the player's actions are reported with this.
enum class WaitForAction : int {
    None = 0,  // wait for a tap
    MoveCard = 1,
    DrawStockPile = 2,
    Hint = 3,
    SwapGem = 4,
    TapGem = 5,
    LaunchBubble = 6,
    SwapBubble = 7,
    WaitForNextTrigger = 8,
    Swipe = 9,
    Jump = 10,
    Roll = 11,
    CollectCoin = 12,
    Button = 13,
};

}  // namespace Velmora
