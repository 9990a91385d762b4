// The library's state, its values at load, and the character cell.
#include <cstring>
#include <vector>

#include "gr_session.h"

namespace gr {

// Holds the library-wide and per-session state, and derives the character cell from window size
// and screen model. Constructing a GrResetHook adds its function to a list and runs it at once, so
// state has its load values after static initialisation; GrResetLoadState runs the list again in
// registration order.
GraphicsLibrary grLib;
GraphicsSession grSessions[kGrWindowCount];

namespace {

// Default graphics area, then one row per screen model 2 to 5.
const ScreenModel kScreenModels[] = {
    {1920, 24, 25, 80},
    {2560, 32, 33, 80},
    {3440, 43, 44, 80},
    {3564, 27, 28, 132},
};

// A function-local static is built on first use, so hooks constructed during static initialisation
// of other source files can register in whatever order.
std::vector<void (*)()>& ResetHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

void ResetSessionsAndLibrary() {
  std::memset(&grLib, 0, sizeof grLib);
  grLib.lastSession = -1;
  grLib.symbolModel = 2;
  grLib.columns = 80;
  grLib.areaWidth = kDefaultAreaWidth;
  grLib.areaHeight = kDefaultAreaHeight;
  for (GraphicsSession& s : grSessions) {
    std::memset(&s, 0, sizeof s);
    s.screenModel = 2;
    s.colour = 1;
    s.charPrecision = 1;
    s.ginColour = 1;
  }
}

// Runs at load: the state holds its load values before any call.
const GrResetHook kLibraryReset(ResetSessionsAndLibrary);

}  // namespace

GrResetHook::GrResetHook(void (*reset)()) {
  ResetHooks().push_back(reset);
  reset();
}

void GrResetLoadState() {
  for (void (*reset)() : ResetHooks()) reset();
}

const ScreenModel& ScreenModelFor(uint16_t model) {
  if (model >= 2 && model <= 5) return kScreenModels[model - 2];
  return kScreenModels[0];
}

uint16_t ModelForCells(int16_t cells) {
  for (uint16_t model = 3; model <= 5; ++model)
    if (static_cast<uint16_t>(cells) == ScreenModelFor(model).cells) return model;
  return 2;
}

// The column count comes from grLib.columns, which must be nonzero, and not from the model. With
// 80 columns, model 2 and a current size of 719 x 399, the cell is 720/80 = 9 by 400/25 = 16 and
// the height drops to 383. A repeated call would shrink it again.
void SetCharacterCell(int session, uint16_t model) {
  const ScreenModel& m = ScreenModelFor(model);
  grLib.cellWidth = Wrap16(Wrap16(grLib.currentWidth + 1) / grLib.columns);
  grLib.cellHeight = Wrap16(Wrap16(grLib.currentHeight + 1) / m.rowsPlusOne);
  SaveCellSize(session);
  grLib.currentHeight = Wrap16(grLib.currentHeight - grLib.cellHeight);
}

void SaveCellSize(int session) {
  SavedDrawState& saved = grSessions[session % kGrWindowCount].saved;
  saved.cellWidth = grLib.cellWidth;
  saved.cellHeight = grLib.cellHeight;
}

}  // namespace gr
