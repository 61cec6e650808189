// Shows the laboratory's models and effects (the robots, the hole) inside UI graphs. A placement
// is given the way the lab screens are laid out: an offset from the graph's centre in UI units
// (x right, y up) and a UI scale, how many UI units one unit of the model spans; the graph's
// camera is a perspective one, so the scale becomes a distance in front of it.
//
//   models = AddComp(new LabGraphModel("LaboratoryWin_models"));
//   models->Show(graph, LabGraphModel::Source::General, "Robot_home", {0, 50}, 200);
//
// The model loads through the application controller's loaders and may arrive later; a graph
// disposed or given another model before it arrives gets nothing. Disposing this component
// destroys every copy it made.
#pragma once

#include "game/ui/BaseComponent.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace uikit {
class UiGraph;
}

namespace Tankorb {

class UiGraphEffect;

class LabGraphModel : public BaseComponent {
public:
    enum class Source { General, Battle };

    // `holderName` names the inactive scene object the copies stand under.
    explicit LabGraphModel(std::string holderName);
    ~LabGraphModel() override;

    // Loads `name` from `source` and shows a copy in `graph` (null: nothing) in place of what it
    // showed. Nothing without a controller or when the model does not exist.
    void Show(uikit::UiGraph* graph, Source source, const std::string& name, glm::vec2 offset, float uiScale);

    // Where a copy stands in front of a graph `graphHeight` UI units high.
    [[nodiscard]] static glm::vec3 Placement(float graphHeight, glm::vec2 offset, float uiScale);

    void Dispose() override;

private:
    UiGraphEffect* effects_ = nullptr; // a child component
    // Expires with this component: loads that answer later check it.
    std::shared_ptr<LabGraphModel*> alive_;
};

} // namespace Tankorb
