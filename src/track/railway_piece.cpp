/*
 * Gives a piece of track one of several looks by copying the selected profile's meshes to its mesh
 * filters, matched by index. Changing selectedProfile alone alters nothing: ApplyProfile has to be
 * called afterwards.
 */
#include "track/railway_piece.h"

#include <string>

#include "platform/core/log.h"
#include "platform/data/reflect.h"

void RailwayPiece::RailwayPieceProfile::Reflect(engine::RecordBuilder<RailwayPieceProfile>& r) {
  r.Field("meshes", &RailwayPieceProfile::meshes);
}

ENGINE_REGISTER(RailwayPiece) {
  t.Field("meshFilters", &RailwayPiece::meshFilters)
      .Field("selectedProfile", &RailwayPiece::selectedProfile)
      .Field("profileList", &RailwayPiece::profileList)
      .Field("objPath", &RailwayPiece::objPath);
  t.Method("ApplyProfile", &RailwayPiece::ApplyProfile);
}

void RailwayPiece::ApplyProfile() {
  // Profiles come from scene data: a bad index or a short mesh list is
  // reported and skipped rather than trusted.
  if (selectedProfile < 0 || static_cast<size_t>(selectedProfile) >= profileList.size()) {
    engine::Log::Warning("Selected profile " + std::to_string(selectedProfile) + " is outside the " +
                             std::to_string(profileList.size()) + " profiles of the piece",
                         this);
    return;
  }
  // The cast relies on the check above, which has already turned away negative indices.
  const RailwayPieceProfile& profile = profileList[static_cast<size_t>(selectedProfile)];
  if (profile.meshes.size() < meshFilters.size())
    engine::Log::Warning("Profile " + std::to_string(selectedProfile) + " has " +
                             std::to_string(profile.meshes.size()) + " meshes for " +
                             std::to_string(meshFilters.size()) + " mesh filters; the rest keep their meshes",
                         this);
  // Stops at the shorter list: 3 filters and 2 meshes change the first two filters, while surplus
  // meshes are ignored without a warning. An empty filter slot still uses up its index, so later
  // meshes stay matched to their filters.
  for (size_t i = 0; i < meshFilters.size() && i < profile.meshes.size(); ++i)
    if (meshFilters[i]) meshFilters[i]->mesh = profile.meshes[i];
}
