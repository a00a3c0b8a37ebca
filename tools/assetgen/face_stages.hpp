// The faces of every stage: ten per stage, alike in more features the higher the stage.
#pragma once

#include <vector>

#include "face_params.hpp"

namespace assetgen {

constexpr int kStageCount = 6;
constexpr int kFacesPerStage = 10;

// The faces of stage 1 to kStageCount, named "face_<stage>_<01..10>".
std::vector<FaceParams> StageFaces(int stage);

}  // namespace assetgen
