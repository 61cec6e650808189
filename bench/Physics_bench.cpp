// A rack of 100 boxes (10 columns of 10) dropping onto a floor and settling, stepped through
// engine::PhysicsWorld (scene objects with Rigidbody and Collider behaviours: data import, scene
// sync, one Bullet step, write-back, contact collection) against raw Bullet stepping the same
// bodies with the same shapes, margins and friction, in the same run. Each iteration builds the
// rack (untimed) and times 60 fixed steps of 0.02 s. The layer should cost at most 1.2 x raw.
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 10;
constexpr int kRows = 10;
constexpr float kSize = 0.2f;
constexpr int kSteps = 60;
constexpr float kDt = 0.02f;

glm::vec3 rackPosition(int column, int row) {
    return {column * (kSize + 0.05f), 0.5f * kSize + 0.01f + row * (kSize + 0.01f), 0.0f};
}

void BM_RackThroughPhysicsWorld(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto time = std::make_unique<engine::Time>();
        auto scene = std::make_unique<engine::Scene>(*time);
        auto world = std::make_unique<engine::PhysicsWorld>(*scene);
        world->setGravity({0.0f, -9.81f, 0.0f});
        auto& floor = scene->createObject("floor");
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        engine::ColliderDef fd;
        fd.size = {20.0f, 1.0f, 20.0f};
        floor.addBehaviour<engine::Collider>(fd);
        engine::ColliderDef bd;
        bd.size = glm::vec3(kSize);
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                auto& o = scene->createObject(fmt::format("b{}", c * kRows + r));
                o.transform().setPosition(rackPosition(c, r));
                o.addBehaviour<engine::Collider>(bd);
                o.addBehaviour<engine::Rigidbody>(engine::RigidbodyDef{0.5f, true, false});
            }
        world->sync(); // bodies made before the timing, as raw Bullet's are
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            world->step(kDt);
            world->dispatchContacts(*scene);
        }
        state.PauseTiming();
        // The mean height of the rack after the run: both sides must simulate the same thing.
        float sum = 0.0f;
        for (engine::GameObject* o : scene->objects())
            if (o != &floor)
                sum += o->transform().position().y;
        state.counters["meanY"] = sum / (kColumns * kRows);
        world.reset();
        scene.reset();
        time.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RackThroughPhysicsWorld)->Unit(benchmark::kMillisecond);

void BM_RackRawBullet(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto config = std::make_unique<btDefaultCollisionConfiguration>();
        auto dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        auto broadphase = std::make_unique<btDbvtBroadphase>();
        auto solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        auto world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                               solver.get(), config.get());
        world->setGravity(btVector3(0, -9.81f, 0));
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<std::unique_ptr<btDefaultMotionState>> motions;
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        auto add = [&](const btVector3& half, const btVector3& pos, float mass) {
            auto shape = std::make_unique<btBoxShape>(half);
            shape->setMargin(std::min(0.04f, 0.1f * std::min({half.x(), half.y(), half.z()})));
            btVector3 inertia(0, 0, 0);
            if (mass > 0)
                shape->calculateLocalInertia(mass, inertia);
            btTransform t(btQuaternion::getIdentity(), pos);
            motions.push_back(std::make_unique<btDefaultMotionState>(t));
            btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shape.get(), inertia);
            info.m_friction = 0.6f;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            if (mass > 0) {
                float inner = std::min({half.x(), half.y(), half.z()});
                bodies.back()->setCcdMotionThreshold(inner);
                bodies.back()->setCcdSweptSphereRadius(0.9f * inner);
            }
            world->addRigidBody(bodies.back().get());
            shapes.push_back(std::move(shape));
        };
        // The world adds bodies before static colliders: the same order here.
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                glm::vec3 p = rackPosition(c, r);
                add(btVector3(0.5f * kSize, 0.5f * kSize, 0.5f * kSize), {p.x, p.y, p.z}, 0.5f);
            }
        add({10.0f, 0.5f, 10.0f}, {0.0f, -0.5f, 0.0f}, 0.0f);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            world->stepSimulation(kDt, 1, kDt);
        state.PauseTiming();
        float sum = 0.0f;
        for (size_t i = 0; i + 1 < bodies.size(); ++i)
            sum += bodies[i]->getWorldTransform().getOrigin().y();
        state.counters["meanY"] = sum / (kColumns * kRows);
        for (auto& b : bodies)
            world->removeRigidBody(b.get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RackRawBullet)->Unit(benchmark::kMillisecond);

} // namespace
