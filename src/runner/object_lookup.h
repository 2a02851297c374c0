#pragma once
// How scripts, print lines and tests name the objects of the live scene, and
// how messages point a misspelt name at the names that exist.
#include <string>
#include <string_view>
#include <vector>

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

// ---- near misses ----

// At most this many names are offered for one misspelt name.
inline constexpr size_t kMostSuggestions = 3;  // no unit

// How far `candidate` is from `wanted`: the number of edits (a letter added,
// dropped, changed, or two neighbours swapped; case does not count), when
// that is at most a third of wanted's length (at least 1; none for one or
// two letters), or when the candidate starts with `wanted` (three letters or
// more, case aside).
// SIZE_MAX when it is not near.
size_t NameDistance(std::string_view wanted, std::string_view candidate);
// The candidates near `wanted`, nearest first, equal ones in the given
// order, each once, at most kMostSuggestions.
std::vector<std::string> NearestNames(std::string_view wanted, const std::vector<std::string>& candidates);
// "; did you mean 'a'?", "; did you mean 'a' or 'b'?", "; did you mean 'a',
// 'b' or 'c'?"; empty when there are none, so that it can end any message.
std::string DidYouMean(const std::vector<std::string>& names);
// The labels of the live scene's objects nearest to `pathOrName`, by the
// whole text against each label and by its last path part against each
// object's name.
std::vector<std::string> NearestObjects(std::string_view pathOrName);
// "no object 'HUD/Notch'; did you mean 'HUD/Train Controls/.../Notch'?"
std::string NoObjectMessage(std::string_view pathOrName);

}  // namespace engine::runner
