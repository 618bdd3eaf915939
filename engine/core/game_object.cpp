/*
 * Builds and edits the tree of scene objects, where a parent's child list or a scene's root list
 * owns each node through a unique_ptr. Moving a node means taking that pointer out of one list and
 * putting it into another, while parent_ and scene_ are raw back links that must be kept in step.
 * Changes that can alter whether components are active end in a World refresh, except during a
 * build, when the refresh is left out. Lookups walk the same lists in order and return the first
 * match.
 */
#include "engine/core/game_object.hpp"

#include <algorithm>

#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace Velmora::Engine {

namespace {

constexpr int kLayerCount = 32;

GameObject* FindInSubtree(GameObject& object, std::string_view name, bool byTag) {
    // An inactive object hides its whole subtree, so the search turns back here without visiting
    // the children.
    if (!object.ActiveInHierarchy()) return nullptr;
    if ((byTag ? object.Tag() : object.Name()) == name) return &object;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (GameObject* found = FindInSubtree(object.Child(i), name, byTag)) return found;
    }
    return nullptr;
}

GameObject* FindInScenes(std::string_view name, bool byTag) {
    for (Scene* scene : SceneManager::LoadedScenes()) {
        for (GameObject* root : scene->RootObjects()) {
            if (GameObject* found = FindInSubtree(*root, name, byTag)) return found;
        }
    }
    return nullptr;
}

}  // namespace

GameObject::GameObject(std::string name, Scene& scene)
    : instanceId_(World::NextInstanceId()),
      name_(std::move(name)),
      scene_(&scene),
      transform_(*this),
      alive_(std::make_shared<const int>(0)) {}

GameObject::~GameObject() {
    // References to this object read null before any child or component destructor runs.
    alive_.reset();
    // Children first, so no child outlives its parent; then the components.
    children_.clear();
    components_.clear();
    ++componentsVersion_;
    // transform_ is a member, so it still exists here and its address is valid for the notice.
    World::NotifyReleased(&transform_);
    World::NotifyReleased(this);
}

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    Scene& scene = parent ? *parent->scene_ : World::CreationScene();
    // The constructor is private, which rules out make_unique. Moving the pointer into a list
    // below leaves the object where it is, so the returned reference stays valid.
    std::unique_ptr<GameObject> created(new GameObject(std::move(name), scene));
    GameObject& object = *created;
    if (parent) {
        object.parent_ = parent;
        parent->children_.push_back(std::move(created));
    } else {
        scene.roots_.push_back(std::move(created));
    }
    return object;
}

GameObject* GameObject::Find(std::string_view name) {
    return FindInScenes(name, false);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindInScenes(tag, true);
}

void GameObject::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, kLayerCount - 1);
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Only the object's own flag was compared above; under an inactive ancestor the state in the
    // hierarchy stays inactive whatever this flag says.
    if (!World::IsBuilding()) World::Refresh(*this);
}

bool GameObject::IsDestroyed() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (o->destroyRequested_) return true;
    }
    return false;
}

// The caller must keep the returned pointer, since dropping it destroys the object and its
// subtree. scene_ is left as it was, which lets SetParent(nullptr) put the object among the roots
// of the same scene.
std::unique_ptr<GameObject> GameObject::Detach() {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& sibling) { return sibling.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // Such a move would make a cycle: the subtree would own itself and no scene would reach it.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("SetParent refused: '" + name_ + "' cannot move under its own descendant");
        return;
    }
    // Read before Detach, while the world values still come from the old parent.
    Vector3 position = transform_.Position();
    Quaternion rotation = transform_.Rotation();
    Vector3 scale = transform_.LossyScale();

    std::unique_ptr<GameObject> self = Detach();
    if (parent) {
        // Descendants carry their own scene_ pointer, so the whole subtree has to be switched.
        if (parent->scene_ != scene_) SetSceneRecursive(*parent->scene_);
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    // The ancestors have changed, so world values worked out under the old parent no longer hold;
    // this comes before the setters below use the new one.
    transform_.MarkWorldStale();

    if (keepWorld) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        Vector3 parentScale = parent ? parent->transform_.LossyScale() : Vector3::One();
        // Local scale is the wanted world scale over the parent's: 6 under a parent of 2 gives 3.
        // A parent axis of 0 gives 0 instead of a division by zero.
        auto divide = [](float v, float by) { return by != 0.0f ? v / by : 0.0f; };
        transform_.SetLocalScale({divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                                  divide(scale.z, parentScale.z)});
    }
    // New ancestors can change whether this subtree is active in the hierarchy, even though no
    // activeSelf_ flag was touched.
    if (!World::IsBuilding()) World::Refresh(*this);
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> children;
    children.reserve(children_.size());
    for (const auto& child : children_) children.push_back(child.get());
    return children;
}

int GameObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    int current = SiblingIndex();
    int target = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (current < 0 || current == target) return;
    auto from = siblings.begin() + current;
    auto to = siblings.begin() + target;
    // Rotating shifts only the objects between the two positions and keeps their order. In A B C
    // D, moving index 0 to 2 gives B C A D; moving index 3 to 1 gives A D B C.
    if (current < target) {
        std::rotate(from, from + 1, to + 1);
    } else {
        std::rotate(to, from, from + 1);
    }
}

void GameObject::SetAsLastSibling() {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    SetSiblingIndex(static_cast<int>(siblings.size()) - 1);
}

// Takes one path part per round: "a/b" first looks for "a", then continues in that child with "b".
// Only the first child with a matching name is followed, so a "b" under a second "a" is not found.
GameObject* GameObject::FindChild(std::string_view nameOrPath) const {
    const GameObject* current = this;
    while (current) {
        std::size_t slash = nameOrPath.find('/');
        std::string_view part = nameOrPath.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        if (!next || slash == std::string_view::npos) return const_cast<GameObject*>(next);
        nameOrPath.remove_prefix(slash + 1);
        current = next;
    }
    return nullptr;
}

// Starts at the parent, so an object does not count as its own child; SetParent tests that case
// separately.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    // The owner link and the list entry come before the World calls, so code reached from them can
    // already use GetGameObject() and find the component on its object.
    added.owner_ = this;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    World::Register(added);
    if (World::IsBuilding()) {
        // During a build the object is only noted, not refreshed, so its components do not wake
        // before the rest of it is in place.
        World::NoteBuiltObject(*this);
    } else {
        World::RefreshComponent(added);
    }
}

}  // namespace Velmora::Engine
