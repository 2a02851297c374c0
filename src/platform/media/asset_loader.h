#pragma once
// The asset loader: textures loaded by address, asynchronously. A load
// completes on the main thread, in the main-thread queue of a later frame
// than the one that asked for it, never inside the asking call; a routine
// waits for it frame by frame. The caller holds the load's handle and
// releases it when done with the texture.
//
// An address names a file below the data root: "liveries/diesel_red" is
// assets/liveries/diesel_red.json, which holds
//   {"width": 256, "height": 128, "color": "#8B1A1A"}
// An address that leaves the assets folder (absolute, "..", a backslash) is
// refused; a file that cannot be read fails the load with an error naming
// the address and the file.
#include <memory>
#include <string>

#include "platform/media/texture.h"

namespace engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

// One load, shared between the loader and the handles that name it.
struct TextureLoad {
  std::string address;  // no unit: what was asked for
  AsyncOperationStatus status = AsyncOperationStatus::None;  // no unit
  std::shared_ptr<const Texture> result;  // no unit: the texture once loaded; dropped at release
  std::string error;  // no unit: why a failed load failed
  bool released = false;  // no unit: the holder let go of it
  unsigned generation = 0;  // no unit: the engine run it belongs to (see Engine::Reset)
};

// Held by whoever asked for a load. A default handle holds nothing.
class AsyncOperationHandle {
 public:
  AsyncOperationHandle() = default;
  explicit AsyncOperationHandle(std::shared_ptr<TextureLoad> load) : load_(std::move(load)) {}

  // Holds a load that has not been released.
  bool IsValid() const { return load_ && !load_->released; }
  bool IsDone() const { return load_ && load_->status != AsyncOperationStatus::None; }
  AsyncOperationStatus Status() const { return load_ ? load_->status : AsyncOperationStatus::None; }
  // The texture of a load that succeeded; null otherwise.
  std::shared_ptr<const Texture> Result() const { return load_ && !load_->released ? load_->result : nullptr; }
  // Why the load failed; empty otherwise.
  const std::string& Error() const;
  const std::string& address() const;

 private:
  friend class AssetLoader;
  std::shared_ptr<TextureLoad> load_;  // no unit
};

class AssetLoader {
 public:
  AssetLoader() = delete;

  // Starts loading the texture at `address`; it completes in the main-thread
  // queue of the next frame. A refused address fails there too, so every
  // caller sees the same order: ask, then a later frame, then the result.
  static AsyncOperationHandle LoadTextureAsync(const std::string& address);
  // Lets go of a load (done or not): its texture is dropped and a load not
  // yet done never completes. Releasing twice, or an empty handle, does nothing.
  static void Release(AsyncOperationHandle& handle);

  // The data file an address names, relative to the data root; empty (with
  // the reason in `why`) for an address outside the assets folder.
  static std::string FileOf(const std::string& address, std::string* why = nullptr);

  // Loads asked for and not released, done or not (an engine reset forgets them).
  static int HeldLoads();
};

}  // namespace engine
