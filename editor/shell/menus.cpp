/*
 * Builds the menu bar and the status line definitions, and gives the status line its hints and its
 * one-line notes. EditorMenuItems and EditorStatusDefs are plain tables that the application reads
 * once, the status line taking its definitions in its constructor. HintText maps a help context to
 * a sentence, and TEditorStatusLine::Hint feeds it the current monochrome setting, so the Colors
 * hint changes when the mode does. The status line also watches every key and click before its
 * base class turns them into commands, recording in a flag shared with the application whether the
 * menu bar had the focus at that moment.
 */
#include "shell/menus.h"

#include "commands.h"
#include "kit/commands.h"
#include "kit/draw_buffer.h"
#include "kit/keys.h"
#include "kit/program.h"

namespace editor {

using kit::MenuItem;
using kit::NewLine;
using kit::SubMenu;

// Submenus nest, so Setup > Colors is a submenu inside a submenu. Items made with kbNoKey bind no
// key from the menu, though some still show a key text that another view handles.
std::vector<kit::TMenuItem> EditorMenuItems() {
  return {
      SubMenu(
          "~F~ile", kit::hcNoContext,
          {
              MenuItem("~O~pen Packet", kit::cmOpen, kit::kbF3, hcOpenPacket, "F3"),
              MenuItem("~N~ew  Packet", kit::cmNew, kit::kbCtrlIns, hcNewPacket, "Ctrl+Ins"),
              MenuItem("Save ~P~acket", kit::cmSave, kit::kbCtrlEnter, hcSavePacket, "Ctrl+Enter"),
              MenuItem("Save Packet ~A~s", kit::cmSaveAs, kit::kbNoKey, hcSavePacketAs),
              MenuItem("~R~eload Packet", cmReloadPacket, kit::kbCtrlR, hcReloadPacket, "Ctrl+R"),
              MenuItem("~C~lose Packet", cmClosePacket, kit::kbCtrlBack, hcClosePacket,
                       "Ctrl+BackSpace"),
              NewLine(),
              MenuItem("O~S~ Shell", kit::cmDosShell, kit::kbAltO, hcOsShell, "Alt+O"),
              NewLine(),
              MenuItem("~E~xit", kit::cmQuit, kit::kbAltX, hcExit, "Alt+X"),
          }),
      SubMenu("~S~etup", kit::hcNoContext,
              {
                  SubMenu("~C~olors", hcColors,
                          {
                              MenuItem("~E~dit current palette", cmEditPalette, kit::kbAltC,
                                       kit::hcNoContext, "Alt+C"),
                              MenuItem("~L~oad palette from file", cmLoadPalette, kit::kbNoKey,
                                       kit::hcNoContext),
                          }),
                  MenuItem("C~o~nfiguration", cmConfig, kit::kbF9, hcConfig, "F9"),
                  MenuItem("~R~etrieve configuration", cmRetrieveConfig, kit::kbNoKey,
                           hcRetrieveConfig),
                  MenuItem("~S~ave configuration", cmSaveConfig, kit::kbShiftF9, hcSaveConfig,
                           "Shift+F9"),
              }),
      SubMenu("~E~dit", kit::hcNoContext,
              {
                  MenuItem("~U~ndo", kit::cmUndo, kit::kbAltU, hcUndo, "Alt+U"),
                  // Alt+R is the message list's and the viewer's key (the
                  // message editor's Alt+R inserts a file): the menu shows it
                  // but leaves the key to them.
                  MenuItem("~R~eply to message", cmReplyMsg, kit::kbNoKey, hcReplyMsg, "Alt+R"),
                  // Likewise Ctrl+F, Ctrl+L and Ctrl+P: the message editor
                  // keeps its own Ctrl+L (search again in the text).
                  MenuItem("~F~ind message", cmFindMsg, kit::kbNoKey, hcFindMsg, "Ctrl+F"),
                  MenuItem("Find ~n~ext", cmFindNext, kit::kbNoKey, hcFindNext, "Ctrl+L"),
                  MenuItem("Find ~p~revious", cmFindPrev, kit::kbNoKey, hcFindPrev, "Ctrl+P"),
              }),
      SubMenu("V~i~ews", kit::hcNoContext,
              {
                  MenuItem("~P~acket info", cmPacketInfo, kit::kbF12, hcPacketInfo, "F12"),
                  MenuItem("~S~creen saver", cmScreenSaver, kit::kbF8, hcScreenSaver, "F8"),
              }),
      SubMenu("~H~elp", kit::hcNoContext,
              {
                  MenuItem("~P~aram string help", cmParamHelp, kit::kbNoKey, hcParamHelp),
                  MenuItem("~K~eys help", cmKeysHelp, kit::kbF1, hcKeysHelp, "F1"),
                  MenuItem("~A~bout", cmAbout, kit::kbNoKey, hcAbout),
              }),
  };
}

namespace {

// Prefixes the separator bar to an item's text. For example, Sep(" ~F3~ - Open") gives the bar
// followed by " ~F3~ - Open", so adjacent items appear divided on the line.
std::string Sep(const char* text) {
  return std::string(1, kBar) + text;
}

// Appends the kit's standard status keys after the given items, so each definition built with it
// keeps those keys besides its own.
std::vector<kit::TStatusItem> WithKitKeys(std::vector<kit::TStatusItem> items) {
  for (auto& k : kit::TStatusLine::StdStatusKeys()) items.push_back(std::move(k));
  return items;
}

}  // namespace

// The help context picks the definition: ordinary contexts up to 0x0FFF get the main keys, while
// hcAltHeld, hcShiftHeld and hcCtrlHeld each get a line for that modifier. The ranges between and
// above them get only the standard keys.
std::vector<kit::TStatusDef> EditorStatusDefs() {
  using kit::TStatusDef;
  return {
      TStatusDef(0, 0x0FFF,
                 WithKitKeys({
                     {" ~F1~ - Help", kit::kbF1, cmKeysHelp},
                     {Sep(" ~F3~ - Open"), kit::kbF3, kit::cmOpen},
                     {Sep(" ~F9~ - Configuration"), kit::kbF9, cmConfig},
                     {Sep(" ~F10~ - Menu"), kit::kbF10, kit::cmMenu},
                     // Esc closes the current window while there is one, else quits.
                     {"", kit::kbEsc, kit::cmClose},
                     {Sep(" ~ESC~ - Close/Exit"), kit::kbEsc, kit::cmQuit},
                 })),
      TStatusDef(0x0FFF, 0xFFA9, kit::TStatusLine::StdStatusKeys()),
      TStatusDef(hcAltHeld, hcAltHeld,
                 WithKitKeys({
                     {" Alt+~X~ - Exit", kit::kbAltX, kit::cmQuit},
                     {Sep(" Alt+~F3~ - Close"), kit::kbNoKey, kit::cmClose},
                     {Sep(" Alt+~C~ - Colors"), kit::kbNoKey, cmEditPalette},
                     {Sep(" Alt+~O~ - OS Shell"), kit::kbNoKey, kit::cmDosShell},
                     {"", kit::kbAltM, cmMouseToggle},
                 })),
      TStatusDef(hcShiftHeld, hcShiftHeld,
                 WithKitKeys({{" Shift+~F9~ - Save Setup", kit::kbNoKey, 0}})),
      TStatusDef(hcCtrlHeld, hcCtrlHeld,
                 WithKitKeys({
                     {" Ctrl+~Ins~ - NewPk", kit::kbNoKey, kit::cmNew},
                     {Sep(" Ctrl+~Ent~ - SavePk"), kit::kbNoKey, kit::cmSave},
                     {Sep(" Ctrl+~BSpc~ - ClosePk"), kit::kbNoKey, cmClosePacket},
                     {Sep(" Ctrl+~R~ - ReloadPk"), kit::kbNoKey, cmReloadPacket},
                 })),
      TStatusDef(0xFFAD, 0xFFFF, kit::TStatusLine::StdStatusKeys()),
  };
}

// Contexts with no case, including kit::hcNoContext, give an empty string.
std::string HintText(std::uint16_t helpCtx, bool monoMode) {
  switch (helpCtx) {
    case hcAbout:
      return "About this utility";
    case hcExit:
      return "Wow! you found the quit! ;)";
    case hcOpenPacket:
      return "Open another packet, and close current packet.";
    case hcNewPacket:
      return "Create new packet";
    case hcOsShell:
      return "Exit to OS shell";
    case hcKeysHelp:
      return "Keys help";
    case hcParamHelp:
      return "ParamString usage help";
    case hcColors:
      return monoMode ? "You can't change palette in the monochrome mode." : "Colors setup";
    case hcConfig:
      return "Defaults (name,origin,tearline,etc...), and some options...";
    case hcSaveConfig:
      return "Save configuration now (colors,defaults,etc...)";
    case hcRetrieveConfig:
      return "Restore changed configuration (only if changes not saved)";
    case hcPacketInfo:
      return "Packet header information, and list of messages window";
    case hcSavePacket:
      return "Save any changes in packet";
    case hcUndo:
      return "Undo last changes in editing message";
    case hcClosePacket:
      return "Close opened packet, and free captured memory";
    case hcSavePacketAs:
      return "Save packet under another name";
    case hcScreenSaver:
      return "Flying Smiles :)";
    case hcReloadPacket:
      return "Reload current packet";
    case hcReplyMsg:
      return "Answer the current message, with its text quoted";
    case hcFindMsg:
      return "Find a message by its sender, addressee, subject, text, kludges or area";
    case hcFindNext:
      return "Find the next message that matches";
    case hcFindPrev:
      return "Find the previous message that matches";
    default:
      return {};
  }
}

// Reads settings_ at each call rather than copying it, so a change of mode shows in the next hint.
std::string TEditorStatusLine::Hint(std::uint16_t aHelpCtx) {
  return HintText(aHelpCtx, settings_.monoMode);
}

// With a note, the whole line is cleared in status colour 1 and the note written from column 1,
// hiding every key item until the note is cleared.
void TEditorStatusLine::Draw() {
  if (note_.empty()) {
    kit::TStatusLine::Draw();
    return;
  }
  const std::uint8_t color = MapColor(1);
  kit::TDrawBuffer b;
  b.moveChar(0, ' ', color, size.x);
  b.moveStr(1, note_, color);
  WriteLine(0, 0, size.x, 1, b);
}

// Whether a key was meant for the menu is decided when it comes, not at the
// last idle pass: keys typed quickly arrive with no idle pass between them,
// and Esc Esc in a menu must do the same at any typing speed.
void TEditorStatusLine::HandleEvent(kit::TEvent& event) {
  // A note arrives as a broadcast whose infoPtr points at a std::string. The text is copied into
  // note_, so the sender's string need not outlive the event, and the line returns before the base
  // class sees the broadcast.
  if (event.what == kit::evBroadcast && event.message.command == cmStatusNote &&
      event.message.infoPtr) {
    note_ = *static_cast<const std::string*>(event.message.infoPtr);
    DrawView();
    return;
  }
  if (event.what & (kit::evKeyDown | kit::evMouseDown)) {
    // Sampled at each key or mouse press, before the base class can act on it, so the flag
    // describes the focus as it was when that input came.
    menuActive_ = kit::menuBar && kit::menuBar->GetState(kit::sfFocused);
    // Any key or click ends a note: the line is redrawn with its normal items, and the same event
    // then goes on to the base class.
    if (!note_.empty()) {
      note_.clear();
      DrawView();
    }
  }
  kit::TStatusLine::HandleEvent(event);
}

}  // namespace editor
