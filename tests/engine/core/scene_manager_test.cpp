/*
 * Exercises loading and unloading of scenes that are registered as builder functions. Requests
 * return handles at once and the work happens in later frames, so the tests alternate between
 * asking, running frames and reading handles and journal. They fix the order of queued loads, what
 * a handle reports before and after its operation, and which scene receives new root objects. The
 * last test awaits a load from a coroutine on the main scheduler.
 */
#include "engine/core/scene_manager.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/tasks/scheduler.hpp"
#include "tests/engine/core/probe.hpp"

namespace Velmora::Engine::Testing {
namespace {

using Lines = std::vector<std::string>;

class SceneManagerTest : public ::testing::Test, public EngineFixture {
  protected:
    SceneManagerTest() {
        // Build index 0, like a first scene.
        SceneRegistry::Register("Init", [this](Scene&) { journal.Add("build Init"); });
        // Two roots with one child under the first make hierarchy order (canvas, button, camera)
        // visible in the journal. Registered second, this scene has build index 1.
        SceneRegistry::Register("Menu", [this](Scene&) {
            journal.Add("build Menu");
            GameObject& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<Probe>(journal, "canvas");
            GameObject::Create("Button", &canvas).AddComponent<Probe>(journal, "button");
            GameObject::Create("Camera").AddComponent<Probe>(journal, "camera");
        });
        SceneRegistry::Register("Managers", [this](Scene&) {
            journal.Add("build Managers");
            GameObject::Create("Session").AddComponent<Probe>(journal, "session");
        });
    }
};

TEST_F(SceneManagerTest, BuildIndexIsRegistrationOrder) {
    EXPECT_EQ(SceneRegistry::BuildIndexOf("Init"), 0);
    EXPECT_EQ(SceneRegistry::BuildIndexOf("Managers"), 2);
    // Register returns the index. Menu keeps 1 instead of moving to 3, although its builder is
    // replaced.
    EXPECT_EQ(SceneRegistry::Register("Menu", [](Scene&) {}), 1)
        << "re-registering keeps the index";
    EXPECT_EQ(*SceneRegistry::NameAt(1), "Menu");
    // Three names are registered, so 3 is the first index past the end and gives null.
    EXPECT_EQ(SceneRegistry::NameAt(3), nullptr);
}

TEST_F(SceneManagerTest, LoadCompletesInALaterFrameThenWakesTheSceneInHierarchyOrder) {
    RunFrames(1);
    SceneLoad load = SceneManager::LoadAsync("Menu");
    load.OnCompleted([this] { journal.Add("completed"); });
    EXPECT_TRUE(load.IsValid());
    EXPECT_FALSE(load.IsDone());
    EXPECT_EQ(load.GetScene(), nullptr);

    RunFrames(1);
    // The completion callback comes after the whole scene is awake. No Start or Update line
    // appears, so the new objects take no part in the updates of the frame that loads them.
    EXPECT_EQ(journal.Take(),
              (Lines{"build Menu", "canvas.Awake", "canvas.OnEnable", "button.Awake",
                     "button.OnEnable", "camera.Awake", "camera.OnEnable", "completed"}));
    ASSERT_TRUE(load.IsDone());
    Scene* menu = load.GetScene();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Name(), "Menu");
    EXPECT_EQ(menu->BuildIndex(), 1);
    // Canvas and Camera are roots, while Button is a child and is not counted.
    EXPECT_EQ(menu->RootCount(), 2u);
    EXPECT_EQ(&GameObject::Find("Button")->GetScene(), menu);

    bool lateCallback = false;
    load.OnCompleted([&] { lateCallback = true; });
    EXPECT_TRUE(lateCallback) << "a callback added after completion runs at once";
}

// Asks for a load from inside its Update, once.
class Loader : public Component {
  public:
    void Update() override {
        // A default handle is invalid and a requested one is valid, so the handle itself serves as
        // the flag that stops a second request.
        if (!load.IsValid()) {
            load = SceneManager::LoadAsync("Managers");
            askedIn = Time::FrameCount();
        }
    }
    SceneLoad load;
    std::uint64_t askedIn = 0;
};

TEST_F(SceneManagerTest, LoadAskedDuringAFrameIsNotDoneBeforeTheNextFrame) {
    auto& loader = GameObject::Create("Loader").AddComponent<Loader>();
    RunFrames(1);
    EXPECT_EQ(loader.askedIn, 1u);
    // The frame that made the request has ended by now, and the load still waits for the next one.
    EXPECT_FALSE(loader.load.IsDone());
    RunFrames(1);
    EXPECT_TRUE(loader.load.IsDone());
}

TEST_F(SceneManagerTest, HigherPriorityLoadsFirstAndLoadsCompleteOnePerFrame) {
    SceneLoad menu = SceneManager::LoadAsync("Menu", 0);
    // Requested second but with the highest priority, so it overtakes Menu. Menu and Init share
    // priority 0 and keep their request order, which gives Managers, Menu, Init over three frames.
    SceneLoad managers = SceneManager::LoadAsync("Managers", 100);
    SceneLoad init = SceneManager::LoadAsync("Init", 0);
    RunFrames(1);
    EXPECT_TRUE(managers.IsDone());
    EXPECT_FALSE(menu.IsDone());
    RunFrames(1);
    EXPECT_TRUE(menu.IsDone()) << "ties go in request order";
    EXPECT_FALSE(init.IsDone());
    RunFrames(1);
    EXPECT_TRUE(init.IsDone());
    EXPECT_EQ(SceneManager::PendingOperations(), 0u);
    std::vector<std::string> order;
    for (Scene* scene : SceneManager::LoadedScenes()) order.push_back(scene->Name());
    // Scenes are listed in the order they finished loading, not by build index, which would put
    // Init first.
    EXPECT_EQ(order, (Lines{"Managers", "Menu", "Init"}));
}

TEST_F(SceneManagerTest, UnloadDisablesEveryObjectBeforeDestroyingAnyAndInvalidatesTheHandle) {
    SceneLoad load = SceneManager::LoadAsync("Menu");
    // One frame loads the scene and a second one lets its components start, so the teardown below
    // runs on components in full use.
    RunFrames(2);
    journal.Take();

    SceneUnload unload = SceneManager::UnloadAsync(load);
    EXPECT_TRUE(unload.IsValid());
    EXPECT_FALSE(load.IsValid()) << "the load handle is no longer valid once its unload began";
    EXPECT_FALSE(SceneManager::UnloadAsync(load).IsValid()) << "no second unload";
    EXPECT_FALSE(unload.IsDone());

    RunFrames(1);
    EXPECT_TRUE(unload.IsDone());
    auto tail = journal.TakeWithout("FixedUpdate");
    // Updates of this frame come before the teardown, so only the last six lines matter: three
    // probes with two hooks each.
    Lines teardown(tail.end() - 6, tail.end());
    EXPECT_EQ(teardown, (Lines{"canvas.OnDisable", "button.OnDisable", "camera.OnDisable",
                               "canvas.OnDestroy", "button.OnDestroy", "camera.OnDestroy"}));
    // The old handle stays usable for questions and simply reports no scene.
    EXPECT_EQ(load.GetScene(), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("Menu"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas"), nullptr);
}

TEST_F(SceneManagerTest, UnloadByBuildIndexRemovesTheFirstScene) {
    SceneManager::LoadAsync(0);
    RunFrames(1);
    ASSERT_NE(SceneManager::GetSceneByBuildIndex(0), nullptr);
    // The first scene's own pattern: load the next one and unload itself back to back.
    SceneLoad managers = SceneManager::LoadAsync("Managers", 100);
    SceneUnload unload = SceneManager::UnloadByBuildIndex(0);
    EXPECT_TRUE(unload.IsValid());
    // The scene still exists at this point, but its unload has begun, so a second request gets an
    // invalid handle.
    EXPECT_FALSE(SceneManager::UnloadByBuildIndex(0).IsValid());
    RunFrames(1);
    EXPECT_TRUE(unload.IsDone());
    // One frame completes both operations, so an unload does not use up the single load that a
    // frame may finish.
    EXPECT_TRUE(managers.IsDone());
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(0), nullptr);
}

TEST_F(SceneManagerTest, UnloadingALoadStillQueuedCancelsIt) {
    SceneLoad load = SceneManager::LoadAsync("Menu");
    SceneUnload unload = SceneManager::UnloadAsync(load);
    RunFrames(2);
    // The unload counts as done although nothing was ever loaded, while the cancelled load never
    // reports done. Code that waits for that load has to check IsValid too.
    EXPECT_TRUE(unload.IsDone());
    EXPECT_FALSE(load.IsDone());
    EXPECT_FALSE(load.IsValid());
    EXPECT_TRUE(journal.lines.empty()) << "the builder never ran";
}

TEST_F(SceneManagerTest, UnknownSceneGivesAnInvalidHandleAndAnError) {
    int errors = Log::ErrorCount();
    SceneLoad load = SceneManager::LoadAsync("Nowhere");
    EXPECT_FALSE(load.IsValid());
    // An unregistered build index fails in the same way as an unknown name, and each adds one
    // error, hence the two expected below.
    EXPECT_FALSE(SceneManager::LoadAsync(42).IsValid());
    EXPECT_EQ(Log::ErrorCount(), errors + 2);
    // Passing an invalid handle on is allowed and gives another invalid handle.
    EXPECT_FALSE(SceneManager::UnloadAsync(load).IsValid());
}

TEST_F(SceneManagerTest, NewRootsGoToTheActiveScene) {
    GameObject& early = GameObject::Create("Early");
    EXPECT_EQ(early.GetScene().BuildIndex(), -1) << "with no scene, a stand-in holds loose objects";
    SceneLoad menu = SceneManager::LoadAsync("Menu");
    SceneLoad managers = SceneManager::LoadAsync("Managers");
    // Loads finish one per frame, so two requests need two frames. Menu was asked for first and is
    // therefore loaded first.
    RunFrames(2);
    EXPECT_EQ(&SceneManager::Active(), menu.GetScene())
        << "a loaded scene is preferred to the stand-in";
    ASSERT_TRUE(SceneManager::SetActive(*managers.GetScene()));
    EXPECT_EQ(&GameObject::Create("Loose").GetScene(), managers.GetScene());
    ASSERT_TRUE(SceneManager::SetActive(*menu.GetScene()));
    EXPECT_EQ(&SceneManager::Active(), menu.GetScene());
    // The same name is used twice on purpose of the check: each new root lands in whichever scene
    // is active when it is created.
    EXPECT_EQ(&GameObject::Create("Loose").GetScene(), menu.GetScene());

    // Menu is the active scene here, so its removal forces a new choice, and Managers is the one
    // left.
    SceneManager::UnloadAsync(menu);
    RunFrames(1);
    EXPECT_EQ(&SceneManager::Active(), managers.GetScene()) << "falls back to a loaded scene";
}

TEST_F(SceneManagerTest, ReparentingAcrossScenesMovesTheWholeSubtree) {
    SceneLoad menu = SceneManager::LoadAsync("Menu");
    SceneLoad managers = SceneManager::LoadAsync("Managers");
    RunFrames(2);
    GameObject* canvas = GameObject::Find("Canvas");
    // The new parent lives in Managers, so Canvas changes scene and takes Button along. Without
    // that, unloading Menu would destroy Button under its new parent.
    canvas->SetParent(GameObject::Find("Session"));
    EXPECT_EQ(&GameObject::Find("Button")->GetScene(), managers.GetScene());
    SceneManager::UnloadAsync(menu);
    RunFrames(1);
    EXPECT_NE(GameObject::Find("Button"), nullptr) << "it left the unloaded scene";
}

// The coroutine keeps its own copy of the handle but holds the vector by reference, so the vector
// must outlive the suspended task.
Task<> AwaitLoad(SceneLoad load, std::vector<std::uint64_t>& frames) {
    co_await load;
    frames.push_back(Time::FrameCount());
}

TEST_F(SceneManagerTest, AwaitingALoadResumesAfterItCompleted) {
    std::vector<std::uint64_t> frames;
    SceneLoad load = SceneManager::LoadAsync("Menu");
    Scheduler::Main().Spawn(AwaitLoad(load, frames));
    RunFrames(1);
    EXPECT_TRUE(load.IsDone());
    // The load is done in frame 1, but the waiting coroutine resumes in frame 2, which is the
    // number it records.
    EXPECT_TRUE(frames.empty());
    RunFrames(1);
    EXPECT_EQ(frames, std::vector<std::uint64_t>{2});

    Scheduler::Main().Spawn(AwaitLoad(load, frames));
    // No frame runs between Spawn and this check, so Spawn itself runs the task up to its first
    // suspension, and here there is none.
    EXPECT_EQ(frames.size(), 2u) << "a done load does not suspend";
}

}  // namespace
}  // namespace Velmora::Engine::Testing
