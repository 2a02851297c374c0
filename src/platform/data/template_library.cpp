#include "platform/data/template_library.h"

#include "platform/data/data.h"

namespace engine {

const nlohmann::json& TemplateLibrary::Tree(const std::string& path) {
  Entry& e = entries_[path];
  if (!e.tree) e.tree = std::make_shared<const nlohmann::json>(Data::ReadJsonFile(path));
  return *e.tree;
}

void TemplateLibrary::Forget(const std::string& path) { entries_.erase(path); }

bool TemplateLibrary::Known(const std::string& path) const {
  auto it = entries_.find(path);
  return it != entries_.end() && (!it->second.error.empty() || !it->second.asset.expired());
}

void TemplateLibrary::Add(const std::shared_ptr<TemplateAsset>& asset) {
  Entry& e = entries_[asset->path];
  e.asset = asset;
  e.error.clear();
  held_.push_back(asset);
}

void TemplateLibrary::Failed(const std::string& path, std::string reason) {
  Entry& e = entries_[path];
  e.asset.reset();
  e.error = std::move(reason);
}

std::shared_ptr<TemplateAsset> TemplateLibrary::Get(const std::string& path) const {
  auto it = entries_.find(path);
  if (it != entries_.end()) {
    if (!it->second.error.empty()) throw LoadError(it->second.error);
    if (auto asset = it->second.asset.lock()) return asset;
  }
  throw LoadError("not made ready by the load that refers to it");
}

TemplateLibrary::Opening::Opening(TemplateLibrary& library, const std::string& from, std::string via,
                                  const std::string& to)
    : library_(library) {
  std::vector<Link>& open = library_.open_;
  // Each link starts in the file the one before led to, so the files open
  // are the links' starts and `from`.
  size_t first = 0;
  while (first < open.size() && open[first].from != to) ++first;
  if (first < open.size() || from == to) {
    std::string chain;
    for (size_t i = first; i < open.size(); ++i) chain += open[i].from + ": " + open[i].via + " → ";
    throw TemplateCycle(chain + from + ": " + via + " → " + to + ": a template cycle");
  }
  open.push_back(Link{from, std::move(via), to});
}

TemplateLibrary::LoadScope::~LoadScope() {
  if (--library_.loads_ > 0) return;
  // A failure is kept for one load only: the file may be fixed before the next.
  for (auto& [path, e] : library_.entries_) e.error.clear();
  // Released last: the last of them may own the library.
  auto held = std::move(library_.held_);
  library_.held_.clear();
}

}  // namespace engine
