/*
 * Turns a texture address into a JSON file path, reads that file from the main-thread queue and
 * stores the outcome in a TextureLoad shared with the caller's handles. LoadTextureAsync only
 * creates the record and posts Complete; the address check and the blocking read happen when the
 * queue reaches it, and a standard exception there ends as a Failed status with a message. One
 * unlocked LoaderState keeps the count of unreleased loads and a generation number, by which a
 * reset disowns loads begun before it.
 */
#include "platform/media/asset_loader.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/main_thread.h"
#include "platform/data/data.h"
#include "platform/data/read_context.h"
#include "platform/data/reflect.h"

namespace engine {
namespace {

// What a texture file holds.
struct TextureFile {
  int width = 1;  // pixels
  int height = 1;  // pixels
  Color color = Color::white();  // no unit: RGBA, each 0..1

  static void Reflect(RecordBuilder<TextureFile>& r) {
    r.Field("width", &TextureFile::width).Field("height", &TextureFile::height).Field("color", &TextureFile::color);
  }
};

constexpr int kMaxTextureSide = 16384;  // pixels

struct LoaderState {
  int held = 0;  // no unit: loads asked for and not released
  unsigned generation = 0;  // no unit: grows at every engine reset
};

// The first call registers the reset handler, once, through a static initializer. The handler
// raises generation instead of clearing it, so a load still queued from before the reset does not
// match the new run.
LoaderState& S() {
  static LoaderState state;
  static const bool hooked = [] {
    Engine::Get().AddResetHandler([] {
      state.held = 0;
      ++state.generation;
    });
    return true;
  }();
  (void)hooked;
  return state;
}

// Error() and address() return references, so an empty handle needs a string that outlives the
// call.
const std::string kEmpty;

// Reads the texture file; throws LoadError naming the address and the file.
std::shared_ptr<const Texture> ReadTexture(const std::string& address) {
  std::string why;
  const std::string file = AssetLoader::FileOf(address, &why);
  if (file.empty()) throw LoadError("texture '" + address + "': " + why);
  try {
    const nlohmann::json j = Data::ReadJsonFile(file);
    ReadContext ctx;
    ctx.file = file;
    TextureFile values;
    Codec<TextureFile>::Read(j, values, ctx);
    if (values.width < 1 || values.width > kMaxTextureSide || values.height < 1 || values.height > kMaxTextureSide)
      ctx.Fail("a texture is 1 to " + std::to_string(kMaxTextureSide) + " pixels wide and high, got " +
               std::to_string(values.width) + " x " + std::to_string(values.height));
    auto texture = std::make_shared<Texture>();
    texture->address = address;
    texture->width = values.width;
    texture->height = values.height;
    texture->color = values.color;
    return texture;
  } catch (const LoadError& e) {
    throw LoadError("texture '" + address + "': " + e.what());
  }
}

void Complete(const std::shared_ptr<TextureLoad>& load) {
  // A load skipped here stays at status None, so code that waits for IsDone alone would wait
  // forever after a release or a reset.
  if (load->released || load->generation != S().generation) return;
  try {
    load->result = ReadTexture(load->address);
    load->status = AsyncOperationStatus::Succeeded;
  } catch (const std::exception& e) {
    load->error = e.what();
    load->status = AsyncOperationStatus::Failed;
    Log::Error(load->error);
  }
}

}  // namespace

const std::string& AsyncOperationHandle::Error() const { return load_ ? load_->error : kEmpty; }
const std::string& AsyncOperationHandle::address() const { return load_ ? load_->address : kEmpty; }

std::string AssetLoader::FileOf(const std::string& address, std::string* why) {
  auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    return std::string();
  };
  if (address.empty()) return refuse("an empty address");
  if (address.front() == '/') return refuse("an address is a path below the assets folder, not an absolute path");
  if (address.find('\\') != std::string::npos || address.find('\0') != std::string::npos)
    return refuse("an address holds no backslash or NUL");
  size_t start = 0;
  // The <= lets a trailing slash be seen: for "a/" the last round starts at 2, the address's size,
  // and finds an empty part.
  while (start <= address.size()) {
    const size_t end = std::min(address.find('/', start), address.size());
    const std::string part = address.substr(start, end - start);
    if (part.empty() || part == "." || part == "..")
      return refuse("an address is a path below the assets folder, without empty, '.' or '..' parts");
    start = end + 1;
  }
  return "assets/" + address + ".json";
}

AsyncOperationHandle AssetLoader::LoadTextureAsync(const std::string& address) {
  auto load = std::make_shared<TextureLoad>();
  load->address = address;
  load->generation = S().generation;
  ++S().held;
  // The queued lambda owns a share of the record, so dropping the handle before it runs neither
  // frees the record nor cancels the load; only Release does that.
  MainThread::Post([load] { Complete(load); });
  return AsyncOperationHandle(std::move(load));
}

void AssetLoader::Release(AsyncOperationHandle& handle) {
  TextureLoad* load = handle.load_.get();
  if (!load || load->released) return;
  // Copies of a handle share this record, so releasing one releases them all. A texture pointer
  // taken earlier from Result() keeps its texture alive.
  load->released = true;
  load->result.reset();
  // A reset has already set held to 0, so releasing a load of an earlier generation must not lower
  // the count of the current run.
  if (load->generation == S().generation && S().held > 0) --S().held;
}

int AssetLoader::HeldLoads() { return S().held; }

}  // namespace engine
