/*
 * Stores cards and piles in vectors and links them by index: a pile lists its cards, and a card
 * names its pile. AddCard and RemoveCard update both sides together, and AddCard also lays the
 * card out and queues events. The queries build on the same lists, with -1 standing for no card or
 * no pile. Cards must be created before they can be placed, and a new card belongs to no pile
 * until AddCard puts it in one.
 */
#include "client/games/solitaire/model/solitaire_board.hpp"

#include <algorithm>

#include "client/games/solitaire/model/pile_layout.hpp"

namespace Velmora::Solitaire {

namespace {
constexpr int kFoundationSize = 13;
}

// Creation order fixes the pile numbers. With four foundations and seven columns, the stock is 0,
// the waste 1, the foundations 2 to 5 and the columns 6 to 12.
SolitaireBoard::SolitaireBoard(int foundationCount, int tableauCount) {
    stockPile_ = AddPile(PileType::Stock, CardArrangement::Stack);
    wastePile_ = AddPile(PileType::Waste, CardArrangement::TopThree);
    for (int i = 0; i < foundationCount; ++i)
        foundationPiles_.push_back(AddPile(PileType::Foundation, CardArrangement::Stack));
    for (int i = 0; i < tableauCount; ++i)
        tableauPiles_.push_back(AddPile(PileType::Tableau, CardArrangement::Waterfall));
}

int SolitaireBoard::AddPile(PileType type, CardArrangement arrangement) {
    piles_.push_back(PileState{type, arrangement, {}, {}, false, false});
    return static_cast<int>(piles_.size()) - 1;
}

void SolitaireBoard::CreateFullDeck() {
    ClearDeck();
    for (int suit = 0; suit < kSuitCount; ++suit)
        for (int rank = 0; rank < kRankCount; ++rank)
            AddCardToDeck(static_cast<Suits>(suit), static_cast<Types>(rank));
}

// Entries are taken as given, duplicates included; FindCard then returns the first match.
void SolitaireBoard::CreateDeck(std::span<const DeckTuple> deck) {
    ClearDeck();
    for (const DeckTuple& entry : deck) AddCardToDeck(entry.suit, entry.type);
}

int SolitaireBoard::AddCardToDeck(Suits suit, Types type) {
    CardState card;
    card.suit = suit;
    card.type = type;
    // The card takes the stock's position but is not in the stock: its pile stays -1.
    card.position = Pile(stockPile_).position;
    cards_.push_back(card);
    const int index = static_cast<int>(cards_.size()) - 1;
    cardOrder_.push_back(index);
    return index;
}

// Only the cards go. The piles keep their positions and scored flags, and queued events stay
// queued.
void SolitaireBoard::ClearDeck() {
    for (PileState& pile : piles_) pile.cards.clear();
    cards_.clear();
    cardOrder_.clear();
}

int SolitaireBoard::FindCard(Suits suit, Types type) const {
    for (int i = 0; i < CardCount(); ++i)
        if (cards_[i].suit == suit && cards_[i].type == type) return i;
    return -1;
}

void SolitaireBoard::SetPilePosition(int pile, Engine::Vector3 position) {
    Pile(pile).position = position;
    // Going from the bottom up matters in a cascade, where each card is placed from the one
    // beneath it, which must have moved already.
    for (int card : Pile(pile).cards) UpdateCardPosition(pile, card);
}

// Judges only whether the pile would take the card. Whether the card may leave its present place
// is for IsMoveable to say, so a face-down card can pass here.
bool SolitaireBoard::CanAddCard(int pile, int card) const {
    if (card < 0 || card >= CardCount()) return false;
    const PileState& p = Pile(pile);
    const CardState& c = Card(card);
    const int top = GetTopCard(pile);
    switch (p.type) {
        case PileType::Stock:
        case PileType::Waste:
            return false;
        case PileType::Foundation:
            if (top < 0) return c.type == Types::Ace;
            // A foundation topped by the Five of Spades takes only the Six of Spades. The IsOnTop
            // test keeps a card with others above it from bringing them along.
            return Card(top).suit == c.suit &&
                   RankNumber(c.type) == RankNumber(Card(top).type) + 1 && IsOnTop(card);
        case PileType::Tableau:
            // Any rank may start an empty column, not just a King. Otherwise the ranks descend in
            // alternating colours: a red Eight takes a black Seven.
            if (top < 0) return true;
            return RankNumber(Card(top).type) == RankNumber(c.type) + 1 &&
                   IsRed(Card(top).suit) != IsRed(c.suit);
    }
    return false;
}

int SolitaireBoard::GetTopCard(int pile) const {
    const auto& cards = Pile(pile).cards;
    return cards.empty() ? -1 : cards.back();
}

int SolitaireBoard::GetBottomCard(int pile) const {
    const auto& cards = Pile(pile).cards;
    return cards.empty() ? -1 : cards.front();
}

// Only the facing of the cards is tested, not whether their ranks and colours form a sequence.
std::vector<int> SolitaireBoard::GetMovableStack(int pile) const {
    std::vector<int> stack;
    const auto& cards = Pile(pile).cards;
    for (auto it = cards.rbegin(); it != cards.rend() && Card(*it).isFaceUp; ++it)
        stack.push_back(*it);
    return stack;
}

std::vector<int> SolitaireBoard::GetCardsBelow(int pile, int card) const {
    const auto& cards = Pile(pile).cards;
    auto it = std::find(cards.begin(), cards.end(), card);
    if (it == cards.end()) return {};
    return {it, cards.end()};
}

bool SolitaireBoard::HasFaceDownCardBeneath(int pile, int card) const {
    const auto& cards = Pile(pile).cards;
    auto it = std::find(cards.begin(), cards.end(), card);
    if (it == cards.end() || it == cards.begin()) return false;
    // Only the card directly underneath counts, not face-down cards further down.
    return !Card(*(it - 1)).isFaceUp;
}

bool SolitaireBoard::HasFaceUpCards(int pile) const {
    const auto& cards = Pile(pile).cards;
    return std::any_of(cards.begin(), cards.end(), [&](int c) { return Card(c).isFaceUp; });
}

bool SolitaireBoard::AllCardsFlipped(int pile) const {
    const auto& cards = Pile(pile).cards;
    // An empty pile counts as flipped, which lets IsWinPosition accept columns that are already
    // cleared.
    return std::all_of(cards.begin(), cards.end(), [&](int c) { return Card(c).isFaceUp; });
}

bool SolitaireBoard::WouldBeEmptyAfterMoving(int pile, const std::vector<int>& movableCards) const {
    // Only the sizes are compared, so the list must come from this same pile. An empty pile gives
    // false, since nothing would be moved.
    return !movableCards.empty() && movableCards.size() == Pile(pile).cards.size();
}

int SolitaireBoard::GetTopFaceUpCard(int pile) const {
    const auto& cards = Pile(pile).cards;
    for (auto it = cards.rbegin(); it != cards.rend(); ++it)
        if (Card(*it).isFaceUp) return *it;
    return -1;
}

int SolitaireBoard::IndexInPile(int card) const {
    const CardState& c = Card(card);
    if (c.pile < 0) return -1;
    const auto& cards = Pile(c.pile).cards;
    auto it = std::find(cards.begin(), cards.end(), card);
    return it == cards.end() ? -1 : static_cast<int>(it - cards.begin());
}

bool SolitaireBoard::IsMoveable(int card) const {
    if (card < 0 || card >= CardCount()) return false;
    const CardState& c = Card(card);
    if (!c.isUsable || c.pile < 0) return false;
    // In the waste only the top card can move. Elsewhere any usable face-up card can, including
    // one in the middle of a run or on a foundation.
    if (Pile(c.pile).type == PileType::Waste) return IsOnTop(card) && c.isFaceUp;
    return c.isFaceUp;
}

bool SolitaireBoard::IsOnTop(int card) const {
    const CardState& c = Card(card);
    return c.pile >= 0 && GetTopCard(c.pile) == card;
}

bool SolitaireBoard::IsDrawable(int card) const {
    const CardState& c = Card(card);
    return c.isUsable && c.pile == stockPile_ && IsOnTop(card) && !c.isFaceUp;
}

void SolitaireBoard::AddCard(int pile, int card) {
    if (card < 0 || card >= CardCount()) return;
    CardState& c = Card(card);
    // Detaching first keeps the card from being listed twice. A card added to the pile it is
    // already in ends up on top.
    if (c.pile >= 0) RemoveCard(c.pile, card);
    c.pile = pile;
    PileState& p = Pile(pile);
    p.cards.push_back(card);
    Emit({BoardEvent::Kind::CardPlaced, card, pile});
    // Up to three fanned cards each keep the slot of their index, so placing the new one is
    // enough. A fourth card shifts the earlier ones, and the last three must all be laid out
    // again.
    if (p.arrangement == CardArrangement::TopThree && p.cards.size() > 3)
        UpdateTopThree(pile);
    else
        UpdateCardPosition(pile, card);

    // The flag outlives later removals, so taking the thirteenth card off and putting it back does
    // not score again.
    if (p.type == PileType::Foundation && !p.foundationChecked &&
        p.cards.size() == static_cast<std::size_t>(kFoundationSize)) {
        p.foundationChecked = true;
        EmitScore(ScoreEntry::FinishFoundation, -1, pile);
        Emit({BoardEvent::Kind::FoundationCompleted, card, pile});
    }
}

void SolitaireBoard::AddCards(int pile, const std::vector<int>& cards) {
    for (int card : cards) AddCard(pile, card);
}

void SolitaireBoard::RemoveCard(int pile, int card) {
    if (card < 0 || card >= CardCount()) return;
    PileState& p = Pile(pile);
    auto it = std::find(p.cards.begin(), p.cards.end(), card);
    // A card that is not in this pile is left alone, so its link to another pile survives a
    // mistaken call.
    if (it == p.cards.end()) return;
    p.cards.erase(it);
    Card(card).pile = -1;
    // Going from four cards to three moves the remaining ones back to slots 0, 1 and 2. With fewer
    // left, their slots do not change.
    if (p.arrangement == CardArrangement::TopThree && p.cards.size() >= 3) UpdateTopThree(pile);
}

void SolitaireBoard::RemoveCards(int pile, const std::vector<int>& cards) {
    for (int card : cards) RemoveCard(pile, card);
}

// Cards become detached but keep their facing and position, and no event is queued.
void SolitaireBoard::ResetPile(int pile) {
    for (int card : Pile(pile).cards) Card(card).pile = -1;
    Pile(pile).cards.clear();
}

void SolitaireBoard::UpdateTopThree(int pile) {
    const auto& cards = Pile(pile).cards;
    const std::size_t first = cards.size() >= 3 ? cards.size() - 3 : 0;
    for (std::size_t i = first; i < cards.size(); ++i) UpdateCardPosition(pile, cards[i]);
}

void SolitaireBoard::UpdateCardPosition(int pile, int card) {
    const PileState& p = Pile(pile);
    auto it = std::find(p.cards.begin(), p.cards.end(), card);
    if (it == p.cards.end()) return;
    const int index = static_cast<int>(it - p.cards.begin());
    std::optional<PileLayout::Previous> previous;
    // The neighbour's stored position is used as it stands, so it must be up to date before this
    // card is placed.
    if (index > 0) {
        const CardState& prev = Card(p.cards[index - 1]);
        previous = PileLayout::Previous{prev.position, prev.isFaceUp};
    }
    Card(card).position = PileLayout::CalculateCardPosition(
        p.arrangement, p.position, index, static_cast<int>(p.cards.size()), previous);
}

void SolitaireBoard::SetFaceUp(int card, bool faceUp) {
    CardState& c = Card(card);
    if (c.isFaceUp == faceUp) return;
    c.isFaceUp = faceUp;
    Emit({BoardEvent::Kind::CardFlipped, card, c.pile});
}

bool SolitaireBoard::IsConsistent() const {
    // The starting value -1 equals the pile of a detached card, so the final comparison covers
    // both placed and detached cards.
    std::vector<int> seen(cards_.size(), -1);
    for (int pile = 0; pile < PileCount(); ++pile) {
        for (int card : Pile(pile).cards) {
            if (card < 0 || card >= CardCount() || seen[card] != -1) return false;
            seen[card] = pile;
        }
    }
    for (int card = 0; card < CardCount(); ++card)
        if (Card(card).pile != seen[card]) return false;
    return true;
}

std::vector<BoardEvent> SolitaireBoard::TakeEvents() {
    std::vector<BoardEvent> taken;
    // The swap empties the queue while handing it over, so each event is delivered once.
    taken.swap(events_);
    return taken;
}

}  // namespace Velmora::Solitaire
