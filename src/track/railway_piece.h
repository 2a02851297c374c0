#pragma once
// One piece of track geometry laid along a section: its mesh variants and
// the path highlight the route finder shows.
#include <vector>

#include "platform/core/component.h"
#include "platform/data/asset_ref.h"
#include "platform/data/registration.h"
#include "platform/media/rendering.h"

class RailwayPiece : public engine::Component {
  ENGINE_COMPONENT(RailwayPiece, engine::Component, "RailwayPiece")
 public:
  struct RailwayPieceProfile {
    std::vector<engine::AssetRef> meshes;  // no unit: one mesh per mesh filter of the piece, same order
    static void Reflect(engine::RecordBuilder<RailwayPieceProfile>& r);
  };

  std::vector<engine::Ref<engine::MeshFilter>> meshFilters;  // no unit: the piece's renderable parts
  int selectedProfile = 0;  // no unit: index into profileList
  std::vector<RailwayPieceProfile> profileList;  // no unit: selectable looks
  engine::Ref<engine::GameObject> objPath;  // no unit: path highlight shown by the route finder

  // Editor action: every mesh filter shows the selected profile's mesh.
  void ApplyProfile();
};
