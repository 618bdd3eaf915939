/*
 * Copies the match id (0 when no match is joined), score and duration of a save into lastSave_,
 * then passes the same score, duration and quests on to the base class.
 */
#include "client/autoplay/recording_match_session.hpp"

namespace Velmora {

void RecordingMatchSession::SaveMatch(int totalScore, float gameDuration,
                                      RefList<QuestDetails> quests) {
    const JoinMatch* joined = MatchData();
    SentSave sent;
    sent.matchId = joined && joined->match ? joined->match->match_id : 0;
    sent.totalScore = totalScore;
    sent.gameDuration = gameDuration;
    lastSave_ = sent;
    SessionManagerMatchSession::SaveMatch(totalScore, gameDuration, std::move(quests));
}

}  // namespace Velmora
