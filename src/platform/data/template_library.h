#pragma once
// The template library of a load: every template file the load names,
// parsed once, and the templates the builder has built from them. The
// builder makes a value's templates ready before it hands the value to the
// field readers; the Template<T> codec only looks them up here, through
// its read context. The library reads files and nothing else: it never
// builds objects.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/codec.h"
#include "platform/data/read_context.h"
#include "platform/data/template_ref.h"

namespace engine {

// A template that contains or names itself, directly or through others; the
// message is the chain, "a.json: field 'x' → b.json: children of 'Car' →
// a.json: a template cycle". Never kept as one template's failure: the
// whole load fails with it.
class TemplateCycle : public LoadError {
 public:
  using LoadError::LoadError;
};

class TemplateLibrary {
 public:
  // The parsed file, read from disk the first time it is asked for; throws
  // LoadError naming the file.
  const nlohmann::json& Tree(const std::string& path);
  // Drops the parsed file, its template and its failure.
  void Forget(const std::string& path);

  // Whether the template of path is built (or being built), or failed to
  // build, in this library.
  bool Known(const std::string& path) const;
  // A built (or being built) template; held until the outermost load scope
  // ends, then by whoever refers to it.
  void Add(const std::shared_ptr<TemplateAsset>& asset);
  // Why the template of path could not be built; held until the outermost
  // load scope ends.
  void Failed(const std::string& path, std::string reason);
  // The template of path for a field reader; throws LoadError with the
  // reason it could not be built.
  std::shared_ptr<TemplateAsset> Get(const std::string& path) const;

  // Open while a builder reads the template file `to`, reached from the file
  // `from` by `via` ("field 'x'", "children of 'Car'"); throws TemplateCycle
  // when `to` is already open.
  class Opening {
   public:
    Opening(TemplateLibrary& library, const std::string& from, std::string via, const std::string& to);
    ~Opening() { library_.open_.pop_back(); }
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;

   private:
    TemplateLibrary& library_;  // no unit
  };

  // Open while a builder works with the library.
  class LoadScope {
   public:
    explicit LoadScope(TemplateLibrary& library) : library_(library) { ++library_.loads_; }
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

   private:
    TemplateLibrary& library_;  // no unit
  };

 private:
  struct Entry {
    std::shared_ptr<const nlohmann::json> tree;  // the parsed file; null until asked for; no unit
    std::weak_ptr<TemplateAsset> asset;          // the built template; no unit
    std::string error;                           // why it could not be built; empty when it could; no unit
  };
  std::map<std::string, Entry, std::less<>> entries_;  // by path relative to the data root; no unit
  std::vector<std::shared_ptr<TemplateAsset>> held_;   // built in the open load scopes; no unit
  int loads_ = 0;                                      // open load scopes; no unit
  struct Link {
    std::string from;  // the file that names the next; no unit
    std::string via;   // where in it, "field 'x'"; no unit
    std::string to;    // the file named; no unit
  };
  std::vector<Link> open_;  // the files being read, outermost first, each reached from the one before; no unit
};

template <class T>
struct Codec<Template<T>> {
  static void Read(const json& j, Template<T>& t, ReadContext& ctx) {
    if (j.is_null()) {
      t.asset.reset();
      return;
    }
    if (!j.is_string()) ctx.Fail("expected a template path, got " + JsonKind(j));
    std::shared_ptr<TemplateAsset> asset;
    try {
      if (!ctx.templates) throw LoadError("templates are read only while loading data");
      asset = ctx.templates->Get(j.get<std::string>());
    } catch (const LoadError& e) {
      ctx.Fail(std::string("template ") + j.get<std::string>() + ": " + e.what());
    }
    if constexpr (!std::is_same_v<T, GameObject>) {
      // A template being built is never handed out (that would be a cycle).
      if (asset->root && !asset->root->template GetComponent<T>())
        ctx.Fail("template " + asset->path + " has no " + T::StaticType().fullName + " on its root");
    }
    t.asset = std::move(asset);
  }
  static json Write(const Template<T>& t) { return t.asset ? json(t.asset->path) : json(); }
  static void CollectTemplates(const json& j, std::vector<std::string>& paths) {
    if (j.is_string()) paths.push_back(j.get<std::string>());
  }
};

}  // namespace engine
