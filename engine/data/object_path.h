#pragma once
// Object paths: "/Island/Tile12/Handler", names from the scene root down.
// Siblings that share a name are told apart by their order: the first is
// "Slime", the second "Slime[1]", the third "Slime[2]". Snapshots write paths
// this way and references in files may use them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"

namespace islet {

class Scene;

// The object's name, with "[n]" when n earlier siblings share it.
std::string PathSegment(const SceneObject& object);
// The object's path with every segment told apart ("/A/B[1]/C").
std::string StablePath(const SceneObject& object);

// The object a segment names among these siblings ("Slime[1]"), or nullptr.
SceneObject* FindSegment(const std::vector<SceneObject*>& siblings, std::string_view segment);
SceneObject* FindSegment(const std::vector<Transform*>& siblings, std::string_view segment);
// The object at a path of segments below root ("A/B[1]"; "" is root itself), or nullptr.
SceneObject* FindBelow(SceneObject& root, std::string_view path);
// The object at a path from the top of these roots ("/A/B[1]"), or nullptr.
SceneObject* FindFromRoots(const std::vector<SceneObject*>& roots, std::string_view path);

}  // namespace islet
