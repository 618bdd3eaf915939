/*
 * Tests cosmetics from the rules for picture keys to the widgets that show, sell and equip them. A
 * fake picture store holds each load back until the test releases its key, so a test decides when
 * and in what order pictures arrive. The fixture makes that store the current one, sends the log
 * to a temporary file and creates the session that previews read the equipped look from. Tests
 * then compare requested keys, textures, log lines and button states. The plain tests at either
 * end call static rules or check that the shipped art exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "client/backend/account/account_manager.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/global_variables.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/meta/cosmetics/cosmetic_button_ui.hpp"
#include "client/meta/cosmetics/cosmetic_shelf.hpp"
#include "client/meta/cosmetics/customization_popup.hpp"
#include "client/meta/shared/avatar_preview.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/settings/content_root.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_test_fixture.hpp"

namespace Velmora {
namespace {

::Velmora::Ref<Cosmetic> Item(int id, const char* type, const char* path, float price = 50) {
    auto cosmetic = std::make_shared<Cosmetic>();
    cosmetic->cosmetic_id = id;
    cosmetic->type = type;
    cosmetic->image_path = path;
    cosmetic->price = price;
    cosmetic->name = std::string("item ") + std::to_string(id);
    return cosmetic;
}

// Reduces a list to its ids in order, so that one comparison checks both content and sequence.
std::vector<int> Ids(const RefList<Cosmetic>& cosmetics) {
    std::vector<int> ids;
    for (const auto& c : cosmetics) ids.push_back(c->cosmetic_id);
    return ids;
}

// Pictures that arrive only when the test releases them, in the order it chooses; a key
// named "missing/..." is never found.
class FakeAssetStore : public Engine::AssetStore {
  public:
    // Keys whose pictures may arrive. A key stays here once released, so a later fetch of it need
    // not wait for another release.
    std::set<std::string> released;
    // Keys that got as far as a fetch, noted before the wait begins, so a key refused earlier
    // leaves no trace here.
    std::vector<std::string> asked;

    // Derives a repeatable id from the key, so a test can work out the expected texture without
    // asking the store. The remainder lies between 0 and 99999, and adding 1 keeps the id away
    // from 0.
    static Engine::TextureId TextureOf(const std::string& key) {
        return static_cast<Engine::TextureId>(std::hash<std::string>{}(key) % 100000 + 1);
    }

  protected:
    // Notes the key, then stays suspended until the test releases it. The key is taken by value
    // because the coroutine outlives the call that started it. A key under "missing/" also waits
    // for its release and then ends with an error in place of a texture.
    Engine::Task<Picture> Fetch(std::string key) override {
        asked.push_back(key);
        std::function<bool()> arrived = [this, key] { return released.count(key) > 0; };
        co_await Engine::Until(arrived);
        if (key.starts_with("missing/")) co_return Picture{{}, "not found"};
        co_return Picture{{TextureOf(key), std::nullopt, {128, 128}}, {}};
    }
};

class CosmeticsTest : public Engine::Testing::UiFixture {
  protected:
    // The fake store is made current before a test can create a preview, so that picture requests
    // reach it from the start.
    void SetUp() override {
        UiFixture::SetUp();
        Engine::AssetStore::SetCurrent(&store);
        session = &Engine::GameObject::Create("Session").AddComponent<SessionManager>();
        parent = &Engine::GameObject::Create("Parent");
        AccountManager::Instance().Reset();
        Engine::Log::SetFile(logFile);
    }
    // The log is turned away from the file before the file is removed. The store pointer is
    // cleared here because the store is a member of this fixture and is destroyed soon after.
    void TearDown() override {
        Engine::Log::SetFile({});
        std::filesystem::remove(logFile);
        AccountManager::Instance().Reset();
        Engine::AssetStore::SetCurrent(nullptr);
        UiFixture::TearDown();
    }
    // Signs in account 7 as a guest or as a registered player. Tiles and the customization popup
    // behave differently for the two.
    void Become(bool guest) {
        auto account = std::make_shared<Account>();
        account->id = 7;
        account->IsGuestAccount = guest;
        AccountManager::Instance().SetAccount(account);
    }
    // Runs two frames after the release, so that the suspended fetch can see its key and the
    // waiting layer can take the picture before the test looks.
    void Release(const std::string& key) {
        store.released.insert(key);
        Frames(2);
    }
    // Reads the whole file afresh at each call, so the text also holds lines from earlier steps of
    // the same test.
    std::string Log() const {
        std::ifstream in(logFile);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    FakeAssetStore store;
    SessionManager* session = nullptr;
    Engine::GameObject* parent = nullptr;
    std::filesystem::path logFile = std::filesystem::temp_directory_path() /
                                    ("velmora-cosmetics-" + std::to_string(::getpid()));
};

TEST(AssetKeyTest, OnlyRelativePngCatalogueKeysAreValid) {
    // Hyphens, underscores, digits and extra dots are fine inside a name, and a key needs no
    // folder.
    for (const char* key :
         {"avatar/Icon_Fox.png", "borders/Border_Gold_Front.png", "a.png", "x-y/z_1.2.png"})
        EXPECT_TRUE(Engine::AssetStore::IsValidKey(key)) << key;
    // The refused keys cover steps to a parent or the same folder, absolute paths, empty segments,
    // hidden or nameless files, spaces, backslashes, percent signs, web addresses and an extension
    // in capitals.
    for (const char* key :
         {"../x.png", "/abs.png", "a.p", "a b.png", "a/../b.png", "a//b.png", ".hidden.png",
          "a/./b.png", "", ".png", "avatar/Fox.PNG", "http://evil/x.png", "a\\b.png", "a%2e.png"})
        EXPECT_FALSE(Engine::AssetStore::IsValidKey(key)) << key;
}

TEST(CosmeticShelfTest, SellsTheUnownedBuyablesStablyByPrice) {
    const RefList<Cosmetic> catalogue{
        Item(1, "avatar", "a.png", 0),      Item(2, "avatar", "b.png", 300),
        Item(3, "border", "c.png", 50),     Item(4, "avatar", "d.png", 1),
        Item(5, "background", "e.png", 50), Item(6, "avatar", "f.png", 20),
        Item(7, "border", "g.png", 50)};
    // Item 6 costs 20, items 3, 5 and 7 cost 50 and item 2 costs 300, which gives this order. A
    // sort that is not stable could mix up the three at 50.
    EXPECT_EQ(Ids(CosmeticShelf::ForSale(catalogue, {})), (std::vector<int>{6, 3, 5, 7, 2}))
        << "prices 0 and 1 are never listed; equal prices keep catalogue order";
    // The owned item is a different object with the same id, so ownership cannot be a comparison
    // of pointers. The null entry must be passed over without harm.
    EXPECT_EQ(Ids(CosmeticShelf::ForSale(catalogue, {Item(3, "border", "c.png"), nullptr})),
              (std::vector<int>{6, 5, 7, 2}));
}

TEST_F(CosmeticsTest, LayersTakeTheirTypesKeysAndBordersSplitInTwo) {
    // The suffix goes in front of the extension, so one catalogue key names two files.
    EXPECT_EQ(AvatarPreview::BorderLayerKey("borders/Gold.png", "_Front"),
              "borders/Gold_Front.png");
    EXPECT_EQ(AvatarPreview::BorderLayerKey("borders/Gold.png", "_Back"), "borders/Gold_Back.png");
    AvatarPreview& preview = AvatarPreview::Create(*parent);
    // The border is given before the avatar, yet each lands in its own layer: 0 is the background,
    // 1 the border's back, 2 the avatar and 3 the border's front. The avatar thus sits between the
    // two border halves. The type without an item falls back to its built-in look.
    preview.DisplayCosmetics(RefList<Cosmetic>{Item(8, "border", "borders/Gold.png"),
                                               Item(9, "avatar", "avatar/Fox.png")});
    EXPECT_EQ(preview.Layer(0).Requested(), "backgrounds/Background_Guest.png");
    EXPECT_EQ(preview.Layer(1).Requested(), "borders/Gold_Back.png");
    EXPECT_EQ(preview.Layer(2).Requested(), "avatar/Fox.png");
    EXPECT_EQ(preview.Layer(3).Requested(), "borders/Gold_Front.png");
    EXPECT_EQ(Ids(preview.GetDisplayedCosmetics()), (std::vector<int>{0, 9, 8}))
        << "the background is the built-in default, id 0";

    // This look has a picture for the background only. The other layers must give up their earlier
    // keys and switch their image objects off, or the old avatar and border would stay visible.
    preview.DisplayCosmetics(GlobalVariables::WaitingCosmetics());
    EXPECT_EQ(preview.Layer(0).Requested(), "backgrounds/Border_dots.png");
    for (int layer : {1, 2, 3}) {
        EXPECT_EQ(preview.Layer(layer).Requested(), "") << layer;
        EXPECT_FALSE(preview.Layer(layer).GetImage()->GetGameObject().ActiveSelf()) << layer;
    }
}

// A preview that follows the equipped look redraws on OnUpdateAvatar and when enabled; others
// keep what they were given.
TEST_F(CosmeticsTest, AFollowingPreviewShowsTheEquippedLook) {
    // The second argument makes the preview follow the equipped look. Without it the preview
    // changes only through the display calls made on it.
    AvatarPreview& follows = AvatarPreview::Create(*parent, true);
    AvatarPreview& fixed = AvatarPreview::Create(*parent);
    fixed.DisplayCosmetic(Item(6, "avatar", "avatar/Fixed.png"));
    EXPECT_EQ(follows.AvatarPath(), "avatar/Icon_Guest.png") << "nothing equipped: the default";
    // The list is changed before the event is raised, because the following preview takes its look
    // from the session when the event reaches it.
    session->EquippedCosmetics() = {Item(4, "avatar", "avatar/Fox.png")};
    EventManager::Get<GameEvent::OnUpdateAvatar>().Invoke();
    EXPECT_EQ(follows.AvatarPath(), "avatar/Fox.png");
    EXPECT_EQ(fixed.AvatarPath(), "avatar/Fixed.png");
    // While the preview is off, the change to the owl passes it by. It has to catch up when
    // switched on, or it would go on showing the fox after its screen is opened again.
    follows.GetGameObject().SetActive(false);
    session->EquippedCosmetics() = {Item(5, "avatar", "avatar/Owl.png")};
    EventManager::Get<GameEvent::OnUpdateAvatar>().Invoke();
    EXPECT_EQ(follows.AvatarPath(), "avatar/Fox.png") << "a disabled preview does not listen";
    follows.GetGameObject().SetActive(true);
    EXPECT_EQ(follows.AvatarPath(), "avatar/Owl.png") << "it redraws on enable";
}

// Loads finish in any order: the latest request of a layer wins.
TEST_F(CosmeticsTest, ASlowerEarlierPictureNeverOverwritesALaterOne) {
    AvatarPreview& preview = AvatarPreview::Create(*parent);
    auto a = Item(5, "avatar", "avatar/A.png"), b = Item(6, "avatar", "avatar/B.png");
    preview.DisplayCosmetic(a);
    // This frame lets the load of A start, so that it is already under way when B replaces it.
    Frames(1);
    preview.DisplayCosmetic(b);
    // B arrives first and is shown. A then arrives for a request that is no longer the layer's
    // latest and must be dropped.
    Release("avatar/B.png");
    Release("avatar/A.png");
    Engine::Image* avatar = preview._avatar;
    EXPECT_EQ(avatar->GetSprite().texture, FakeAssetStore::TextureOf("avatar/B.png"));
    EXPECT_EQ(preview.Layer(2).Shown(), "avatar/B.png");
    EXPECT_EQ(Ids(preview.GetDisplayedCosmetics()), std::vector<int>{6})
        << "what shows is what gets equipped";

    // A destroyed preview is left alone by its pictures' arrivals.
    AvatarPreview& gone = AvatarPreview::Create(*parent);
    gone.DisplayCosmetic(Item(7, "avatar", "avatar/C.png"));
    // One frame puts the load in flight and the frame after the destroy lets the object go, so the
    // picture arrives with nobody left to take it. There is no expectation to check: the step
    // passes if that arrival does no harm.
    Frames(1);
    Engine::World::Destroy(gone.GetGameObject());
    Frames(1);
    Release("avatar/C.png");
}

TEST_F(CosmeticsTest, AnUnshownPictureIsLoggedAndLeavesTheImageAsItWas) {
    AvatarPreview& preview = AvatarPreview::Create(*parent);
    // A good picture is shown first, so that there is something to keep when the next avatar
    // fails.
    preview.DisplayCosmetic(Item(5, "avatar", "avatar/A.png"));
    Release("avatar/A.png");
    preview.DisplayCosmetic(Item(6, "avatar", "missing/B.png"));
    // This key breaks the key rules and the one before it is merely not found. Both end in the
    // same log line, but only the well-formed one is fetched.
    preview.DisplayCosmetic(Item(7, "background", "../x.png"));
    Release("missing/B.png");
    Frames(2);
    EXPECT_EQ(preview._avatar->GetSprite().texture, FakeAssetStore::TextureOf("avatar/A.png"));
    const std::string log = Log();
    EXPECT_NE(log.find("<color=red>Wrong path given for cosmetic missing/B.png</color>"),
              std::string::npos);
    EXPECT_NE(log.find("<color=red>Wrong path given for cosmetic ../x.png</color>"),
              std::string::npos);
    EXPECT_EQ(std::count(store.asked.begin(), store.asked.end(), "../x.png"), 0)
        << "an invalid key never reaches the store";

    // A tile words its failure differently from a preview and keeps its avatar image visible.
    CosmeticButtonUI& tile = CosmeticButtonUI::Create(*parent);
    tile.DisplayCosmetic(Item(8, "avatar", "missing/C.png"), true);
    Release("missing/C.png");
    EXPECT_NE(Log().find("<color=red>Wrong path given/Cosmetic not found - for cosmetic "
                         "missing/C.png</color>"),
              std::string::npos);
    EXPECT_TRUE(tile._avatar->GetGameObject().ActiveSelf()) << "the placeholder shows";
}

TEST_F(CosmeticsTest, TilesArePressableByRegisteredPlayersOnlyAndHiddenOnesAreDark) {
    // The first two fields are the input and the rest is what the tile must show. Hiding turns
    // both buttons off and tints the border black but leaves the price opaque. A guest also gets
    // dead buttons, yet sees the true colours with a faded price.
    struct Case {
        bool guest, hidden;
        bool buy, tile;
        float priceAlpha;
        Engine::Color tint;
    };
    const Case cases[] = {
        {false, false, true, true, 1.0f, Engine::Color::White()},
        {false, true, false, false, 1.0f, Engine::Color::Black()},
        {true, false, false, false, CosmeticButtonUI::kGuestPriceOpacity, Engine::Color::White()},
    };
    for (const Case& c : cases) {
        // The account is set before the tile is made and filled, because the tile's buttons and
        // price opacity depend on who is signed in.
        Become(c.guest);
        CosmeticButtonUI& tile = CosmeticButtonUI::Create(*parent);
        int pressed = 0;
        tile.DisplayCosmetic(Item(9, "border", "borders/Gold.png", 50), true);
        tile.SetupCallback([&pressed](const auto&) { ++pressed; });
        // A border is two pictures, and both must have arrived before the tints are compared.
        Release("borders/Gold_Back.png");
        Release("borders/Gold_Front.png");
        tile.Hide(c.hidden);
        EXPECT_EQ(tile.GetGameObject().Name(), "Cosmetic9");
        EXPECT_EQ(tile._priceText->GetText(), "50<sprite=5>");
        EXPECT_EQ(tile._buyButton->IsInteractable(), c.buy);
        EXPECT_EQ(tile._tileButton->IsInteractable(), c.tile);
        EXPECT_FLOAT_EQ(tile._priceText->GetColor().a, c.priceAlpha);
        EXPECT_EQ(tile._borderFront->GetColor(), c.tint);
        EXPECT_EQ(tile._borderBack->GetColor(), c.tint);
        // The click is sent even when the button is disabled, so a count of 0 shows that the press
        // is stopped before the callback.
        tile._buyButton->Click();
        EXPECT_EQ(pressed, c.buy ? 1 : 0);
        EXPECT_EQ(tile.LayerPath(CosmeticType::Border, false), "borders/Gold_Back.png");
        Engine::World::Destroy(tile.GetGameObject());
        Frames(1);
    }
}

TEST_F(CosmeticsTest, ClosingEquipsOnlyWhatChangedAndNeverTheBuiltInLooks) {
    auto avatar = Item(1, "avatar", "a.png"), border = Item(2, "border", "b.png");
    auto fox = Item(4, "avatar", "f.png"), gold = Item(7, "border", "g.png");
    auto builtIn = Item(0, "background", "bg.png");
    // An item is sent when it is shown, is not already equipped and is not built in. With items 4
    // and 2 shown over 1 and 2 equipped, only 4 is sent. The built-in background has id 0 and is
    // left out although no background is equipped.
    struct Case {
        const char* name;
        RefList<Cosmetic> shown, equipped;
        std::vector<int> sent;
    };
    const Case cases[] = {
        {"no change", {avatar, border}, {avatar, border}, {}},
        {"one type changed", {fox, border}, {avatar, border}, {4}},
        {"two types changed", {fox, gold}, {avatar, border}, {4, 7}},
        {"built-in looks are never equipped", {builtIn, fox}, {fox}, {}},
        {"nothing equipped yet", {avatar}, {}, {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ids(CustomizationPopup::ToEquip(c.shown, c.equipped)), c.sent) << c.name;
}

TEST_F(CosmeticsTest, AGuestsCustomizationSendsNothing) {
    Become(true);
    // Both lists are set but empty, so the avatar picked below differs from what is equipped. The
    // count of 0 therefore tests the guest rule and not an unchanged look.
    session->SetCosmetics(RefList<Cosmetic>{}, RefList<Cosmetic>{});
    auto& popup = Engine::GameObject::Create("Customization").AddComponent<CustomizationPopup>();
    // The popup is added as a bare component without a builder, so its preview must be supplied
    // before it is shown.
    popup._preview = &AvatarPreview::Create(*parent);
    popup.Show();
    popup.OnCosmeticSelected(Item(4, "avatar", "f.png"));
    popup.Hide();
    EXPECT_EQ(popup.EquipsSent(), 0);
}

// Every picture key the shipped catalogues and the built-in looks name is in content/art/,
// borders in both halves.
TEST(CosmeticArtTest, EveryCatalogueKeyHasItsPictures) {
    // Shipped content lies under this root, while the end-to-end catalogue is reached through the
    // root's parent folder.
    const auto root = Engine::ContentRoot::Get();
    std::vector<std::pair<std::string, std::string>> keys;  // type, key
    for (const auto& catalogue :
         {root / "catalogue" / "cosmetics.json",
          root.parent_path() / "tests" / "e2e" / "catalogue" / "meta" / "cosmetics.json"}) {
        std::ifstream in(catalogue);
        // A catalogue that cannot be opened or read makes the parser throw, so a missing file
        // fails the test and does not count as an empty list.
        const auto items = nlohmann::json::parse(in);
        for (const auto& item : items) keys.emplace_back(item["type"], item["image_path"]);
    }
    // Built-in looks are checked along with the catalogues. Those with an empty path stand for a
    // layer without a picture and are skipped.
    for (const auto& looks :
         {GlobalVariables::DefaultCosmetics(), GlobalVariables::WaitingCosmetics()})
        for (const auto& look : looks)
            if (!look->image_path->empty()) keys.emplace_back(*look->type, *look->image_path);
    // Guards the loop below, which would pass without checking anything if the lists came out
    // empty.
    ASSERT_GT(keys.size(), 12u);
    for (const auto& [type, key] : keys) {
        ASSERT_TRUE(Engine::AssetStore::IsValidKey(key)) << key;
        std::vector<std::string> files{key};
        // For a border only the two halves must exist. The catalogue key itself, such as
        // "borders/Gold.png", need not be a file.
        if (type == "border")
            files = {AvatarPreview::BorderLayerKey(key, "_Front"),
                     AvatarPreview::BorderLayerKey(key, "_Back")};
        for (const auto& file : files)
            EXPECT_TRUE(std::filesystem::is_regular_file(root / "art" / file)) << file;
    }
}

}  // namespace
}  // namespace Velmora
