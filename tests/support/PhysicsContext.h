// A headless engine with a physics world installed, and helpers to build small scenes: a floor,
// boxes and spheres, then simulate seconds of the real frame loop. ContactRecorder writes the
// contacts its object receives as "<object>><other>" (collisions) or "<object>~<other>"
// (trigger entries) into a shared journal.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class ContactRecorder : public engine::Behaviour {
public:
    // Does not own `journal`; it must outlive the behaviour.
    explicit ContactRecorder(std::vector<std::string>* journal) : journal_(journal) {}

    // Runs after the contact is written down (to destroy things from inside the hook).
    std::function<void(ContactRecorder&, engine::GameObject& other)> onContact;
    std::vector<engine::Collision> collisions; // copies, for asserting on the data

    void onCollisionEnter(const engine::Collision& c) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    std::vector<std::string>* journal_;
};

class PhysicsContext : public EngineFixture {
protected:
    void SetUp() override;

    [[nodiscard]] engine::PhysicsWorld& world() { return *world_; }

    // A static 20 x 1 x 20 box whose top face is at y = 0, on the "Floor" layer.
    engine::GameObject& floor();
    // A box of that full size; mass 0 makes it static (no Rigidbody).
    engine::GameObject& box(const std::string& name, const glm::vec3& pos,
                            const glm::vec3& size = glm::vec3(1.0f), float mass = 1.0f,
                            engine::GameObject* parent = nullptr);
    engine::GameObject& sphere(const std::string& name, const glm::vec3& pos, float radius,
                               float mass = 1.0f);
    ContactRecorder& record(engine::GameObject& o) { return o.addBehaviour<ContactRecorder>(&journal); }
    // Runs frames of the engine loop until `seconds` of game time have passed.
    void simulate(double seconds) { runSeconds(seconds); }
    [[nodiscard]] int journalCount(const std::string& entry) const;

    std::vector<std::string> journal;

private:
    engine::PhysicsWorld* world_ = nullptr;
};

} // namespace testsupport
