#include "track/railway_piece.h"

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

void RailwayPiece::ApplyProfile() {}
