#include "runner/object_lookup.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/data/reflect.h"
#include "runner/quote.h"

namespace engine::runner {

namespace {

GameObject* FindExact(std::string_view pathOrName) {
  Engine& engine = Engine::Get();
  size_t slash = pathOrName.find('/');
  if (slash != std::string_view::npos) {
    std::string_view head = pathOrName.substr(0, slash);
    std::string_view rest = pathOrName.substr(slash + 1);
    for (GameObject* root : engine.RootObjects()) {
      if (root->name() != head) continue;
      if (rest.empty()) return root;
      if (Transform* t = root->transform()->Find(rest)) return t->gameObject();
    }
  }
  // A plain name; also a name that itself holds a '/'.
  for (GameObject* go : engine.AllObjects())
    if (go->name() == pathOrName) return go;
  return nullptr;
}

// "Railcar#2" is "Railcar" and 2; false when the text has no "#n" ending
// (n from 1, no leading zeros).
bool SplitOrdinal(std::string_view text, std::string_view& name, size_t& n) {
  size_t hash = text.rfind('#');
  if (hash == std::string_view::npos || hash == 0 || hash + 1 >= text.size() || text[hash + 1] == '0') return false;
  std::string_view digits = text.substr(hash + 1);
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
  name = text.substr(0, hash);
  return true;
}

}  // namespace

GameObject* FindObject(std::string_view pathOrName) {
  if (GameObject* go = FindExact(pathOrName)) return go;
  // Objects that share a name (three railcars of one template) are told
  // apart by their place in creation order: "Railcar#2" is the second object
  // named "Railcar", "Railcar#2/BogieF" a child of the second root of that
  // name.
  Engine& engine = Engine::Get();
  size_t slash = pathOrName.find('/');
  std::string_view name;
  size_t n = 0;
  if (!SplitOrdinal(pathOrName.substr(0, slash), name, n)) return nullptr;
  if (slash == std::string_view::npos) {
    for (GameObject* go : engine.AllObjects())
      if (go->name() == name && --n == 0) return go;
    return nullptr;
  }
  std::string_view rest = pathOrName.substr(slash + 1);
  for (GameObject* root : engine.RootObjects()) {
    if (root->name() != name || --n != 0) continue;
    if (rest.empty()) return root;
    Transform* t = root->transform()->Find(rest);
    return t ? t->gameObject() : nullptr;
  }
  return nullptr;
}

std::string ObjectLabel(const GameObject* go) {
  const std::string path = ObjectPath(go);
  if (FindObject(path) == go) return path;
  Engine& engine = Engine::Get();
  const GameObject* root = go;
  while (root->transform()->parent()) root = root->transform()->parent()->gameObject();
  const std::string rest = path.substr(root->name().size());  // "" or "/Child/..."
  // The same counting as FindObject: among all objects for a plain name,
  // among the roots for a path.
  size_t n = 0;
  for (GameObject* other : rest.empty() ? engine.AllObjects() : engine.RootObjects()) {
    if (other->name() == root->name()) ++n;
    if (other == root) break;
  }
  std::string label = root->name() + "#" + std::to_string(n) + rest;
  return FindObject(label) == go ? label : path;
}

// ---- near misses ----

namespace {

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Edits between a and b, neighbours swapped counting as one, case aside.
size_t EditDistance(std::string_view a, std::string_view b) {
  // Three rows of the table: two back, one back and this one.
  std::vector<size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const bool same = Fold(a[i - 1]) == Fold(b[j - 1]);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && Fold(a[i - 1]) == Fold(b[j - 2]) && Fold(a[i - 2]) == Fold(b[j - 1]))
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Fold(text[i]) != Fold(prefix[i])) return false;
  return true;
}

std::string_view LastPart(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

struct Near {
  size_t distance;  // edits; no unit
  size_t order;     // place among the candidates; no unit
  std::string name;  // no unit
};

std::vector<std::string> Best(std::vector<Near> near) {
  std::stable_sort(near.begin(), near.end(), [](const Near& x, const Near& y) {
    return x.distance != y.distance ? x.distance < y.distance : x.order < y.order;
  });
  std::vector<std::string> out;
  for (Near& n : near) {
    if (out.size() == kMostSuggestions) break;
    if (std::find(out.begin(), out.end(), n.name) == out.end()) out.push_back(std::move(n.name));
  }
  return out;
}

}  // namespace

size_t NameDistance(std::string_view wanted, std::string_view candidate) {
  if (wanted.empty()) return SIZE_MAX;
  const size_t d = EditDistance(wanted, candidate);
  // One or two letters leave no room for a typo.
  if (d <= (wanted.size() < 3 ? 0 : std::max<size_t>(1, wanted.size() / 3))) return d;
  if (wanted.size() >= 3 && StartsWithFolded(candidate, wanted)) return d;
  return SIZE_MAX;
}

std::vector<std::string> NearestNames(std::string_view wanted, const std::vector<std::string>& candidates) {
  std::vector<Near> near;
  for (size_t i = 0; i < candidates.size(); ++i)
    if (size_t d = NameDistance(wanted, candidates[i]); d != SIZE_MAX) near.push_back({d, i, candidates[i]});
  return Best(std::move(near));
}

std::string DidYouMean(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  std::string s = "; did you mean ";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) s += i + 1 == names.size() ? " or " : ", ";
    s += Quote(names[i]);
  }
  return s + "?";
}

std::vector<std::string> NearestObjects(std::string_view pathOrName) {
  // A misspelt last part ("HUD/Notch" for a notch deeper down) is as telling
  // as the whole text, so each object is measured both ways: by its label
  // and by its name.
  const std::string_view wantedName = LastPart(pathOrName);
  std::vector<Near> near;
  size_t order = 0;
  for (GameObject* go : Engine::Get().AllObjects()) {
    std::string label = ObjectLabel(go);
    size_t d = std::min(NameDistance(pathOrName, label), NameDistance(wantedName, go->name()));
    if (d != SIZE_MAX) near.push_back({d, order, std::move(label)});
    ++order;
  }
  return Best(std::move(near));
}

std::string NoObjectMessage(std::string_view pathOrName) {
  return "no object " + Quote(pathOrName) + DidYouMean(NearestObjects(pathOrName));
}

}  // namespace engine::runner
