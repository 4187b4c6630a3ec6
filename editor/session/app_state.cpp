/*
 * Holds the single application state, and resets it by assigning a default-built AppState.
 */
#include "session/app_state.h"

namespace editor {

AppState app;

void ResetAppState() {
  app = AppState{};
}

std::string ProductName() {
  // Without a packet, the lookup gets no list and all-zero codes.
  if (!app.Packet) return ProductName(nullptr, 0, 0, 0, 0, app.LastProductIndex);
  const packet::TPktHeader& h = app.Packet->Header;
  return ProductName(app.Products ? &*app.Products : nullptr, h.ProductHi, h.ProductLo, h.RevMajor,
                     h.RevMinor, app.LastProductIndex);
}

}  // namespace editor
