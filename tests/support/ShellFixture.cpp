/*
 * Launches shells into a running battle without the tank and inspects what they do to the scene.
 * launch() instantiates a template under the controller's shell parent, places it, then gives each
 * flying body its own BattleAmmo. The lookups walk the whole scene by name, so they also see
 * pieces that the test did not create itself.
 */
#include "support/ShellFixture.h"

#include "engine/runtime/Engine.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleCtrl.h"

#include <stdexcept>

namespace testsupport {

engine::GameObject& ShellFixture::launch(int kind, glm::vec3 from, glm::vec3 toward, float speed,
                                         float mass) {
    auto tmpl = engine().resources().loadTemplate("tankorb/ammos/" + std::to_string(kind));
    // launch() returns a reference, so a missing template can only be reported by throwing.
    if (!tmpl)
        throw std::logic_error("no shell template of kind " + std::to_string(kind));
    engine::GameObject& shell = scene().instantiate(*tmpl, ctrl().transPaodan());
    // A kind 2 shell is thus found by named("2"), a name that the second part of a kind 4 shell
    // bears as well.
    shell.setName(std::to_string(kind));
    shell.transform().setPosition(from);
    shell.transform().lookAt(toward);
    // The shell itself is the one body to launch, except for kind 4, where its two parts take its
    // place and the root gets no BattleAmmo.
    std::vector<engine::GameObject*> bodies{&shell};
    if (kind == 4) {
        engine::GameObject* one = shell.findChild("1");
        engine::GameObject* two = shell.findChild("2");
        if (!one || !two)
            throw std::logic_error("the kind 4 template has no parts \"1\" and \"2\"");
        // Without this step part "2" would have no Rigidbody behaviour to hand to the joint.
        world().sync(); // the parts' template rigid bodies become behaviours now
        one->addBehaviour<engine::FixedJoint>().setConnectedBody(two->getBehaviour<engine::Rigidbody>());
        bodies = {one, two};
    }
    for (engine::GameObject* body : bodies) {
        body->addBehaviour<Tankorb::BattleAmmo>().Shoot(kind, mass);
        // Set after Shoot() so that it overrides the launch velocity; each body uses its own
        // forward, and a speed of 0 keeps what Shoot() gave.
        if (speed > 0.0f)
            body->getBehaviour<engine::Rigidbody>()->setVelocity(body->transform().forward() * speed);
    }
    return shell;
}

Tankorb::BattleAmmo& ShellFixture::ammoOf(engine::GameObject& shell) {
    // Part "1" is chosen only when the root has no BattleAmmo, so another kind with a child of
    // that name still answers with its own.
    engine::GameObject* body = shell.findChild("1") && shell.getBehaviour<Tankorb::BattleAmmo>() == nullptr
                                   ? shell.findChild("1")
                                   : &shell;
    auto* ammo = body->getBehaviour<Tankorb::BattleAmmo>();
    if (!ammo)
        throw std::logic_error("no BattleAmmo on " + shell.name());
    return *ammo;
}

glm::vec3 ShellFixture::rackPoint(glm::vec3 local) {
    return ctrl().transJiazi()->transform().transformPoint(local);
}

engine::GameObject* ShellFixture::named(std::string_view name) const {
    // Destroyed objects can still be listed, hence the second test; the first live match in scene
    // order wins.
    for (engine::GameObject* o : engine::Engine::get().scene().objects())
        if (o->name() == name && !o->isDestroyed())
            return o;
    return nullptr;
}

int ShellFixture::countNamed(std::string_view name) const {
    int n = 0;
    for (engine::GameObject* o : engine::Engine::get().scene().objects())
        if (o->name() == name && !o->isDestroyed())
            ++n;
    return n;
}

float ShellFixture::speedOf(const engine::GameObject& obj) {
    auto* rb = obj.getBehaviour<engine::Rigidbody>();
    return rb ? glm::length(rb->velocity()) : 0.0f;
}

std::vector<std::string> ShellFixture::shownMeshes(const engine::GameObject& obj) {
    std::vector<std::string> shown;
    // A hidden object does not end the search: its children are still visited, and a parent's name
    // comes before theirs.
    if (engine::MeshRenderer::isVisible(obj))
        shown.push_back(obj.name());
    for (const engine::GameObject* child : obj.children())
        for (std::string& name : shownMeshes(*child))
            shown.push_back(std::move(name));
    return shown;
}

} // namespace testsupport
