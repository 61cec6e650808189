// The base behaviour of every fired shell: launches the body, removes the chapter's temporary
// pieces it touches, vanishes on the ground, and gives the ordinary reaction to goals (glass
// breaks and bombs go off when struck fast enough; wood and stone knock). Adds the kind
// behaviour of its kind number at launch.
#pragma once

#include "engine/scene/Behaviour.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Rigidbody;
class Template;
} // namespace engine

namespace Tankorb {

class BattleAmmo : public engine::Behaviour {
public:
    int typeId = 1;
    bool isSkill = false;

    // Launches the body (already placed and aimed by the controller) with kind `id` and `mass`.
    void Shoot(int id, float mass);
    // The ordinary reaction to striking `obj`, by the prefix of its tag.
    void dealShootGoal(engine::GameObject& obj);
    // Starts the shell's vanishing (once); a skill shell ends the skill.
    void doDisappear();

    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

    // Helpers shared by the kind and skill behaviours.
    // The rigid body of `obj`: the one it has, else the one its template data describes (made
    // now rather than at the next physics step), else a new one.
    static engine::Rigidbody& BodyOf(engine::GameObject& obj);
    // Hides the look of a skill shell: the meshes of `obj` and of every object below it (a shell
    // is drawn by several parts), so that only the skill's own effect shows.
    static void HideMeshes(engine::GameObject& obj);
    // Makes every collider on `obj` a trigger or solid.
    static void SetTrigger(engine::GameObject& obj, bool trigger);
    // Loads a battle effect through the application controller; `done` gets null for a missing
    // effect and is never called without a controller. Callers capture handles, not pointers:
    // the answer may come frames later.
    static void LoadBattleEffect(const std::string& name,
                                 std::function<void(std::shared_ptr<const engine::Template>)> done);

private:
    void onContact(engine::GameObject& other);
};

} // namespace Tankorb
