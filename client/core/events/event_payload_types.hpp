#pragma once

// Payload types owned by higher folders travel as pointers, so the catalogue
// only needs their names. Their definitions must keep these exact names.
namespace Velmora {

class Account;
class GameSO;
class GameSceneSO;
class AudioCueSO;
class AudioConfiguration;
class SoundEmitter;

namespace Bubble {
class Bubble;
}

}  // namespace Velmora
