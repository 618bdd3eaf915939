#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/transform.hpp"

namespace Velmora::Engine {

class Scene;

// A node of a scene: a name, a tag, a layer, an active flag, a transform, ordered
// children and components. Objects are owned by their parent (or their scene when
// they are roots) and are destroyed only at the end of a frame (World::Destroy).
class GameObject {
  public:
    // Creates an object under parent, or as the last root of the scene being built
    // (inside a scene builder or a prefab factory) or else of the active scene.
    static GameObject& Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // First object with this name that is active in the hierarchy: scenes in load
    // order, roots in order, depth first. nullptr when there is none.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::uint64_t InstanceId() const { return instanceId_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // 0 to 31; other values are clamped.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Cascades: components of this object and its children get Awake (the first
    // time), OnEnable or OnDisable as their active-in-hierarchy state changes.
    void SetActive(bool active);
    // Destroy was requested for it or an ancestor (it stays until the end of the frame).
    bool IsDestroyed() const;

    Scene& GetScene() const { return *scene_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    ObjectRef<GameObject> Ref() const { return {const_cast<GameObject*>(this), alive_}; }

    // Hierarchy, children in order (their order is draw and hit order).
    GameObject* Parent() const { return parent_; }
    // nullptr makes it a root of its scene. keepWorld keeps the world position,
    // rotation and scale; otherwise the local values stay. Reparenting under one's
    // own descendant is refused (logged).
    void SetParent(GameObject* parent, bool keepWorld = true);
    std::size_t ChildCount() const { return children_.size(); }
    GameObject& Child(std::size_t index) const { return *children_.at(index); }
    // A copy of the child list, safe to iterate while destroying or moving children.
    std::vector<GameObject*> Children() const;
    int SiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Direct child by name (active or not); "a/b" walks down one level per part.
    GameObject* FindChild(std::string_view nameOrPath) const;
    bool IsChildOf(const GameObject& ancestor) const;

    // Components, in the order they were added.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            // A component of exactly T needs no walk of the class tree.
            if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        }
        return found;
    }
    // This object first, then its descendants depth first; inactive objects are
    // skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&found](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitSubtree(includeInactive, [&found](const GameObject& o) {
            for (T* c : o.GetComponents<T>()) found.push_back(c);
            return true;
        });
        return found;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    std::size_t ComponentCount() const { return components_.size(); }
    // Changes whenever a component is added or removed, so a lookup can be kept until then.
    std::uint64_t ComponentsVersion() const { return componentsVersion_; }
    Component& ComponentAt(std::size_t index) const { return *components_.at(index); }

  private:
    friend class World;
    friend class Scene;
    friend class SceneManager;

    GameObject(std::string name, Scene& scene);

    void Attach(std::unique_ptr<Component> component);
    // Calls visit(object) in pre-order while it returns true.
    template <class Visit>
    bool VisitSubtree(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !ActiveInHierarchy()) return true;
        if (!visit(*this)) return false;
        for (const auto& child : children_) {
            if (!child->VisitSubtree(includeInactive, visit)) return false;
        }
        return true;
    }
    // Moves ownership of this object out of its current owner (parent or scene).
    std::unique_ptr<GameObject> Detach();
    void SetSceneRecursive(Scene& scene);

    std::uint64_t instanceId_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    Scene* scene_;
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t componentsVersion_ = 0;
    std::shared_ptr<const int> alive_;
};

}  // namespace Velmora::Engine
