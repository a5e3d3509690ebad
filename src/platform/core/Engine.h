#pragma once

#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SpawnOptions.h"
#include "platform/core/Subsystem.h"
#include "platform/core/Template.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

using SceneBuilder = std::function<void(Engine&)>;

// The world and its frame loop. One Engine runs at a time; game code reaches it through
// Engine::Current() (and the Time functions), tests make one per case.
//
// One frame, in this order: a pending scene load; main-thread continuations; starts of new
// components; fixed physics steps (component hooks, the physics subsystem, routines waiting for
// the step); input; starts again; updates; routines and delayed calls; late updates; drawing;
// end-of-frame routines; removal of what was removed during the frame.
class Engine {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // A long frame (a hitch, a debugger stop) counts as at most this much game time.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // --- objects
    // A new empty object. Inside a scene builder or template it becomes live with the build;
    // otherwise it is live at once.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A copy of a template: creation hooks run inside this call, start hooks before its first update.
    SceneObject& Spawn(const Template& source, const SpawnOptions& options = {});
    // A deep copy of a live object: transforms, active flags and the components that clone.
    SceneObject& Instantiate(const SceneObject& source, const SpawnOptions& options = {});
    // Removal at the end of this frame, or after `delaySeconds` of game time.
    void Destroy(SceneObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    // Marks the object's root to survive scene loads.
    void DontDestroyOnLoad(SceneObject* object);

    // --- lookups (active objects not marked for removal, in creation order)
    SceneObject* Find(const std::string& name) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (o->live_ && o->activeInHierarchy_ && !o->removed_)
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : objects_)
            if (o->live_ && o->activeInHierarchy_ && !o->removed_)
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

    // --- scenes
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    bool HasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
    // Asks for a load at the start of the next frame; the calling code runs on to its end.
    void LoadScene(int buildIndex);
    // Runs `work` once at the next scene load, after the old scene's objects are gone (and have
    // made their last saves) and before the new scene is built: the moment to swap the whole save.
    void BetweenScenes(std::function<void()> work) { betweenScenes_.push_back(std::move(work)); }
    int ActiveSceneIndex() const { return activeScene_; }

    // --- frames
    void Frame(double realSeconds);
    void RunFrames(int count, double realSeconds);
    // Runs every live component's quit hook and asks the application to end.
    void Quit();
    // Runs every live component's quit hook without ending: for the quit's own use and tests.
    void RunQuitHooks();
    // Runs every live component's background hook and plays on.
    void RunBackgroundHooks();
    // Runs every live component's foreground hook.
    void RunForegroundHooks();
    bool QuitRequested() const { return quitRequested_; }

    // What the world waits for: a loop that has nothing to show may sleep until the earliest of
    // these, instead of running frames that do nothing. Per-frame hooks are not counted: they
    // run whenever a frame does, and what they change shows in the picture.
    struct Due {
        // Something runs in the next frame, whatever its length: a per-frame or end-of-frame
        // routine, an Until's condition, a physics-step wait, a start, a scene load, a removal,
        // a continuation handed over by another thread.
        bool nextFrame = false;
        // Game seconds to the earliest timed routine, delayed call or delayed removal (infinity
        // when none waits), and real seconds to the earliest unscaled wait.
        double gameSeconds = 0.0;
        double realSeconds = 0.0;
    };
    Due NextDue() const;

    // --- time (see also Time.h)
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float DeltaTime() const { return inPhysics_ ? kFixedDeltaTime : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double GameTime() const { return inPhysics_ ? physicsTime_ : gameTime_; }
    double UnscaledTime() const { return unscaledTime_; }
    std::int64_t FrameCount() const { return frame_; }
    // The physics steps from here on fall as they would had the game launched into this frame:
    // a recorded run's scene, built at any point of a session, steps exactly as its replay does,
    // which starts fresh. Called while a scene is built, before any step of the frame.
    void AlignPhysicsWithFrameStart() { physicsTime_ = frameStartGameTime_; }

    // --- subsystems, owned by the engine and destroyed after every object
    template <class T, class... Args>
    T& AddSubsystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        subsystems_.push_back(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetSubsystem() const {
        for (const auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // --- used by Component and SceneObject
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutines(Component& owner);
    void AddTimer(Component& owner, std::function<void()> fn, float delay, float period, bool repeating);
    void OnAttached(Component& component);
    void ComponentEnabledChanged(Component& component);
    void ActiveChanged(SceneObject& object);
    bool Building() const { return buildDepth_ > 0; }

private:
    void RunLiveHooks(void (Component::*hook)());

    // One started routine, as the frame loop reads it: what it waits for sits here, side by side
    // with the others, so a pass over them walks one array instead of a heap block each.
    struct RoutineSlot {
        Routine::Handle handle;  // owned; empty once the routine has finished or was stopped
        std::shared_ptr<RoutineState> state;
        Component* owner = nullptr;
        double target = 0.0;         // the time at which a timed wait is over
        std::int64_t frame = 0;      // the frame in which the routine suspended
        std::uint64_t sequence = 0;  // the engine's phase counter when it suspended
        WaitKind waiting = WaitKind::None;  // None while running, and once ended
        bool running = false;
        bool ended = false;  // finished or stopped

        RoutineSlot() = default;
        RoutineSlot(RoutineSlot&& other) noexcept { *this = std::move(other); }
        RoutineSlot& operator=(RoutineSlot&& other) noexcept;
        RoutineSlot(const RoutineSlot&) = delete;
        RoutineSlot& operator=(const RoutineSlot&) = delete;
        ~RoutineSlot() { DestroyFrame(); }
        void DestroyFrame();
    };

    struct Timer {
        Component* owner;
        std::function<void()> fn;
        double due;
        double period;
        bool repeating;
        std::int64_t frame;  // the frame that asked for the call
        bool cancelled = false;
    };
    struct DelayedRemoval {
        Ref<SceneObject> object;
        double due;
    };

    void DoLoadScene();
    void BringLive(SceneObject& root);
    void Awaken(Component& c);
    void SetHooksActive(Component& c, bool active);
    void PropagateActive(SceneObject& object, bool parentActive);
    void RunStarts();
    // One component's hook as the frame loop calls it.
    struct HookEntry {
        Component* component;
        void (*call)(Component&);
    };
    void RunHooks(const std::vector<HookEntry>& list);
    void PhysicsPhase();
    void ResumeRoutines(WaitKind kind);
    void Resume(std::size_t index);
    void LastStep(RoutineSlot& slot, WaitKind left);
    void EndWait(RoutineSlot& slot);
    void EndRoutine(RoutineSlot& slot);
    void RunTimers();
    void RunDelayedRemovals();
    void ProcessRemovals();
    void MarkRemoved(SceneObject& object);
    void DeleteObjects(const std::vector<SceneObject*>& roots);
    void ForgetComponents(const std::vector<Component*>& dying);
    void CopyTree(const SceneObject& source, SceneObject& target);
    void Compact();
    template <class F>
    void ForEachSubsystem(F call);

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::map<int, std::pair<std::string, SceneBuilder>> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    std::vector<std::function<void()>> betweenScenes_;
    int buildDepth_ = 0;

    std::vector<HookEntry> updateList_;
    std::vector<HookEntry> lateList_;
    std::vector<HookEntry> physicsList_;
    std::vector<Component*> pendingStart_;
    std::vector<RoutineSlot> routines_;  // in starting order
    // How many routines wait on each kind, so a phase nobody waits for costs no pass over them.
    std::array<std::uint32_t, static_cast<std::size_t>(WaitKind::Until) + 1> waits_{};
    bool routineEnded_ = false;  // one finished or was stopped since the last compaction
    std::vector<Timer> timers_;
    std::vector<DelayedRemoval> delayedRemovals_;
    std::vector<SceneObject*> pendingRemoval_;
    std::vector<Component*> pendingComponentRemoval_;

    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double gameTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double physicsTime_ = 0.0;
    double frameStartGameTime_ = 0.0;
    std::int64_t frame_ = 0;
    std::uint64_t sequence_ = 0;  // grows at each phase boundary that releases routines
    bool inPhysics_ = false;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace engine
