/*
 * Keeps the grid of board bubbles and runs the game's cycle: load a layout, resolve shots, clear
 * the board, load the next. A landing starts PostLaunch, which looks for a match, pops the queued
 * bubbles, drops those cut off from the ceiling and then either reopens the board or goes on to
 * the next layout. These steps are coroutines that can overlap, so they share bubblesToDestroy,
 * the bubbles' flags and IsReady, and test again after a wait whether a bubble is still in play.
 */
#include "client/games/bubble/bubble_manager.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/audio/sfx_request.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/utils/pool_object.hpp"
#include "client/games/bubble/bubble.hpp"
#include "client/games/bubble/bubble_container.hpp"
#include "client/games/bubble/bubble_layers.hpp"
#include "client/games/bubble/bubble_utils.hpp"
#include "client/games/bubble/camera_manager.hpp"
#include "client/games/bubble/color_bubble.hpp"
#include "client/games/bubble/color_manager.hpp"
#include "client/games/bubble/explosive_bubble.hpp"
#include "client/games/bubble/model/layout_placer.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/tasks/awaitables.hpp"

namespace Velmora::Bubble {

namespace {

// Bubbles are pooled, so a pointer can be non-null while its object is switched off.
bool IsLive(const Bubble* b) {
    return b && b->GetGameObject().ActiveInHierarchy();
}

// Measured in column and row indexes, not world units; it only orders the pops. From (2, 3) to (5,
// 7) it is 5.
float GridDistance(GridPosition a, GridPosition b) {
    float dx = static_cast<float>(a.x - b.x);
    float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void BubbleManager::Awake() {
    SubscribeWhileEnabled<GameEvent::OnStartGame>(this, &BubbleManager::Initialize);
    SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &BubbleManager::LockBoard);
    SubscribeWhileEnabled<GameEvent::OnBubbleLaunchedStopped>(
        this, &BubbleManager::OnBubbleLaunchedStoppedHandler);
    SubscribeWhileEnabled<GameEvent::CheckSeparatedBalls>(
        this, &BubbleManager::AfterDeletionProcessSignal);
    SubscribeWhileEnabled<GameEvent::ResetGame>(this, &BubbleManager::ResetGame);
    instance_.Claim(*this);
}

void BubbleManager::OnDestroy() {
    instance_.Release(*this);
}

// Row widths follow the current level, so _currentLevel must be set before rows are built. Without
// a level the width is 10.
GridGeometry BubbleManager::Geometry() const {
    return GridGeometry{_currentLevel ? _currentLevel->sizeX : 10, refs_.spawnPoint};
}

BoardModel BubbleManager::Snapshot() const {
    BoardModel board(Geometry(), static_cast<int>(AllBubbles.size()));
    for (const auto& row : AllBubbles) {
        for (const Bubble* b : row) {
            // The cell comes from the bubble's own position, not from the slot it was found in, so
            // the two must agree. AddBubble sets both together.
            if (b) board.Set(b->GetGridPosition(), b->Cell());
        }
    }
    return board;
}

int BubbleManager::OccupiedCount() const {
    int count = 0;
    for (const auto& row : AllBubbles) {
        for (const Bubble* b : row) count += b ? 1 : 0;
    }
    return count;
}

void BubbleManager::RunSequence(Engine::Task<> task) {
    StartCoroutine(std::move(task));
}

// The level index is not reset here. ResetGame puts it at -1, and SetLevel counts up first, so a
// game started after a reset begins with level 0.
void BubbleManager::Initialize(GameSO* gameData) {
    _gameData = gameData;
    ended_ = false;
    if (refs_.cannon) refs_.cannon->AllowLaunch();
    _bubbleScoringSettings.Initialize();
    SetLevel(true);
    EventManager::Get<GameEvent::OnStartInitialTimer>().Invoke(gameData);
}

void BubbleManager::InitializeTutorial(std::vector<const LevelSettingsSO*> levels,
                                       std::vector<int> ids) {
    ended_ = false;
    tutorialLevels_ = std::move(levels);
    tutorialIds_ = std::move(ids);
    if (refs_.cannon) refs_.cannon->AllowLaunch();
    _bubbleScoringSettings.Initialize();
    SetLevel(true);
}

void BubbleManager::ForceNextTutorialLevel() {
    if (tutorialLevels_.empty()) return;
    ++sequenceEpoch_;
    // A resolution still waiting would otherwise wake up on the new board with bubbles of the old
    // one.
    StopAllCoroutines();
    DestroyAllBubbles();
    SetLevel(false);
}

// The order matters: colours are reset before bubbles are spawned, the camera is sized from the
// bubbles placed, and the holders are filled last, when the board is complete.
void BubbleManager::SetLevel(bool isStarting) {
    ++_levelIndex;
    if (!tutorialLevels_.empty()) {
        // Past the tutorial's layouts the board stays empty.
        if (_levelIndex >= static_cast<int>(tutorialLevels_.size())) return;
        _currentLevel = tutorialLevels_[static_cast<std::size_t>(_levelIndex)];
    } else {
        _currentLevel = _bubbleSettings.GetRandomLevel(_levelIndex);
    }
    if (!_currentLevel) {
        Engine::Log::Error("Bubble: no layout to load");
        return;
    }
    Engine::Log::Info("LOAD LEVEL : " + _currentLevel->name);
    if (refs_.colors) refs_.colors->ResetColors();
    GenerateLevel();
    if (refs_.camera) {
        // The limits start crossed over, so a board without bubbles leaves maxX below minX and the
        // level's width is used instead. Bubbles in columns 0 to 9 give 9, the same as an empty
        // board with sizeX 10.
        int minX = 1 << 30;
        int maxX = -(1 << 30);
        for (const auto& row : AllBubbles) {
            for (const Bubble* b : row) {
                if (!b) continue;
                minX = std::min(minX, b->GetGridPosition().x);
                maxX = std::max(maxX, b->GetGridPosition().x);
            }
        }
        refs_.camera->SetSize(maxX >= minX ? maxX - minX : _currentLevel->sizeX - 1);
        refs_.camera->SetupWalls();
    }
    FollowBoard();
    // Needs the whole board: while the cells are being filled, an early bubble cannot know those
    // placed after it.
    FillNeighbours();
    if (refs_.cannon) refs_.cannon->Initiate();
    // The exchange empties tutorialIds_, so the forced bubbles reach only the first layout.
    if (refs_.spawn) refs_.spawn->Initiate(std::exchange(tutorialIds_, std::nullopt));
    IsReady = true;
    clearing_ = false;
    // Undoes the input lock RelaunchedGame sets before a follow-up level.
    if (!isStarting) EventManager::Get<GameEvent::ToggleInputs>().Invoke(true);
}

// Builds the rows as empty slots first, then spawns the bubbles. A cell whose template has no
// pool, or whose object has no Bubble component, simply stays empty.
void BubbleManager::GenerateLevel() {
    AllBubbles.clear();
    GridGeometry geometry = Geometry();
    for (int y = 0; y < _currentLevel->sizeY; ++y) {
        AllBubbles.emplace_back(static_cast<std::size_t>(geometry.GetMaxRowWidth(y)), nullptr);
    }
    for (const PlacedCell& cell :
         ResolveLayout(*_currentLevel, _bubbleSettings._availableBubbles)) {
        Engine::GameObject* object = PoolObject::GetObject(cell.templateName);
        Bubble* bubble = object ? object->GetComponent<Bubble>() : nullptr;
        if (bubble) bubble->InitiateBubble(cell.position);
    }
}

void BubbleManager::FollowBoard() {
    if (refs_.camera) refs_.camera->CheckLowestBubble(AllBubbles);
}

void BubbleManager::FillNeighbours() {
    for (auto& row : AllBubbles) {
        for (Bubble* b : row) {
            if (b) BubbleUtils::InitiateNeighbours(*b);
        }
    }
}

// Registers a bubble in the grid and makes it part of the board. A taken cell sends it to a free
// one and the method calls itself again, so position, root flag and slot end up matching.
void BubbleManager::AddBubble(Bubble& bubble) {
    GridPosition p = bubble.GetGridPosition();
    p = {std::max(0, p.x), std::max(0, p.y)};
    GridGeometry geometry = Geometry();
    // Rows are added one by one because each has its own width. With 12 rows, a bubble at y = 13
    // adds rows 12 and 13.
    while (static_cast<int>(AllBubbles.size()) <= p.y) {
        AllBubbles.emplace_back(
            static_cast<std::size_t>(geometry.GetMaxRowWidth(static_cast<int>(AllBubbles.size()))),
            nullptr);
    }
    p = geometry.BoundBorders(p);
    Bubble* occupant = BubbleUtils::GetBubble(p);
    if (occupant && occupant != &bubble) {
        // Never overwrite: take the free cell nearest to where the bubble sits.
        GridPosition free =
            BubbleUtils::GetBestAvailableNearGridPosition(geometry.GridToWorldPos(p));
        // A negative x means no free cell was found, so the bubble goes one row down: (4, 11)
        // becomes (4, 12). If that row does not exist yet, the next call adds it.
        if (free.x < 0) free = {p.x, p.y + 1};
        bubble.SetGridPosition(free);
        Engine::Vector2 w = geometry.GridToWorldPos(free);
        bubble.GetTransform().SetPosition({w.x, w.y, 0.0f});
        // Row 0 hangs from the ceiling, so the root flag has to follow the move.
        if (free.y == 0) {
            bubble.AddFlag(BubbleFlag::Root);
        } else {
            bubble.ClearFlag(BubbleFlag::Root);
        }
        AddBubble(bubble);
        return;
    }
    bubble.SetGridPosition(p);
    bubble.Neighbours = BubbleUtils::GetNeighbours(bubble);
    // Pinned marks a bubble as part of the board; matching, popping and falling skip bubbles
    // without it. The layer change lets aim casts and neighbour searches find it.
    bubble.AddFlag(BubbleFlag::Pinned);
    bubble.GetGameObject().SetLayer(Layers::Bubble);
    AllBubbles[static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.x)] = &bubble;
}

void BubbleManager::RemoveBubble(Bubble& bubble) {
    GridPosition p = bubble.GetGridPosition();
    if (p.x < 0 || p.y < 0) return;
    // The slot is emptied only if it still holds this bubble, so a late removal cannot wipe out
    // another that has taken the cell.
    if (BubbleUtils::GetBubble(p) == &bubble) {
        AllBubbles[static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.x)] = nullptr;
    }
}

// Running resolutions are not stopped: they finish their pops and falls, but with ended_ set they
// neither reopen the board nor load a level.
void BubbleManager::LockBoard() {
    IsReady = false;
    ended_ = true;
}

// Coroutines stop first, since they hold bubbles that are about to be released. ended_ is left as
// it is; the next Initialize clears it.
void BubbleManager::ResetGame() {
    StopAllCoroutines();
    DestroyAllBubbles();
    _levelIndex = -1;
    tutorialLevels_.clear();
    tutorialIds_.reset();
    IsReady = false;
    clearing_ = false;
}

void BubbleManager::DestroyAllBubbles() {
    if (refs_.cannon) refs_.cannon->ResetContainer();
    if (refs_.spawn) refs_.spawn->ResetContainer();
    // Goes through the live bubbles rather than the grid, so that falling ones are released too.
    for (Bubble* b : BubbleUtils::LiveBubbles()) b->Release();
    for (auto& row : AllBubbles) std::fill(row.begin(), row.end(), nullptr);
    bubblesToDestroy.clear();
    explosiveBubbles.clear();
    matchList.clear();
}

void BubbleManager::OnBubbleLaunchedStoppedHandler(std::tuple<Bubble*, Bubble*> bubbleTuple) {
    // Stays false until AfterDeletionProcess finds bubbles left or a new level is loaded.
    IsReady = false;
    SfxRequest::Play(sounds_.impactSFX);
    StartCoroutine(PostLaunch(std::get<0>(bubbleTuple)));
}

void BubbleManager::AfterDeletionProcessSignal() {
    // The count of 1 only has to be above zero: it makes the process look for bubbles that have
    // lost their support.
    StartCoroutine(AfterDeletionProcess(1));
}

Engine::Task<> BubbleManager::PostLaunch(Bubble* launchedBubble) {
    co_await Engine::EndOfFrame();
    Engine::Log::Info("== POST LAUNCH ==");
    // A resolution still running may have dropped or popped the shot meanwhile: it then
    // matches nothing (and keeps its falling layer), but the board is still settled.
    if (IsLive(launchedBubble) && launchedBubble->HasFlag(BubbleFlag::Pinned)) {
        BubbleUtils::UpdateNeighbours(*launchedBubble);
        FollowBoard();
        if (dynamic_cast<ColorBubble*>(launchedBubble)) {
            Engine::Log::Info("Check matches..");
            CheckMatch(*launchedBubble);
        }
    }
    // Counts whatever is queued, not just this shot's match. With nothing queued, the search for
    // cut-off bubbles is skipped.
    int queued = static_cast<int>(bubblesToDestroy.size());
    if (queued > 0) co_await DestroyMarkedBubbles(launchedBubble);
    Engine::Log::Info("== END POST LAUNCH ==");
    co_await AfterDeletionProcess(queued);
}

// Queues the group around the bubble if it has at least three members and returns its size,
// otherwise 0. Special bubbles count: the shot, one of its colour and one special make three.
int BubbleManager::CheckMatch(Bubble& bubble) {
    auto* colour = dynamic_cast<ColorBubble*>(&bubble);
    if (!colour) return 0;
    bubble.AddFlag(BubbleFlag::MarkedForMatch);
    matchList = {&bubble};
    FindMatches(bubble, colour->Color());
    Engine::Log::Info("End match checking : " + std::to_string(matchList.size()));
    // Done before the size test, because a mark left on a group of two would hide it from the next
    // search.
    ClearMatchMarks();
    if (matchList.size() < 3) {
        matchList.clear();
        return 0;
    }
    for (Bubble* b : matchList) {
        bubblesToDestroy.push_back(b);
        b->IgnoreRaycast();
    }
    int count = static_cast<int>(matchList.size());
    matchList.clear();
    return count;
}

// A flood fill over the neighbour lists with its own stack. Marking a bubble when it is added
// keeps it from being counted twice. Special bubbles join the group but are not pushed, so the
// match does not spread through them: in red, red, special, red the last red is not reached by way
// of the special.
void BubbleManager::FindMatches(Bubble& start, int color) {
    std::vector<Bubble*> stack{&start};
    while (!stack.empty()) {
        Bubble* at = stack.back();
        stack.pop_back();
        for (Bubble* n : at->Neighbours) {
            // Only board bubbles match: a list can still name one that pops, falls or
            // went back to its pool.
            if (!IsLive(n) || !n->HasFlag(BubbleFlag::Pinned) ||
                n->HasFlag(BubbleFlag::MarkedForMatch))
                continue;
            auto* colour = dynamic_cast<ColorBubble*>(n);
            if (colour && colour->Color() == color) {
                n->AddFlag(BubbleFlag::MarkedForMatch);
                matchList.push_back(n);
                stack.push_back(n);
            } else if (n->IsSpecial()) {
                n->AddFlag(BubbleFlag::MarkedForMatch);
                matchList.push_back(n);
            }
        }
    }
}

void BubbleManager::ClearMatchMarks() {
    for (Bubble* b : matchList) b->ClearFlag(BubbleFlag::MarkedForMatch);
}

// Pops the queued bubbles and returns once none of them is still live and marked for deletion.
// Special bubbles go off in a parallel coroutine while the plain ones pop here.
Engine::Task<> BubbleManager::DestroyMarkedBubbles(Bubble* launchedBubble) {
    // Bubbles back in their pool count as missing: they would never pop.
    std::vector<Bubble*> unique;
    for (Bubble* b : bubblesToDestroy) {
        if (IsLive(b) && std::find(unique.begin(), unique.end(), b) == unique.end())
            unique.push_back(b);
    }
    // Taken before the queue is thinned out, so the wait at the end also covers specials and the
    // bubbles in their blasts. References are used because a bubble may be gone by then.
    std::vector<Engine::ObjectRef<Bubble>> waiting;
    for (Bubble* b : unique) waiting.push_back(b->RefAs<Bubble>());
    GridPosition origin = launchedBubble ? launchedBubble->GetGridPosition() : GridPosition{};
    // Specials first, then outwards from the shot: a bubble at distance 2, one at 1 and a special
    // at 3 become special, 1, 2.
    std::stable_sort(unique.begin(), unique.end(), [origin](const Bubble* a, const Bubble* b) {
        if (a->IsSpecial() != b->IsSpecial()) return a->IsSpecial();
        return GridDistance(a->GetGridPosition(), origin) <
               GridDistance(b->GetGridPosition(), origin);
    });
    bubblesToDestroy = unique;
    std::vector<ExplosiveBubble*> specials;
    for (Bubble* b : bubblesToDestroy) {
        if (auto* s = dynamic_cast<ExplosiveBubble*>(b)) specials.push_back(s);
    }
    bool anyExplosive = !specials.empty();
    if (anyExplosive) {
        std::erase_if(bubblesToDestroy, [](Bubble* b) { return b->IsSpecial(); });
        for (ExplosiveBubble* s : specials) {
            // Bubbles within a blast are left to the special, so they do not also pop and score as
            // plain matches.
            for (Bubble* affected : s->GetAffectedBubbles()) std::erase(bubblesToDestroy, affected);
        }
    }
    for (Bubble* b : bubblesToDestroy) b->AddFlag(BubbleFlag::MarkedForDeletion);
    explosiveBubbles = specials;
    StartCoroutine(DestroyExplosiveBubbles(specials));
    co_await DestroySimpleBubbles(anyExplosive);
    auto pending = [waiting]() {
        for (const auto& ref : waiting) {
            Bubble* b = ref.Get();
            if (IsLive(b) && b->HasFlag(BubbleFlag::MarkedForDeletion)) return true;
        }
        return false;
    };
    while (pending()) co_await Engine::NextFrame();
    co_await Engine::PhysicsStep();
    explosiveBubbles.clear();
}

// Sets off the specials 0.1 s apart, so three start at 0, 0.1 and 0.2 s. One blast may take out a
// later special, hence the references and the new Pinned test at each turn.
Engine::Task<> BubbleManager::DestroyExplosiveBubbles(std::vector<ExplosiveBubble*> specials) {
    std::vector<Engine::ObjectRef<Bubble>> refs;
    for (ExplosiveBubble* s : specials) refs.push_back(s->RefAs<Bubble>());
    for (auto& ref : refs) {
        Bubble* s = ref.Get();
        if (s && s->HasFlag(BubbleFlag::Pinned)) {
            s->AddFlag(BubbleFlag::MarkedForDeletion);
            std::erase(bubblesToDestroy, s);
            s->DestroyBubble();
        }
        co_await Engine::Seconds(0.1);
    }
}

Engine::Task<> BubbleManager::DestroySimpleBubbles(bool anyExplosive) {
    while (!bubblesToDestroy.empty()) {
        Bubble* b = bubblesToDestroy.front();
        bubblesToDestroy.erase(bubblesToDestroy.begin());
        // Tested at each turn, because a blast or a fall can take a bubble off the board while
        // this loop waits.
        if (IsLive(b) && b->HasFlag(BubbleFlag::Pinned) && !(anyExplosive && b->IsSpecial())) {
            _bubbleScoringSettings.SendScore(_bubbleScoringSettings._orbitMatch,
                                             b->GetTransform().Position());
            b->DestroyBubble();
        }
        // Long queues pop faster. With 30 queued, the first 9 pops are each followed by one
        // physics step, and from the tenth on, with 20 left, by 0.05 s.
        if (bubblesToDestroy.size() > 20) {
            co_await Engine::PhysicsStep();
        } else {
            co_await Engine::Seconds(0.05);
        }
    }
}

// Settles the board after a resolution. With bubbles left it reopens for the next shot, when empty
// it starts the clear, and after the end of the game it does neither.
Engine::Task<> BubbleManager::AfterDeletionProcess(int destroyCount) {
    Engine::Log::Info("== AFTER DELETION ==");
    if (destroyCount >= 1) {
        BubbleUtils::UpdateNeighbours(AllBubbles);
        co_await CheckSeparatedBubbles();
    }
    BubbleUtils::CheckColliders(AllBubbles);
    BubbleUtils::UpdateNeighbours(AllBubbles);
    co_await Engine::EndOfFrame();
    co_await Engine::EndOfFrame();
    int left = OccupiedCount();
    Engine::Log::Info("Bubbles left ? " + std::to_string(left));
    FollowBoard();
    if (left == 0 && !ended_) {
        // Two resolutions can end on the same empty board (a landing and a blast):
        // only the first clears it.
        if (clearing_) co_return;
        // Stays set until SetLevel or ResetGame, so IsReady remains false throughout the clear.
        clearing_ = true;
        SfxRequest::Play(sounds_.panelClearSFX);
        co_await WaitForFallingBubbles();
    } else if (!ended_) {
        IsReady = true;
    }
}

// Runs five passes, each waiting for its falling bubbles to finish, so that bubbles left hanging
// after one pass are caught by the next. A pass with nothing to drop costs one end of frame.
Engine::Task<> BubbleManager::CheckSeparatedBubbles() {
    for (int pass = 0; pass < 5; ++pass) {
        std::vector<Bubble*> falling = GetBubblesToFall();
        std::stable_sort(falling.begin(), falling.end(), [](const Bubble* a, const Bubble* b) {
            // Row numbers grow downwards, so the lowest bubbles start to fall first.
            return a->GetGridPosition().y > b->GetGridPosition().y;
        });
        std::vector<Engine::ObjectRef<Bubble>> refs;
        for (Bubble* b : falling) {
            // This layer is outside the neighbour search and aim masks, so a falling bubble
            // neither supports others nor stops a shot.
            b->GetGameObject().SetLayer(Layers::FallingBubble);
            b->Fall();
            refs.push_back(b->RefAs<Bubble>());
        }
        auto gone = [refs]() {
            for (const auto& ref : refs) {
                Bubble* b = ref.Get();
                if (b && b->GetGameObject().ActiveInHierarchy() && b->HasFlag(BubbleFlag::Falling))
                    return false;
            }
            return true;
        };
        while (!gone()) co_await Engine::NextFrame();
        co_await Engine::EndOfFrame();
    }
}

// Finds the pinned bubbles without a link to the ceiling. Old marks are cleared first, or a bubble
// connected in an earlier pass would still count as held. If 40 cells are taken and 40 bubbles
// connected, nothing falls and the scan is skipped.
std::vector<Bubble*> BubbleManager::GetBubblesToFall() {
    BubbleUtils::ClearCommonMarks(AllBubbles);
    std::vector<Bubble*> connected = BubbleUtils::GetConnectedBubbles();
    std::vector<Bubble*> falling;
    if (static_cast<int>(connected.size()) >= OccupiedCount()) return falling;
    for (auto row = AllBubbles.rbegin(); row != AllBubbles.rend(); ++row) {
        for (Bubble* b : *row) {
            // Row 0 is held by the ceiling itself and never falls.
            if (!b || !b->HasFlag(BubbleFlag::Pinned) || b->GetGridPosition().y == 0) continue;
            if (b->HasFlag(BubbleFlag::MarkedConnected) ||
                b->HasFlag(BubbleFlag::MarkedForDeletion))
                continue;
            falling.push_back(b);
        }
    }
    return falling;
}

// The grid is already empty here, but coloured bubbles may still be dropping, so the live bubbles
// are searched instead.
Engine::Task<> BubbleManager::WaitForFallingBubbles() {
    auto anyFalling = []() {
        for (Bubble* b : BubbleUtils::LiveBubbles()) {
            if (dynamic_cast<ColorBubble*>(b) && b->HasFlag(BubbleFlag::Falling)) return true;
        }
        return false;
    };
    while (anyFalling()) co_await Engine::NextFrame();
    co_await RelaunchedGame();
}

// Rewards the cleared board, empties it and loads the next level after 1.1 s with a caption. The
// end of the game is tested again after that wait, since it can come in between.
Engine::Task<> BubbleManager::RelaunchedGame() {
    if (ended_) co_return;
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(false);
    _bubbleScoringSettings.SendScore(_bubbleScoringSettings._levelFinished, refs_.boardScorePivot);
    EventManager::Get<GameEvent::TrackQuest>().Invoke(std::tuple<QuestType, QuestData, int>{
        QuestType::COMPLETE_CONDITION, QuestData::BUBBLE_BOARD, 1});
    ++levelsCleared_;
    ++sequenceEpoch_;
    if (refs_.cannon) refs_.cannon->ResetRelaunch();
    if (refs_.spawn) refs_.spawn->ResetRelaunch();
    DestroyAllBubbles();
    if (!_panelClearAvailableFlavor.empty()) {
        // This draws from the shared generator, so adding or removing a draw here changes the
        // random results that follow. An empty list draws nothing.
        caption_ =
            _panelClearAvailableFlavor[static_cast<std::size_t>(Engine::SharedRandom::RangeInt(
                0, static_cast<int>(_panelClearAvailableFlavor.size())))];
    }
    co_await Engine::Seconds(1.1);
    caption_.clear();
    if (ended_) co_return;
    SetLevel(false);
}

}  // namespace Velmora::Bubble
