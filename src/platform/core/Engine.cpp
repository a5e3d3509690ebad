/*
 * Drives the object tree frame by frame. Frame moves the clocks first, then loads a requested
 * scene and runs starts, fixed physics steps, updates, routines, timers and late hooks. Destroy
 * only marks and queues an object or component; ProcessRemovals or a scene load runs its last
 * hooks and frees it, and ForgetComponents must clear the hook, routine and timer lists before
 * that. Hooks may add objects, components and routines while a list is being walked, so loops go
 * by index and flags are set before a hook is called. waits_ counts waiting routines by kind, so a
 * pass with nothing to resume ends at once.
 */
#include "platform/core/Engine.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <unordered_set>
#include <utility>

namespace engine {
namespace {

// Engines nest: a new one takes this place and hands it back to the one before when it is
// destroyed.
Engine* g_current = nullptr;

// Game time adds up frame durations in double precision while waits are set in float seconds;
// without a little slack a 0.1 s wait over 0.1 s frames would take an extra frame.
constexpr double kTimeSlack = 1e-6;
constexpr double kFixedStep = 0.02;

// Keeps the order of what remains, which is also the order in which hooks, starts and routines
// run.
template <class T, class Pred>
void EraseIf(std::vector<T>& v, Pred pred) {
    v.erase(std::remove_if(v.begin(), v.end(), pred), v.end());
}

}  // namespace

Engine::Engine() : previous_(g_current) { g_current = this; }

// A removal hook may create further objects, so deletion is repeated while any remain, for at most
// eight rounds.
Engine::~Engine() {
    // Everything goes, persistent objects too, while the subsystems they talk to still exist.
    for (int round = 0; round < 8 && !objects_.empty(); ++round) {
        std::vector<SceneObject*> roots;
        for (const auto& o : objects_)
            if (!o->parent_) {
                MarkRemoved(*o);
                roots.push_back(o.get());
            }
        // Every object hangs below one of the roots, so whatever was queued goes with them now.
        pendingRemoval_.clear();
        pendingComponentRemoval_.clear();
        DeleteObjects(roots);
    }
    routines_.clear();
    timers_.clear();
    subsystems_.clear();
    // Comes last, so Current() still answers with this engine while routines, timers and
    // subsystems are torn down.
    g_current = previous_;
}

Engine& Engine::Current() {
    // The check exists only in builds without NDEBUG; code that may run with no engine has
    // CurrentOrNull.
    assert(g_current && "no engine is running");
    return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

// ---------------------------------------------------------------- objects

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    o.activeInHierarchy_ = o.activeSelf_ && (!parent || parent->activeInHierarchy_);
    // Keeps the rule that everything below a removed object is removed too, which lets MarkRemoved
    // stop at an object already marked.
    if (parent && parent->removed_) MarkRemoved(o);
    // During a build the object stays dormant, so its components are not created until the tree is
    // complete and BringLive walks it. Below a parent that is not live it waits as well.
    if (!Building() && (!parent || parent->live_)) o.live_ = true;
    return o;
}

SceneObject& Engine::Spawn(const Template& source, const SpawnOptions& options) {
    // A depth rather than a flag, so a build that spawns further objects does not end the outer
    // build early.
    ++buildDepth_;
    SceneObject& o = CreateObject(source.name + "(Clone)", options.parent);
    if (source.build) source.build(o);
    --buildDepth_;
    // Placement comes before BringLive, so OnCreate and OnEnable already see the final position
    // and rotation.
    if (options.position) o.transform.SetPosition(*options.position);
    if (options.rotation) o.transform.SetRotation(*options.rotation);
    if (!Building()) BringLive(o);
    return o;
}

SceneObject& Engine::Instantiate(const SceneObject& source, const SpawnOptions& options) {
    ++buildDepth_;
    SceneObject& o = CreateObject(source.name + "(Clone)", options.parent);
    CopyTree(source, o);
    // CopyTree copied values relative to the source's parent. A copy without a parent has nothing
    // to be relative to, so it takes the source's world placement instead.
    if (!options.parent) {
        o.transform.SetLocalPosition(source.transform.Position());
        o.transform.SetLocalRotation(source.transform.Rotation());
        o.transform.SetLocalScale(source.transform.LossyScale());
    }
    --buildDepth_;
    if (options.position) o.transform.SetPosition(*options.position);
    if (options.rotation) o.transform.SetRotation(*options.rotation);
    if (!Building()) BringLive(o);
    return o;
}

void Engine::CopyTree(const SceneObject& source, SceneObject& target) {
    target.tag = source.tag;
    target.activeSelf_ = source.activeSelf_;
    // CreateObject worked this out from the default activeSelf_; it has to be redone now that the
    // flag is copied, and before the children derive theirs from it.
    target.activeInHierarchy_ = target.activeSelf_ && (!target.parent_ || target.parent_->activeInHierarchy_);
    target.transform.CopyLocalFrom(source.transform);
    for (const auto& c : source.components_) {
        // Tests detached_, not removed_: a component destroyed by itself is left out, while the
        // components of an object that is itself marked removed are still copied.
        if (c->detached_) continue;
        // A component whose Clone gives null is left out of the copy.
        if (auto copy = c->Clone()) target.AttachCopy(std::move(copy), c->hooks_);
    }
    for (const SceneObject* child : source.children_) {
        if (child->removed_) continue;
        SceneObject& copy = CreateObject(child->name, &target);
        CopyTree(*child, copy);
    }
}

// A delay above zero is counted in game time: 2 s asked for at game time 10 falls due at 12, and
// until then the object is not marked. Zero or less marks it at once. Null is ignored.
void Engine::Destroy(SceneObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0.0f) {
        delayedRemovals_.push_back({Ref<SceneObject>(object), gameTime_ + delaySeconds});
        return;
    }
    if (object->removed_) return;
    // Marking at once takes the object out of lookups and hook calls, while its memory stays until
    // the queue is processed. The test above keeps it from being queued twice.
    MarkRemoved(*object);
    pendingRemoval_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->removed_) return;
    component->removed_ = true;
    component->RefreshCallable();
    // Only this path sets detached_; a component that goes with its whole object gets removed_
    // alone.
    component->detached_ = true;
    pendingComponentRemoval_.push_back(component);
}

void Engine::MarkRemoved(SceneObject& object) {
    if (object.removed_) return;
    object.removed_ = true;
    for (auto& c : object.components_) {
        c->removed_ = true;
        c->RefreshCallable();
    }
    for (SceneObject* child : object.children_) MarkRemoved(*child);
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
    // The flag goes on the root because a scene load looks at roots only, so keeping a child keeps
    // its whole tree.
    if (object) object->Root().persistent_ = true;
}

// ---------------------------------------------------------------- lookups

SceneObject* Engine::Find(const std::string& name) const {
    // With equal names the object created first wins, as objects_ stays in creation order.
    // Inactive, removed and not yet live objects are passed over.
    for (const auto& o : objects_)
        if (o->live_ && o->activeInHierarchy_ && !o->removed_ && o->name == name) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Engine::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o->live_ && o->activeInHierarchy_ && !o->removed_ && o->tag == tag) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    // Registering an index again replaces the earlier scene.
    scenes_[buildIndex] = {std::move(name), std::move(builder)};
}

void Engine::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        LogError("No scene has build index " + std::to_string(buildIndex));
        return;
    }
    // Only noted here; the next Frame does the load, so the calling object survives the current
    // one. Of several requests the last counts.
    pendingScene_ = buildIndex;
}

void Engine::DoLoadScene() {
    const int index = pendingScene_;
    // Cleared before any hook runs, so a LoadScene called during this load is kept for the next
    // frame.
    pendingScene_ = -1;
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_)
        if (!o->parent_ && !o->persistent_) {
            MarkRemoved(*o);
            roots.push_back(o.get());
        }
    // Objects of the old scene are deleted through their roots just below; what stays queued
    // belongs to persistent trees and is left to ProcessRemovals.
    EraseIf(pendingRemoval_, [&](SceneObject* o) { return !o->IsPersistent(); });
    DeleteObjects(roots);
    ProcessRemovals();
    // The list is taken out first, so work that queues more work does not disturb the loop; the
    // addition waits for the next load.
    for (auto work = std::exchange(betweenScenes_, {}); auto& w : work) w();

    activeScene_ = index;
    ++buildDepth_;
    scenes_[index].second(*this);
    --buildDepth_;
    // Roots are enough, since BringLive goes down the tree. The size is read anew each time
    // because OnCreate may add objects.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        if (!o.live_ && !o.parent_) BringLive(o);
    }
    // By now the active components have had OnCreate and OnEnable, but those the scene added get
    // OnStart only in the RunStarts that follows in Frame.
    ForEachSubsystem([](Subsystem& s) { s.OnSceneLoaded(); });
}

// ---------------------------------------------------------------- lifetime hooks

void Engine::BringLive(SceneObject& o) {
    // Set first, so a component attached from within OnCreate is awakened by OnAttached. When the
    // loop below reaches it, Awaken sees created_ and does nothing.
    o.live_ = true;
    // On an inactive object the components stay uncreated until PropagateActive first turns it on.
    for (std::size_t i = 0; i < o.components_.size(); ++i)
        if (o.activeInHierarchy_ && !o.removed_) Awaken(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.size(); ++i) BringLive(*o.children_[i]);
}

void Engine::OnAttached(Component& c) {
    // Entries are made even before the component is created; callable_ decides whether RunHooks
    // calls them, so enabling and disabling never touch these lists.
    if (c.hooks_ & kHookUpdate) updateList_.push_back({&c, c.calls_->update});
    if (c.hooks_ & kHookLateUpdate) lateList_.push_back({&c, c.calls_->lateUpdate});
    if (c.hooks_ & kHookPhysicsStep) physicsList_.push_back({&c, c.calls_->physicsStep});
    SceneObject& o = *c.object_;
    if (o.removed_) c.removed_ = true;
    c.RefreshCallable();
    if (o.live_ && o.activeInHierarchy_ && !o.removed_) Awaken(c);
}

void Engine::Awaken(Component& c) {
    if (c.created_ || c.removed_) return;
    // The flag and the place in the start queue come before OnCreate, so a component added by that
    // hook is not created twice and starts after its creator.
    c.created_ = true;
    pendingStart_.push_back(&c);
    c.OnCreate();
    // Asked again after OnCreate, which may have disabled or removed the component or turned its
    // object off.
    if (c.enabled_ && !c.removed_ && c.object_->activeInHierarchy_) SetHooksActive(c, true);
}

void Engine::SetHooksActive(Component& c, bool active) {
    if (c.hooksActive_ == active) return;
    // Stored before the hook runs, so a nested call with the same value returns above, and
    // OnEnable and OnDisable alternate for a component.
    c.hooksActive_ = active;
    c.RefreshCallable();
    if (active)
        c.OnEnable();
    else
        c.OnDisable();
}

void Engine::ComponentEnabledChanged(Component& c) {
    // Before creation nothing needs doing: Awaken reads enabled_ when its time comes.
    if (!c.created_ || c.removed_) return;
    const SceneObject& o = *c.object_;
    if (o.live_ && o.activeInHierarchy_) SetHooksActive(c, c.enabled_);
}

// Expects activeSelf_ to hold its new value already, while activeInHierarchy_ still has the old
// one.
void Engine::ActiveChanged(SceneObject& object) {
    PropagateActive(object, !object.parent_ || object.parent_->activeInHierarchy_);
}

void Engine::PropagateActive(SceneObject& o, bool parentActive) {
    const bool now = o.activeSelf_ && parentActive;
    // If the effective state is the same, nothing below can change either. A child switched off by
    // itself, for example, ends the walk when its parent is turned off: false before, false now.
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    if (o.live_ && !o.removed_) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.removed_) continue;
            if (!o.activeInHierarchy_) {
                SetHooksActive(c, false);
                // Turning an object off ends its routines for good; turning it on again does not
                // resume them. Disabling just the component leaves them running.
                StopRoutines(c);
            } else if (!c.created_) {
                Awaken(c);
            } else if (c.enabled_) {
                SetHooksActive(c, true);
            }
        }
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) PropagateActive(*o.children_[i], o.activeInHierarchy_);
}

void Engine::RunStarts() {
    // Components created by a start get theirs in the next pass of the same call, up to 16 passes;
    // after that they wait for the next call.
    for (int pass = 0; pass < 16 && !pendingStart_.empty(); ++pass) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        std::vector<Component*> waiting;
        bool startedAny = false;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i];
            if (!c || c->removed_ || c->started_) continue;
            if (!c->enabled_ || !c->object_->activeInHierarchy_ || c->object_->removed_) {
                // Disabled or inactive ones keep their claim to a start and are looked at again in
                // each later pass.
                waiting.push_back(c);
                continue;
            }
            c->started_ = true;
            c->RefreshCallable();
            startedAny = true;
            c->OnStart();
            // A start may remove components that are still in this batch.
            for (std::size_t j = i + 1; j < batch.size(); ++j)
                if (batch[j] && batch[j]->removed_) batch[j] = nullptr;
        }
        // Those held back go ahead of the ones queued meanwhile, which keeps the order of
        // creation.
        waiting.insert(waiting.end(), pendingStart_.begin(), pendingStart_.end());
        pendingStart_.swap(waiting);
        // Only components that cannot start yet are left, so another pass would find the same.
        if (!startedAny) break;
    }
}

void Engine::RunHooks(const std::vector<HookEntry>& list) {
    // Components added by a hook wait for the next frame; the list may grow (and move) meanwhile.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        const HookEntry e = list[i];
        // hooksActive_ within callable_ already says "enabled, on a live object active in the
        // hierarchy", so the object itself, elsewhere on the heap, need not be read.
        if (!e.component->callable_) continue;
        e.call(*e.component);
    }
}

// ---------------------------------------------------------------- routines and timers

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    if (owner.removed_ || !owner.object_->activeInHierarchy_) {
        LogWarning("A routine could not be started because the object '" + owner.object_->name + "' is inactive");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    RoutineSlot slot;
    // From here on the slot owns the coroutine frame and must destroy it.
    slot.handle = routine.Release();
    // A plain pointer is enough: the slot shares ownership of the state and destroys the frame
    // itself.
    slot.handle.promise().state = state.get();
    slot.state = state;
    slot.owner = &owner;
    routines_.push_back(std::move(slot));
    // The first step runs right here, so a routine that never waits is finished before its handle
    // is returned.
    Resume(routines_.size() - 1);
    return RoutineHandle(state);
}

Engine::RoutineSlot& Engine::RoutineSlot::operator=(RoutineSlot&& other) noexcept {
    // Without this test a self-assignment would destroy the frame it is meant to keep.
    if (this == &other) return *this;
    DestroyFrame();
    // The source is emptied, so exactly one slot owns the frame when Compact shifts slots down.
    handle = std::exchange(other.handle, {});
    state = std::move(other.state);
    owner = other.owner;
    target = other.target;
    frame = other.frame;
    sequence = other.sequence;
    waiting = other.waiting;
    running = other.running;
    ended = other.ended;
    return *this;
}

void Engine::RoutineSlot::DestroyFrame() {
    if (!handle) return;
    handle.destroy();
    handle = {};
}

// By index, and the slot is looked up again after the step: a routine that starts others moves
// the vector. The tally keeps counting the wait being left until the step is over, which only
// ever costs a pass that finds nothing, and spares the common step (the same wait again) from
// touching it at all.
inline void Engine::Resume(std::size_t index) {
    Routine::Handle h;
    WaitKind left;
    {
        RoutineSlot& s = routines_[index];
        left = s.waiting;
        // With no wait recorded, a stop during the step leaves waits_ alone and the count for left
        // is taken off once, afterwards. running keeps that stop from destroying the frame being
        // executed.
        s.waiting = WaitKind::None;
        s.running = true;
        h = s.handle;
    }
    // The promise lives in the coroutine frame, so this reference holds even if routines_ is
    // reallocated.
    auto& promise = h.promise();
    promise.kind = WaitKind::None;
    h.resume();
    RoutineSlot& s = routines_[index];
    s.running = false;
    const WaitKind next = promise.kind;
    if (promise.error || h.done() || s.ended) [[unlikely]] {
        LastStep(s, left);
        return;
    }
    // These stamps keep the pass in progress from resuming the routine again.
    s.frame = frame_;
    s.sequence = sequence_;
    // The target counts from now, not from the previous target: a wait of 0.5 s begun at game time
    // 10.0 ends at 10.5.
    if (next == WaitKind::Seconds || next == WaitKind::SecondsOrLater)
        s.target = gameTime_ + promise.parameter;
    else if (next == WaitKind::UnscaledSeconds)
        s.target = unscaledTime_ + promise.parameter;
    s.waiting = next;
    if (next != left) {
        if (left != WaitKind::None) --waits_[static_cast<std::size_t>(left)];
        if (next != WaitKind::None) ++waits_[static_cast<std::size_t>(next)];
    }
}

// Out of the way of the common step, so that stays small enough to be inlined into the pass.
void Engine::LastStep(RoutineSlot& s, WaitKind left) {
    if (left != WaitKind::None) --waits_[static_cast<std::size_t>(left)];
    auto& promise = s.handle.promise();
    const std::exception_ptr error = std::exchange(promise.error, nullptr);  // the frame goes next
    // A routine that was stopped, rather than finished or failed, does not get done set.
    if (error || s.handle.done()) s.state->done = true;
    EndRoutine(s);
    s.DestroyFrame();
    // Thrown only once the slot, the tally and the frame are settled; the exception then leaves
    // through whoever ran the step.
    if (error) std::rethrow_exception(error);
}

void Engine::EndWait(RoutineSlot& s) {
    // Makes a second call harmless, so the tally drops once for each wait.
    if (s.waiting == WaitKind::None) return;
    --waits_[static_cast<std::size_t>(s.waiting)];
    s.waiting = WaitKind::None;
}

void Engine::EndRoutine(RoutineSlot& s) {
    EndWait(s);
    // The slot itself stays until Compact, so the indices used by a running pass remain valid.
    s.ended = true;
    routineEnded_ = true;
}

void Engine::ResumeRoutines(WaitKind phase) {
    auto waiting = [&](WaitKind kind) { return waits_[static_cast<std::size_t>(kind)] != 0; };
    if (phase == WaitKind::NextFrame ? !(waiting(WaitKind::NextFrame) || waiting(WaitKind::Seconds) ||
                                         waiting(WaitKind::SecondsOrLater) || waiting(WaitKind::UnscaledSeconds) ||
                                         waiting(WaitKind::Until))
                                     : !waiting(phase))
        return;
    // A removed owner whose routines still wait is always on its way out through one of the
    // pending lists, so the owners, elsewhere on the heap, need reading only while those are not
    // empty; a step earlier in this pass may have filled them. (A slot that waits has its owner:
    // the owner's end ends the wait.)
    auto removalsPending = [this] { return !pendingRemoval_.empty() || !pendingComponentRemoval_.empty(); };
    // Routines started during this pass wait for the next one.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const RoutineSlot& s = routines_[i];
        if (s.waiting == WaitKind::None || (removalsPending() && s.owner->removed_)) continue;
        bool ready = false;
        if (phase == WaitKind::NextFrame) {  // the frame phase serves every frame-based wait
            // A routine that began its wait in this frame is not resumed before the next one, even
            // with a wait of zero seconds.
            if (s.frame >= frame_) continue;
            switch (s.waiting) {
                case WaitKind::NextFrame: ready = true; break;
                case WaitKind::Seconds:
                case WaitKind::SecondsOrLater: ready = gameTime_ + kTimeSlack >= s.target; break;
                case WaitKind::UnscaledSeconds: ready = unscaledTime_ + kTimeSlack >= s.target; break;
                case WaitKind::Until: {
                    // The state stays put whatever the condition does: should it start routines,
                    // the slots move, but only Compact lets a state go. It may stop this very one.
                    RoutineState& state = *s.state;
                    // Looks the slot up by index again, since the condition may have moved the
                    // vector and left s dangling.
                    ready = state.condition && state.condition() && !routines_[i].ended;
                    break;
                }
                default: break;
            }
        } else {
            // sequence_ goes up just before each of these passes. A wait stamped 7 is resumed in
            // pass 8; if it then waits again it is stamped 8 and has to wait for 9.
            ready = s.waiting == phase && s.sequence < sequence_;
        }
        if (ready) Resume(i);
    }
}

// Tells how long the engine can go without a frame: nextFrame if work is waiting now, otherwise
// the time to the nearest target on each clock, infinite if there is none. Game seconds are
// scaled: at a timeScale_ of 2, one passes in half a real second.
Engine::Due Engine::NextDue() const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    Due due{.nextFrame = false, .gameSeconds = kNever, .realSeconds = kNever};
    auto waiting = [&](WaitKind kind) { return waits_[static_cast<std::size_t>(kind)] != 0; };
    // What sits disabled or on an inactive object starts only once something else turns it on.
    const bool startDue = std::any_of(pendingStart_.begin(), pendingStart_.end(), [](const Component* c) {
        return c && !c->removed_ && !c->started_ && c->enabled_ && c->object_->activeInHierarchy_ && !c->object_->removed_;
    });
    if (pendingScene_ >= 0 || startDue || !pendingRemoval_.empty() || !pendingComponentRemoval_.empty() ||
        waiting(WaitKind::NextFrame) || waiting(WaitKind::EndOfFrame) || waiting(WaitKind::PhysicsStep) ||
        waiting(WaitKind::Until) || MainThreadQueue::Pending()) {
        due.nextFrame = true;
        return due;
    }
    // SecondsOrLater is left out on purpose: such a wait never asks for a frame, it is resumed by
    // whichever frame comes after its target.
    if (waiting(WaitKind::Seconds) || waiting(WaitKind::UnscaledSeconds))
        for (const RoutineSlot& s : routines_) {
            if (s.waiting == WaitKind::Seconds) due.gameSeconds = std::min(due.gameSeconds, s.target - gameTime_);
            if (s.waiting == WaitKind::UnscaledSeconds) due.realSeconds = std::min(due.realSeconds, s.target - unscaledTime_);
        }
    for (const Timer& t : timers_)
        if (!t.cancelled && t.owner && !t.owner->removed_) due.gameSeconds = std::min(due.gameSeconds, t.due - gameTime_);
    for (const DelayedRemoval& d : delayedRemovals_)
        if (d.object) due.gameSeconds = std::min(due.gameSeconds, d.due - gameTime_);
    // Something overdue counts as due now rather than as a negative time.
    due.gameSeconds = std::max(0.0, due.gameSeconds);
    due.realSeconds = std::max(0.0, due.realSeconds);
    return due;
}

void Engine::StopRoutines(Component& owner) {
    for (auto& s : routines_) {
        // An owner may have several routines; those already ended are merely awaiting Compact.
        if (s.owner != &owner || s.ended) continue;
        s.state->stopped = true;
        EndRoutine(s);
        // A routine that stops itself finishes its step; its frame goes when the step ends.
        if (!s.running) s.DestroyFrame();
    }
}

void Engine::AddTimer(Component& owner, std::function<void()> fn, float delay, float period, bool repeating) {
    // A negative delay counts as zero. The frame number is kept so that even a zero delay waits
    // for a later frame.
    timers_.push_back({&owner, std::move(fn), gameTime_ + std::max(0.0f, delay), period, repeating, frame_});
}

void Engine::RunTimers() {
    // Timers added by a call lie beyond n and are first looked at in the next frame.
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (timers_[i].cancelled || !timers_[i].owner || timers_[i].owner->removed_) continue;
        // Like a wait, a call is never due in the frame that asked for it.
        if (timers_[i].frame >= frame_ || gameTime_ + kTimeSlack < timers_[i].due) continue;
        std::function<void()> fn = timers_[i].fn;  // the call may add timers and move the vector
        // The period is added to the due time, not to the current time, so lateness does not build
        // up: due at 1.0 with period 0.1 and run at 1.03, it is next due at 1.1. It runs at most
        // once a frame, and the floor of 1e-4 keeps due moving for a zero period.
        if (timers_[i].repeating)
            timers_[i].due += std::max(static_cast<double>(timers_[i].period), 1e-4);
        else
            timers_[i].cancelled = true;
        fn();
    }
}

void Engine::RunDelayedRemovals() {
    for (std::size_t i = 0; i < delayedRemovals_.size(); ++i) {
        DelayedRemoval& d = delayedRemovals_[i];
        if (!d.object || gameTime_ + kTimeSlack < d.due) continue;
        SceneObject* o = d.object.Get();
        // The emptied entry is dropped by Compact. The object is only queued here and goes in the
        // ProcessRemovals of the same frame.
        d.object.Reset();
        Destroy(o);
    }
}

// ---------------------------------------------------------------- removal

void Engine::ProcessRemovals() {
    // Removal hooks may destroy more, which the next round picks up; anything left after 16 rounds
    // stays queued for a later call.
    for (int round = 0; round < 16; ++round) {
        if (pendingRemoval_.empty() && pendingComponentRemoval_.empty()) return;
        std::vector<Component*> components;
        components.swap(pendingComponentRemoval_);
        for (Component* c : components) {
            SetHooksActive(*c, false);
            if (c->created_) c->OnRemove();
        }
        // Has to come after the hooks, which may still start routines or timers, and before the
        // components are freed below.
        ForgetComponents({components.begin(), components.end()});
        // Done before whole objects are deleted, so a component destroyed along with its object
        // has left the object's list and does not get OnRemove twice.
        for (Component* c : components) {
            auto& list = c->object_->components_;
            EraseIf(list, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<SceneObject*> roots;
        roots.swap(pendingRemoval_);
        DeleteObjects(roots);
    }
}

void Engine::DeleteObjects(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> all;
    std::unordered_set<const SceneObject*> seen;
    auto collect = [&](auto&& self, SceneObject* o) -> void {
        // A child and its parent may both be queued; the set makes sure each object is collected
        // once.
        if (!seen.insert(o).second) return;
        all.push_back(o);
        for (SceneObject* child : o->children_) self(self, child);
    };
    for (SceneObject* r : roots) collect(collect, r);
    if (all.empty()) return;

    // All are disabled before the first OnRemove and nothing is freed until every hook has run, so
    // the hooks can still reach the other dying objects.
    for (SceneObject* o : all)
        for (std::size_t i = 0; i < o->components_.size(); ++i) SetHooksActive(*o->components_[i], false);
    for (SceneObject* o : all)
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            if (o->components_[i]->created_) o->components_[i]->OnRemove();

    // Gathered after the hooks, so components these attached to the dying objects are forgotten
    // too.
    std::vector<Component*> components;
    for (SceneObject* o : all)
        for (auto& c : o->components_) components.push_back(c.get());
    ForgetComponents(components);
    // Only the top of a dying tree has a parent that lives on and must drop its pointer.
    for (SceneObject* o : all)
        if (o->parent_ && !seen.count(o->parent_)) EraseIf(o->parent_->children_, [&](SceneObject* c) { return c == o; });
    // A hook may have queued one of these objects again; the next round would then use a freed
    // pointer.
    EraseIf(pendingRemoval_, [&](SceneObject* o) { return seen.count(o) != 0; });
    EraseIf(objects_, [&](const std::unique_ptr<SceneObject>& o) { return seen.count(o.get()) != 0; });
}

void Engine::ForgetComponents(const std::vector<Component*>& list) {
    if (list.empty()) return;
    std::unordered_set<const Component*> dying(list.begin(), list.end());
    auto gone = [&](Component* c) { return dying.count(c) != 0; };
    auto entryGone = [&](const HookEntry& e) { return gone(e.component); };
    EraseIf(updateList_, entryGone);
    EraseIf(lateList_, entryGone);
    EraseIf(physicsList_, entryGone);
    EraseIf(pendingStart_, gone);
    // A component that a hook destroyed while its object was going is freed with the object, so
    // its queue entry must go.
    EraseIf(pendingComponentRemoval_, gone);
    for (auto& s : routines_) {
        if (!s.owner || !dying.count(s.owner)) continue;
        // The slot may outlive its owner until Compact, so it must not keep the pointer.
        s.owner = nullptr;
        s.state->stopped = true;
        EndRoutine(s);
        // A routine in the middle of its step keeps its frame; LastStep destroys it when the step
        // returns.
        if (!s.running) s.DestroyFrame();
    }
    for (auto& t : timers_)
        if (t.owner && dying.count(t.owner)) {
            t.owner = nullptr;
            t.cancelled = true;
        }
}

void Engine::Compact() {
    // The flag spares a scan of all routines in frames where none has ended.
    if (routineEnded_) {
        // One that ended in its own step while that step runs a frame goes at a later compaction.
        bool stillRunning = false;
        EraseIf(routines_, [&](const RoutineSlot& s) {
            if (!s.ended) return false;
            if (s.running) stillRunning = true;
            return !s.running;
        });
        routineEnded_ = stillRunning;
    }
    EraseIf(timers_, [](const Timer& t) { return t.cancelled; });
    EraseIf(delayedRemovals_, [](const DelayedRemoval& d) { return !d.object; });
}

// ---------------------------------------------------------------- the frame

// By index: a hook may add a subsystem (the physics world made on first use) mid-loop.
template <class F>
void Engine::ForEachSubsystem(F call) {
    for (std::size_t i = 0; i < subsystems_.size(); ++i) call(*subsystems_[i]);
}

void Engine::PhysicsPhase() {
    // Catches up in whole steps and keeps the rest. With physics at 0 and game time at 0.05 it
    // runs two steps, to 0.04, and the remaining 0.01 counts towards the next frame.
    while (physicsTime_ + kFixedStep <= gameTime_ + kTimeSlack) {
        physicsTime_ += kFixedStep;
        inPhysics_ = true;
        RunHooks(physicsList_);
        ForEachSubsystem([](Subsystem& s) { s.PhysicsStep(kFixedDeltaTime); });
        // Makes waits begun before or during this step's hooks ready for the pass below, while
        // waits begun in that pass stay for the next step.
        ++sequence_;
        ResumeRoutines(WaitKind::PhysicsStep);
        inPhysics_ = false;
    }
}

void Engine::Frame(double realSeconds) {
    if (realSeconds < 0.0) realSeconds = 0.0;
    // Raised before anything else, so waits and timers stamped in the last frame become eligible.
    ++frame_;
    unscaledDeltaTime_ = static_cast<float>(realSeconds);
    unscaledTime_ += realSeconds;
    // The cap keeps a long stall from causing a flood of physics steps. Unscaled time and Clock
    // still get the full duration.
    const double scaled = std::min(realSeconds, kMaximumDeltaTime) * static_cast<double>(timeScale_);
    deltaTime_ = static_cast<float>(scaled);
    frameStartGameTime_ = gameTime_;
    gameTime_ += scaled;
    Clock::Advance(realSeconds);

    if (pendingScene_ >= 0) DoLoadScene();
    MainThreadQueue::RunPending();
    RunStarts();
    PhysicsPhase();
    ForEachSubsystem([](Subsystem& s) { s.ProcessInput(); });
    // Physics and input may have created components; this gives them their start before the first
    // update.
    RunStarts();
    RunHooks(updateList_);
    ResumeRoutines(WaitKind::NextFrame);
    RunTimers();
    RunDelayedRemovals();
    RunHooks(lateList_);
    ForEachSubsystem([](Subsystem& s) { s.Draw(); });
    ++sequence_;
    ResumeRoutines(WaitKind::EndOfFrame);
    // Removal waits until drawing and the end-of-frame routines are over, so pointers held by the
    // hooks above stay valid through the frame.
    ProcessRemovals();
    Compact();
}

void Engine::RunFrames(int count, double realSeconds) {
    // A quit request lets the current frame finish and prevents the next.
    for (int i = 0; i < count && !quitRequested_; ++i) Frame(realSeconds);
}

void Engine::Quit() {
    RunQuitHooks();
    quitRequested_ = true;
}

void Engine::RunLiveHooks(void (Component::*hook)()) {
    // By index: a hook may add objects or components.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        for (std::size_t j = 0; j < o.components_.size(); ++j) {
            Component& c = *o.components_[j];
            // Looks at created_, not at the active state, so disabled components and those on
            // inactive objects are told as well.
            if (c.created_ && !c.removed_) (c.*hook)();
        }
    }
}

void Engine::RunQuitHooks() { RunLiveHooks(&Component::OnQuit); }
void Engine::RunBackgroundHooks() { RunLiveHooks(&Component::OnBackground); }
void Engine::RunForegroundHooks() { RunLiveHooks(&Component::OnForeground); }

}  // namespace engine
