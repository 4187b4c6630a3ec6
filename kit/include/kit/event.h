// Events as the views see them. Backends and the terminal input decoder
// produce TEvent values; views consume them through HandleEvent.
#pragma once

#include <cstdint>

#include "kit/geometry.h"

namespace kit {

// TEvent::what. Mouse kinds are bits so masks can combine them.
enum : std::uint16_t {
  evNothing = 0x0000,
  evMouseDown = 0x0001,
  evMouseUp = 0x0002,
  evMouseMove = 0x0004,
  evMouseAuto = 0x0008,  // repeated while a button stays down
  evKeyDown = 0x0010,
  evMouseWheel = 0x0020,
  evCommand = 0x0100,
  evBroadcast = 0x0200,

  evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel,
  evKeyboard = evKeyDown,
  evMessage = 0xFF00,  // evCommand, evBroadcast and user message kinds
  positionalEvents = evMouse,
  focusedEvents = evKeyboard | evCommand,
};

// Mouse buttons (MouseEventType::buttons).
enum : std::uint8_t {
  mbLeftButton = 0x01,
  mbRightButton = 0x02,
  mbMiddleButton = 0x04,
};

// MouseEventType::eventFlags.
enum : std::uint8_t {
  meMouseMoved = 0x01,
  meDoubleClick = 0x02,
  meTripleClick = 0x04,
  meWheelUp = 0x10,    // with evMouseWheel: one notch away from the user
  meWheelDown = 0x20,  // with evMouseWheel: one notch towards the user
  meWheelLeft = 0x40,
  meWheelRight = 0x80,
};

struct MouseEventType {
  TPoint where;                       // screen cell, global coordinates
  std::uint8_t buttons = 0;           // mbXXX held (after the event)
  std::uint8_t eventFlags = 0;        // meXXX
  std::uint16_t controlKeyState = 0;  // kbShift/kbCtrlShift/kbAltShift (keys.h)
};

struct KeyDownEvent {
  // Turbo Vision key code: scan code in the high byte, character in the low
  // byte (kbF3 = 0x3D00, kbEnter = 0x1C0D). See keys.h for the constants.
  std::uint16_t keyCode = 0;
  // The typed character as an OEM byte (code page of the terminal converted
  // to the program's), 0 for keys that type nothing.
  std::uint8_t charCode = 0;
  std::uint8_t scanCode = 0;
  std::uint16_t controlKeyState = 0;  // kbShift/kbCtrlShift/kbAltShift (keys.h)
  // The typed character as Unicode, 0 for keys that type nothing (and for bytes above 127
  // from a terminal that does not speak UTF-8). A character the screen code page cannot
  // hold comes only where the backend is asked for every character (setAllCharacters),
  // then with keyCode and charCode 0.
  char32_t text = 0;
};

struct MessageEvent {
  std::uint16_t command = 0;
  void* infoPtr = nullptr;  // the sender or a payload, by agreement
  long infoLong = 0;        // a number payload, by agreement
};

struct TEvent {
  std::uint16_t what = evNothing;
  MouseEventType mouse;
  KeyDownEvent keyDown;
  MessageEvent message;

  // Builders for scripts, tests and decoders.
  static TEvent key(std::uint16_t keyCode, std::uint16_t controlKeyState = 0) {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = keyCode;
    e.keyDown.charCode = static_cast<std::uint8_t>(keyCode & 0xFF);
    e.keyDown.scanCode = static_cast<std::uint8_t>(keyCode >> 8);
    e.keyDown.controlKeyState = controlKeyState;
    // ASCII is the same in every code page.
    const std::uint8_t c = e.keyDown.charCode;
    if (c >= 0x20 && c < 0x7F) e.keyDown.text = c;
    return e;
  }
  static TEvent command(std::uint16_t cmd, void* info = nullptr) {
    TEvent e;
    e.what = evCommand;
    e.message.command = cmd;
    e.message.infoPtr = info;
    return e;
  }
  static TEvent broadcast(std::uint16_t cmd, void* info = nullptr) {
    TEvent e = command(cmd, info);
    e.what = evBroadcast;
    return e;
  }
  static TEvent mouseEvent(std::uint16_t what, TPoint where, std::uint8_t buttons = mbLeftButton,
                           std::uint8_t flags = 0) {
    TEvent e;
    e.what = what;
    e.mouse.where = where;
    e.mouse.buttons = buttons;
    e.mouse.eventFlags = flags;
    return e;
  }
};

}  // namespace kit
