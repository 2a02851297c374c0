#pragma once
// How scripts, print lines and tests name the objects of the live scene.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace engine::runner {

// An object of the live scene by path from the roots ("Root/Child"), or by
// plain name: the first object in creation order with that name, inactive
// ones included. When nothing has that exact path or name, a "#n" ending on
// its first part picks the n-th (from 1) of several: "Railcar#2" is the
// second object named "Railcar", "Railcar#2/BogieF" a child of the second
// root named "Railcar". Null when there is none.
GameObject* FindObject(std::string_view pathOrName);
// The text that names `go` in messages and print lines and that FindObject
// reads back as `go`: its path, with "#n" on the root's name when earlier
// objects share that path.
std::string ObjectLabel(const GameObject* go);

}  // namespace engine::runner
