// One item of a UI package: a component (with its parsed definition), an image (a picture file or
// a generated shape) or a sound. Items are shared: objects built from an item keep it alive.
#pragma once

#include "uikit/UiShape.h"

#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

namespace uikit {

struct UiComponentDef;

enum class UiItemType { Component, Image, Sound };

struct UiPackageItem {
    std::string packageName;
    std::string id;   // unique in the package (the name when the package gives none)
    std::string name; // unique in the package
    UiItemType type = UiItemType::Component;
    std::string file;               // as the package names it, relative to the package folder
    std::filesystem::path filePath; // the file on disk (empty for shape images)
    // Images: the picture file for the draw list (relative to the engine's asset root, with its
    // ending; absolute when the package lies outside the asset root). Empty for shapes.
    std::string texturePath;
    // Sounds (and pictures): the asset path without ending, for engine::Resources.
    std::string assetPath;
    glm::vec2 size{0.0f}; // images: natural size; components: designed size
    std::optional<UiShape> shape;
    std::shared_ptr<const UiComponentDef> component; // null for a component whose file is broken
    std::string error;                               // why a component is broken

    // "ui://<package>/<name>"
    [[nodiscard]] std::string url() const { return "ui://" + packageName + "/" + name; }
};

} // namespace uikit
