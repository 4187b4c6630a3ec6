// The flags by which one scene of the desktop gives way to the next. The
// application owns them; the message windows and the text windows set them,
// and the application's close command reads them:
//   reopenPacketWindow  closing the scene's main window brings the packet
//                       window back (a viewer or editor is open);
//   closeCascade        closing one window closes every other one too; a
//                       text window clears it, so closing it leaves the
//                       rest alone, and each close arms it again.
#pragma once

namespace editor {

struct SceneFlags {
  bool reopenPacketWindow = false;
  bool closeCascade = true;
};

}  // namespace editor
