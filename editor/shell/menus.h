// QUAVERN's menu bar, status line and hints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/menu.h"
#include "kit/status_line.h"
#include "settings/settings.h"

namespace editor {

// The single vertical box-drawing character of the OEM code page.
inline constexpr char kBar = '\xB3';

// The entries of the menu bar, in order.
std::vector<kit::TMenuItem> EditorMenuItems();

// The status line's definitions, first matching range first.
std::vector<kit::TStatusDef> EditorStatusDefs();

// The hint for a help context; `monoMode` changes the Colors hint.
std::string HintText(std::uint16_t helpCtx, bool monoMode);

class TEditorStatusLine : public kit::TStatusLine {
 public:
  // The hints follow the settings' monochrome mode; `menuActive` is the
  // application's note of whether the menu bar has the focus.
  TEditorStatusLine(const kit::TRect& bounds, const Settings& settings, bool& menuActive)
      : kit::TStatusLine(bounds, EditorStatusDefs()),
        settings_(settings),
        menuActive_(menuActive) {}
  std::string Hint(std::uint16_t aHelpCtx) override;
  // A note (cmStatusNote) takes the whole line until the next key or click.
  void Draw() override;
  // Sees every key first (and clicks on the line), before it may become a
  // command such as close; notes then whether the menu had the focus.
  void HandleEvent(kit::TEvent& event) override;

 private:
  const Settings& settings_;
  bool& menuActive_;
  std::string note_;
};

}  // namespace editor
