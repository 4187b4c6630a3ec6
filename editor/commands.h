// QUAVERN's command numbers. The kit's own commands (quit 1, menu 3,
// close 4, next window 7, undo 23, new 30, open 31, save 32, save as 33,
// shell 36) keep the kit's numbers and live in kit/commands.h.
#pragma once

#include <cstdint>

namespace editor {

inline constexpr std::uint16_t cmLoadPalette = 147;
inline constexpr std::uint16_t cmEditPalette = 148;
inline constexpr std::uint16_t cmReloadPacket = 149;
inline constexpr std::uint16_t cmClosePacket = 150;
inline constexpr std::uint16_t cmProductCodes = 151;
inline constexpr std::uint16_t cmPacketInfo = 153;
// The write-target dialog's buttons end it with these; below 256, so that
// the Printer button can be greyed.
inline constexpr std::uint16_t cmTargetTextFile = 154;
inline constexpr std::uint16_t cmTargetPrinter = 155;
inline constexpr std::uint16_t cmTargetClipboard = 156;
inline constexpr std::uint16_t cmTargetMsgFile = 157;

inline constexpr std::uint16_t cmAbout = 12288;
inline constexpr std::uint16_t cmParamHelp = 12289;
inline constexpr std::uint16_t cmKeysHelp = 12290;
inline constexpr std::uint16_t cmKeysHelpOpen = 12291;   // broadcast: a keys help window answers
inline constexpr std::uint16_t cmParamHelpOpen = 12292;  // broadcast: a param help answers
inline constexpr std::uint16_t cmSaveConfig = 12293;
inline constexpr std::uint16_t cmConfig = 12294;
inline constexpr std::uint16_t cmRetrieveConfig = 12295;
inline constexpr std::uint16_t cmHeaderPaneOpen = 12296;  // broadcast
inline constexpr std::uint16_t cmMsgPaneOpen = 12297;     // broadcast
// Broadcast after the open packet's product code or revision changed: the
// header pane shows the new product name.
inline constexpr std::uint16_t cmProductChanged = 12298;
// Broadcast with a MsgHeaderBoxValues: the header box of a message scene
// shows those values (the viewer steps to another message).
inline constexpr std::uint16_t cmShowMsgHeader = 12299;
inline constexpr std::uint16_t cmViewMsg = 12304;
inline constexpr std::uint16_t cmEditMsg = 12306;
inline constexpr std::uint16_t cmSaveHeader = 12307;
inline constexpr std::uint16_t cmWriteText = 12309;
inline constexpr std::uint16_t cmDelUndel = 12310;
inline constexpr std::uint16_t cmLoadParamPacket = 12311;
inline constexpr std::uint16_t cmNewMsg = 12313;
inline constexpr std::uint16_t cmScreenSaver = 12321;
inline constexpr std::uint16_t cmExportMsg = 12322;
inline constexpr std::uint16_t cmImportMsg = 12323;
inline constexpr std::uint16_t cmPrintMsg = 12324;
inline constexpr std::uint16_t cmCopyClipboard = 12325;
inline constexpr std::uint16_t cmApplyHeader = 12326;
inline constexpr std::uint16_t cmMouseToggle = 12327;
// Beyond the old command set: answering a message.
inline constexpr std::uint16_t cmReplyMsg = 12330;
// Finding a message: the dialog, then the next and the previous match.
inline constexpr std::uint16_t cmFindMsg = 12331;
inline constexpr std::uint16_t cmFindNext = 12332;
inline constexpr std::uint16_t cmFindPrev = 12333;
// Broadcast with a std::string: the status line shows it as its hint until the next key.
inline constexpr std::uint16_t cmStatusNote = 12334;

// Help contexts of menu entries and the status line's modifier contexts.
inline constexpr std::uint16_t hcAbout = 0x4000;
inline constexpr std::uint16_t hcParamHelp = 0x4001;
inline constexpr std::uint16_t hcKeysHelp = 0x4002;
inline constexpr std::uint16_t hcColors = 0x4003;
inline constexpr std::uint16_t hcConfig = 0x4004;
inline constexpr std::uint16_t hcSaveConfig = 0x4005;
inline constexpr std::uint16_t hcRetrieveConfig = 0x4006;
inline constexpr std::uint16_t hcPacketInfo = 0x4007;
inline constexpr std::uint16_t hcScreenSaver = 0x4009;
inline constexpr std::uint16_t hcReloadPacket = 0x4010;
inline constexpr std::uint16_t hcReplyMsg = 0x4011;
inline constexpr std::uint16_t hcFindMsg = 0x4012;
inline constexpr std::uint16_t hcFindNext = 0x4013;
inline constexpr std::uint16_t hcFindPrev = 0x4014;
inline constexpr std::uint16_t hcNewPacket = 0xFF01;
inline constexpr std::uint16_t hcOpenPacket = 0xFF02;
inline constexpr std::uint16_t hcSavePacket = 0xFF03;
inline constexpr std::uint16_t hcSavePacketAs = 0xFF04;
inline constexpr std::uint16_t hcOsShell = 0xFF07;
inline constexpr std::uint16_t hcExit = 0xFF08;
inline constexpr std::uint16_t hcUndo = 0xFF10;
inline constexpr std::uint16_t hcClosePacket = 0xFF27;
inline constexpr std::uint16_t hcAltHeld = 0xFFAA;
inline constexpr std::uint16_t hcShiftHeld = 0xFFAB;
inline constexpr std::uint16_t hcCtrlHeld = 0xFFAC;

}  // namespace editor
