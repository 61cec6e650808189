// The contacts of a physics step: after Bullet's step, the pairs that began touching in it, once
// per pair of bodies, copied out as plain data; then handed to the behaviours of both sides
// (onCollisionEnter / onTriggerEnter), never from inside Bullet. A pair stays touching while
// Bullet keeps any point for it, so resting contacts do not flicker. Internal to engine/physics.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class btCollisionDispatcher;

namespace engine {

class Collider;
class Rigidbody;
class Scene;

class ContactCollector {
public:
    ContactCollector() = default;
    ContactCollector(const ContactCollector&) = delete;
    ContactCollector& operator=(const ContactCollector&) = delete;

    // Reads the dispatcher's manifolds after a step; their bodies' user pointers are the world's
    // BodyRecords. The contacts wait for dispatch().
    void collect(btCollisionDispatcher& dispatcher);
    // Delivers the collected contacts and forgets them. A contact whose side was destroyed by an
    // earlier hook of the same dispatch is not delivered to or about that side.
    void dispatch(Scene& scene);
    // The pairs touching after the last step that involve one of these record ids (sorted) stay
    // touching after the next step too, even when it finds no point for them: their bodies were
    // resized and their points dropped.
    void holdTouchingOf(const std::vector<uint32_t>& sortedIds);

private:
    // One side of a contact, copied out of the records so that dispatch does not depend on them.
    struct Side {
        Collider* collider = nullptr;
        std::shared_ptr<const bool> colliderAlive;
        Rigidbody* rb = nullptr;
        std::shared_ptr<const bool> rbAlive;
        glm::vec3 velocity{0.0f};

        [[nodiscard]] bool live() const;
    };

    struct Contact {
        bool trigger = false;
        Side a, b;
        glm::vec3 point{0.0f};
        glm::vec3 normalOnB{0.0f}; // from b towards a
    };

    // Pairs touching after the last step, sorted (a sorted vector: no allocation per pair).
    std::vector<uint64_t> touching_, nextTouching_;
    std::vector<uint64_t> reported_; // pairs that began in this step (few)
    std::vector<uint64_t> heldPairs_;
    std::vector<Contact> contacts_;
};

} // namespace engine
