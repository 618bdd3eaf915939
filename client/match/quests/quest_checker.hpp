#pragma once

#include <tuple>
#include <utility>
#include <vector>

#include "client/backend/records/quest.hpp"
#include "client/core/events/event_payload_types.hpp"
#include "client/core/types/quest_data.hpp"
#include "client/core/types/quest_type.hpp"
#include "engine/core/component.hpp"

namespace Velmora {

// Adds up the quest progress the games report during one match and hands it to the
// match save as QuestDetails. Every report rewrites the recovery copy, so a match
// interrupted by the app closing can still be saved at the next start.
class QuestChecker : public Engine::Component {
  public:
    using QuestKey = std::pair<QuestType, QuestData>;

    // One entry per (type, data) pair in the order the pairs were first reported;
    // empty while no game is known.
    RefList<QuestDetails> GetQuestDetails() const;
    int ProgressOf(QuestType type, QuestData data) const;

    void Awake() override;

    // Bus handlers.
    void SaveGameData(GameSO* game);
    void UpdateTrackedQuest(std::tuple<QuestType, QuestData, int> progress);
    void ResetTrackers();

  private:
    std::vector<std::pair<QuestKey, int>> _questDetails;
    GameSO* _gameData = nullptr;
};

}  // namespace Velmora
