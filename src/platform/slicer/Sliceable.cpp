#include "platform/slicer/Sliceable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/mesh/MeshMeasure.h"
#include "platform/mesh/MeshPrimitives.h"
#include "platform/physics/ConvexHull.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/slicer/LazyTarget.h"
#include "platform/slicer/SlicePlane.h"
#include "platform/slicer/SliceTarget.h"
#include "platform/slicer/SlicerJobs.h"

namespace rb {

namespace {

// A debris body needs only the rough hull of its piece: the points farthest out along a spread of
// directions. Fewer points keep the hull's construction and its contacts cheap on the main thread.
std::vector<glm::vec3> hullPointsOf(const MeshArray<glm::vec3>& positions) {
    constexpr std::size_t kKeepAll = 48;
    if (positions.size() <= kKeepAll) return {positions.begin(), positions.end()};
    static const std::vector<glm::vec3> directions = [] {
        std::vector<glm::vec3> out;
        for (glm::vec3 d : mesh::icosphere(1, 1.0f).positions) {
            if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
        }
        return out;
    }();
    std::vector<glm::vec3> out;
    out.reserve(directions.size());
    for (glm::vec3 d : directions) {
        std::size_t best = 0;
        float bestDot = glm::dot(positions[0], d);
        for (std::size_t i = 1; i < positions.size(); ++i) {
            const float dot = glm::dot(positions[i], d);
            if (dot > bestDot) {
                bestDot = dot;
                best = i;
            }
        }
        if (std::find(out.begin(), out.end(), positions[best]) == out.end()) out.push_back(positions[best]);
    }
    return out;
}

// The body shape of a piece: its rough hull, prepared for the piece's scale (on the worker, with the cut).
ShapeDesc hullShape(const MeshData& mesh, glm::vec3 scale) {
    ShapeDesc hull;
    hull.kind = ShapeKind::ConvexHull;
    hull.hullPoints = hullPointsOf(mesh.positions);
    hull.prepared = std::make_shared<const PreparedHull>(prepareConvexHull(hull.hullPoints, scale));
    return hull;
}

}  // namespace

// One per engine, on a hidden root object that survives scene loads: owns the worker queue, remembers
// which meshes each pending cut covers, and turns finished cuts into debris at the start of a frame.
class SliceWorkshop : public Component {
  public:
    static constexpr const char* kObjectName = "[SliceWorkshop]";

    // The engine's workshop (a service of the engine), made when the first slicer component starts.
    static SliceWorkshop& of(Engine& engine);
    SliceWorkshop() = default;
    SliceWorkshop(const SliceWorkshop&) = delete;
    SliceWorkshop& operator=(const SliceWorkshop&) = delete;
    ~SliceWorkshop() override;

    // Has the worker ready the owner's meshes for cutting now (a level load), so that its cuts fault in
    // no memory: the targets prepared, and storage for the pieces of a few cuts of each written through.
    void prepare(const Sliceable& owner);
    void submit(Sliceable& owner, const Transform& planeTransform);
    void apply();
    void collect();
    std::size_t pendingCuts() const { return groups_.size(); }

  private:
    // Keeps debris from becoming a static body (mass 0) and from being flung by a zero mass.
    static constexpr double kMinMass = 0.01;
    static constexpr double kDensity = 1.0;

    struct Source {
        Ref<MeshRenderer> renderer;
        std::shared_ptr<const MeshData> mesh;
        glm::vec3 localNormal{0.0f};
        SlicerJobs::Ticket ticket = 0;
        bool done = false;
        SliceResult result;
        // Made on the worker with the cut: the pieces' collision shapes, one per piece, or the whole
        // mesh's shape and volume when the plane missed it.
        struct Bodies {
            std::vector<ShapeDesc> shapes;
            double wholeVolume = 0.0;
        };
        std::shared_ptr<Bodies> bodies;
    };
    struct Group {
        Ref<Sliceable> owner;
        Ref<GameObject> target;
        float impulse = 0.0f;
        float separation = 0.0f;
        glm::vec3 spin{
            0.0f};  // the side above the plane turns at this (radians per second), the other at minus it
        std::uint64_t applyFrame = 0;  // the frame whose start turns the cut into debris
        std::vector<Source> sources;
    };

    // Cuts of one mesh whose pieces' storage a load readies: pieces live a while as debris, so several
    // enemies of one kind cut in a row each take storage of their own.
    static constexpr std::size_t kReadiedCuts = 4;

    std::shared_ptr<const LazyTarget> targetFor(const std::shared_ptr<const MeshData>& mesh);
    // The renderers a cut of the owner covers: its target, and with `withChildren` the target's active
    // descendants.
    static std::vector<MeshRenderer*> renderersOf(const Sliceable& owner);
    bool finish(Group& group);
    void spawn(const Group& group, const MeshRenderer& source, std::shared_ptr<const MeshData> mesh,
               double volume, glm::vec3 away, glm::vec3 spin, ShapeDesc hull);

    Engine* engine_ = nullptr;  // the engine it serves, set by of()
    SlicerJobs jobs_;
    std::vector<Group> groups_;
    // Meshes made ready for cutting (by the worker, with their first cut), kept for later cuts of the
    // same mesh (library meshes are shared).
    std::map<const MeshData*, std::shared_ptr<const LazyTarget>> targets_;
    std::set<const MeshData*> readied_;  // meshes prepare() readied
};

SliceWorkshop& SliceWorkshop::of(Engine& engine) {
    if (auto* w = engine.findService<SliceWorkshop>(); w && !w->gameObject().isDestroyPending()) return *w;
    GameObject& go = engine.createObject(kObjectName);
    engine.keepOnLoad(go);
    SliceWorkshop& workshop = go.addComponent<SliceWorkshop>();
    workshop.engine_ = &engine;
    engine.provide(&workshop);
    engine.addPhaseHook(Engine::Phase::Input, [ref = Ref<SliceWorkshop>(&workshop)](Engine&) {
        if (SliceWorkshop* w = ref.get()) w->apply();
    });
    return workshop;
}

SliceWorkshop::~SliceWorkshop() {
    if (engine_ && engine_->findService<SliceWorkshop>() == this) engine_->provide<SliceWorkshop>(nullptr);
}

std::shared_ptr<const LazyTarget> SliceWorkshop::targetFor(const std::shared_ptr<const MeshData>& mesh) {
    auto it = targets_.find(mesh.get());
    if (it == targets_.end()) it = targets_.emplace(mesh.get(), std::make_shared<LazyTarget>(mesh)).first;
    return it->second;
}

std::vector<MeshRenderer*> SliceWorkshop::renderersOf(const Sliceable& owner) {
    MeshRenderer* main = owner.target_.get();
    std::vector<MeshRenderer*> renderers{main};
    if (owner.withChildren_) {
        for (MeshRenderer* r : main->gameObject().getComponentsInChildren<MeshRenderer>()) {
            if (r != main && r->isActiveAndEnabled()) renderers.push_back(r);
        }
    }
    return renderers;
}

void SliceWorkshop::prepare(const Sliceable& owner) {
    for (MeshRenderer* r : renderersOf(owner)) {
        if (!r->mesh() || r->mesh()->empty() || !readied_.insert(r->mesh().get()).second) continue;
        jobs_.prepare(targetFor(r->mesh()), kReadiedCuts);
    }
}

void SliceWorkshop::submit(Sliceable& owner, const Transform& planeTransform) {
    MeshRenderer* main = owner.target_.get();
    const std::vector<MeshRenderer*> renderers = renderersOf(owner);
    Group group;
    group.owner = &owner;
    group.target = &main->gameObject();
    group.impulse = owner.impulse_;
    group.separation = owner.separation_;
    group.spin = planeTransform.forward() * glm::radians(owner.spin_);
    group.applyFrame = time().frameCount + 1;
    SliceOptions options;
    options.capColor = owner.capColor_;
    options.parts = owner.splitParts_ ? PartSplit::Connected : PartSplit::WholeSide;
    const glm::vec3 point = planeTransform.position();
    const glm::vec3 up = planeTransform.up();
    for (MeshRenderer* r : renderers) {
        if (!r->mesh() || r->mesh()->empty()) continue;
        // The mesh's checks run on the worker with its first cut (which reports a mesh unfit for
        // cutting when it comes back); later cuts of a mesh found unfit leave it alone at once.
        std::shared_ptr<const LazyTarget> target = targetFor(r->mesh());
        if (const SliceTarget* ready = target->ifReady(); ready != nullptr && !ready->error().empty()) {
            log().write("slicer: mesh of \"" + r->gameObject().path() +
                        "\" cannot be cut: " + ready->error());
            continue;
        }
        const SlicePlane plane = planeInLocalSpace(r->transform().localToWorld(), point, up);
        Source s;
        s.renderer = r;
        s.mesh = r->mesh();
        s.localNormal = plane.normal;
        s.bodies = std::make_shared<Source::Bodies>();
        // The pieces' bodies get this scale (the one the target has now, a frame before they exist). A mesh
        // the plane missed falls whole, with its body made here too.
        const glm::vec3 scale = r->transform().lossyScale();
        s.ticket = jobs_.submit(std::move(target), plane, options,
                                [bodies = s.bodies, whole = s.mesh, scale](SliceResult& result) {
                                    if (result.status != SliceStatus::Cut) {
                                        bodies->shapes.push_back(hullShape(*whole, scale));
                                        bodies->wholeVolume = mesh::volumeMoments(*whole).volume;
                                        return;
                                    }
                                    for (const SlicePiece& piece : result.pieces)
                                        bodies->shapes.push_back(hullShape(piece.mesh, scale));
                                });
        group.sources.push_back(std::move(s));
    }
    if (group.sources.empty()) return;
    owner._pending = true;
    groups_.push_back(std::move(group));
}

void SliceWorkshop::collect() {
    for (SlicerJobs::Finished& f : jobs_.poll()) {
        for (Group& g : groups_) {
            for (Source& s : g.sources) {
                if (s.ticket != f.ticket) continue;
                s.done = true;
                s.result = std::move(f.result);
            }
        }
    }
}

void SliceWorkshop::apply() {
    if (groups_.empty()) return;
    // A cut becomes debris at the start of the frame after it, never earlier or later, so that a replay
    // of the same input frames sees the same pieces on the same frame. Only then does the main thread
    // wait, if the worker is still at it.
    const std::uint64_t frame = time().frameCount;
    collect();
    bool waited = false;
    for (const Group& g : groups_) {
        if (g.applyFrame > frame || !g.target.get() || g.target->isDestroyPending()) continue;
        for (const Source& s : g.sources) {
            if (!s.done) {
                jobs_.wait(s.ticket);
                waited = true;
            }
        }
    }
    if (waited) collect();
    // Switching a target off may run code that cuts again: work on the current groups apart from
    // the list that new cuts go to.
    std::vector<Group> current = std::exchange(groups_, {});
    std::vector<Group> waiting;
    for (Group& g : current) {
        if (g.applyFrame > frame || !finish(g)) waiting.push_back(std::move(g));
    }
    groups_.insert(groups_.begin(), std::make_move_iterator(waiting.begin()),
                   std::make_move_iterator(waiting.end()));
}

// True when the group is settled: applied, left whole or dropped.
bool SliceWorkshop::finish(Group& group) {
    GameObject* target = group.target.get();
    if (!target || target->isDestroyPending()) {
        for (const Source& s : group.sources) {
            if (!s.done) jobs_.cancel(s.ticket);
        }
        if (Sliceable* owner = group.owner.get()) owner->_pending = false;
        return true;
    }
    const bool allDone =
        std::all_of(group.sources.begin(), group.sources.end(), [](const Source& s) { return s.done; });
    if (!allDone) return false;
    if (Sliceable* owner = group.owner.get()) owner->_pending = false;

    bool anyCut = false;
    for (const Source& s : group.sources) {
        if (s.result.status == SliceStatus::Rejected) {
            log().write("slicer: cut rejected for \"" + target->path() + "\": " + s.result.error);
        }
        anyCut = anyCut || s.result.status == SliceStatus::Cut;
    }
    if (!anyCut) return true;  // the plane missed: everything stays whole

    for (Source& s : group.sources) {
        const MeshRenderer* renderer = s.renderer.get();
        if (!renderer) continue;
        if (s.result.status != SliceStatus::Cut) {
            // Goes away with the target's object, so it falls as one piece.
            Source::Bodies& made = *s.bodies;
            if (made.shapes.size() != 1) {  // rejected: nothing was made on the worker
                made.shapes = {hullShape(*s.mesh, renderer->transform().lossyScale())};
                made.wholeVolume = mesh::volumeMoments(*s.mesh).volume;
            }
            spawn(group, *renderer, s.mesh, made.wholeVolume, glm::vec3(0.0f), glm::vec3(0.0f),
                  std::move(made.shapes.front()));
            continue;
        }
        const glm::mat3 linear{renderer->transform().localToWorld()};
        glm::vec3 worldNormal = glm::transpose(glm::inverse(linear)) * s.localNormal;
        const float length = glm::length(worldNormal);
        worldNormal = length > 0.0f ? worldNormal / length : glm::vec3(0.0f);
        for (std::size_t i = 0; i < s.result.pieces.size(); ++i) {
            SlicePiece& piece = s.result.pieces[i];
            const bool above = piece.side == SliceSide::Above;
            const glm::vec3 away = above ? worldNormal : -worldNormal;
            piece.mesh.materialColor = s.mesh->materialColor;
            ShapeDesc hull = i < s.bodies->shapes.size() ? std::move(s.bodies->shapes[i])
                                                         : hullShape(piece.mesh, glm::vec3{1.0f});
            // The piece's storage goes back to the worker's pool when the debris is gone.
            spawn(group, *renderer, jobs_.pool().share(std::move(piece.mesh)), piece.volume, away,
                  above ? group.spin : -group.spin, std::move(hull));
        }
    }
    target->setActive(false);
    destroy(*target);
    return true;
}

void SliceWorkshop::spawn(const Group& group, const MeshRenderer& source,
                          std::shared_ptr<const MeshData> mesh, double volume, glm::vec3 away, glm::vec3 spin,
                          ShapeDesc hull) {
    Engine& e = engine();
    const Transform& from = source.transform();
    const glm::vec3 scale = from.lossyScale();
    GameObject& go = e.createObject(source.gameObject().name() + " piece");
    go.transform().setLocalScale(scale);
    go.transform().setPosition(from.position() + away * group.separation);
    go.transform().setRotation(from.rotation());

    const double worldVolume = std::abs(volume * static_cast<double>(scale.x * scale.y * scale.z));
    const float mass = static_cast<float>(std::max(kMinMass, worldVolume * kDensity));
    go.addComponent<MeshRenderer>(std::move(mesh), source.color(), MeshRole::Piece);
    Rigidbody& body = go.addComponent<Rigidbody>(hull, mass);
    body.addImpulse(away * group.impulse * mass);
    body.setAngularVelocity(spin);
    e.destroy(go, e.settings().debrisLifetime);
}

void Sliceable::registerType(TypeRegistry& registry) {
    registry.add<Sliceable>("Sliceable")
        .field("target", &Sliceable::target_, Need::Required)
        .field("impulse", &Sliceable::impulse_)
        .field("separation", &Sliceable::separation_)
        .field("spin", &Sliceable::spin_)
        .field("capColor", &Sliceable::capColor_)
        .field("withChildren", &Sliceable::withChildren_)
        .field("splitParts", &Sliceable::splitParts_)
        .check([](const Sliceable& s) -> std::optional<std::string> {
            if (s.target_ && !s.target_->mesh()) return "target: the MeshRenderer has no mesh to cut";
            return std::nullopt;
        });
}

void Sliceable::start() {
    if (target_) SliceWorkshop::of(engine()).prepare(*this);
}

void Sliceable::Cut(const Transform& planeTransform) {
    if (_pending || !target_) return;
    SliceWorkshop::of(engine()).submit(*this, planeTransform);
}

}  // namespace rb
