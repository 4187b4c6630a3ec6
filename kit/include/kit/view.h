// TView: a rectangle of the screen that draws itself and handles events.
// Coordinates are relative to the owner group; the chain of owners ends at
// the program, which owns the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "kit/command_set.h"
#include "kit/commands.h"
#include "kit/draw_buffer.h"
#include "kit/event.h"
#include "kit/geometry.h"
#include "kit/palette.h"
#include "kit/screen.h"

namespace kit {

class TGroup;

// State flags (TView::state).
enum : std::uint16_t {
  sfVisible = 0x0001,
  sfCursorVis = 0x0002,
  sfCursorIns = 0x0004,
  sfShadow = 0x0008,
  sfActive = 0x0010,
  sfSelected = 0x0020,
  sfFocused = 0x0040,
  sfDragging = 0x0080,
  sfDisabled = 0x0100,
  sfModal = 0x0200,
  sfDefault = 0x0400,
  sfExposed = 0x0800,
};

// Option flags (TView::options).
enum : std::uint16_t {
  ofSelectable = 0x0001,
  ofTopSelect = 0x0002,
  ofFirstClick = 0x0004,
  ofFramed = 0x0008,
  ofPreProcess = 0x0010,
  ofPostProcess = 0x0020,
  ofBuffered = 0x0040,
  ofTileable = 0x0080,
  ofCenterX = 0x0100,
  ofCenterY = 0x0200,
  ofCentered = 0x0300,
  ofValidate = 0x0400,
};

// Grow modes: which edges follow the owner's lower right corner on resize.
enum : std::uint8_t {
  gfGrowLoX = 0x01,
  gfGrowLoY = 0x02,
  gfGrowHiX = 0x04,
  gfGrowHiY = 0x08,
  gfGrowAll = 0x0F,
  gfGrowRel = 0x10,
  gfFixed = 0x20,
};

// Drag modes.
enum : std::uint8_t {
  dmDragMove = 0x01,
  dmDragGrow = 0x02,
  dmLimitLoX = 0x10,
  dmLimitLoY = 0x20,
  dmLimitHiX = 0x40,
  dmLimitHiY = 0x80,
  dmLimitAll = 0xF0,
};

class TView {
 public:
  explicit TView(const TRect& bounds);
  virtual ~TView();
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  // Called before the view is deleted by its owner or by Destroy.
  virtual void Done() {}

  // Geometry.
  TRect getBounds() const;
  TRect getExtent() const { return TRect(0, 0, size.x, size.y); }
  void setBounds(const TRect& bounds);
  virtual void ChangeBounds(const TRect& bounds);
  virtual void CalcBounds(TRect& bounds, TPoint delta);
  virtual void SizeLimits(TPoint& min, TPoint& max);
  // Moves and resizes within the size limits and redraws what changed.
  void Locate(TRect bounds);
  void MoveTo(int x, int y);
  void GrowTo(int x, int y);
  TPoint MakeGlobal(TPoint p) const;
  TPoint MakeLocal(TPoint p) const;
  bool MouseInView(TPoint global) const;
  bool ContainsMouse(const TEvent& e) const;

  // Drawing.
  virtual void Draw();
  void DrawView();
  // True when the view and all its owners are shown on a screen.
  bool Exposed() const;
  // w*h cells from buf, row after row.
  void WriteBuf(int x, int y, int w, int h, const TScreenCell* buf);
  // A draw buffer holds maxViewWidth cells: rows that would read past it are
  // left out.
  void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf);
  // The same w cells on each of h rows.
  void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf);
  void WriteChar(int x, int y, std::uint8_t c, std::uint8_t color, int count);
  void WriteStr(int x, int y, std::string_view s, std::uint8_t color);

  // Colours.
  virtual const TPalette& GetPalette() const;
  // Follows the palette chain up to the program and gives the attribute.
  std::uint8_t MapColor(std::uint8_t index) const;
  // Maps both bytes of a pair of colour indices.
  TAttrPair GetColor(std::uint16_t colors) const;

  // Cursor.
  void SetCursor(int x, int y);
  void ShowCursor() { SetState(sfCursorVis, true); }
  void HideCursor() { SetState(sfCursorVis, false); }
  void NormalCursor() { SetState(sfCursorIns, false); }
  void BlockCursor() { SetState(sfCursorIns, true); }

  // State.
  virtual void SetState(std::uint16_t aState, bool enable);
  bool GetState(std::uint16_t aState) const { return (state & aState) == aState; }
  void Show();
  void Hide();
  void Select();
  bool Focus();
  void MakeFirst();
  void PutInFrontOf(TView* target);
  virtual bool Valid(std::uint16_t command);
  virtual std::uint16_t GetHelpCtx();
  virtual void Awaken() {}

  // Events.
  virtual void HandleEvent(TEvent& event);
  virtual void GetEvent(TEvent& event);
  virtual void PutEvent(const TEvent& event);
  // Marks an event as handled; infoPtr then names the view that took it.
  void ClearEvent(TEvent& event);
  bool MouseEvent(TEvent& event, std::uint16_t mask);
  virtual std::uint16_t Execute();
  virtual void EndModal(std::uint16_t command);
  TView* TopView();
  // Mouse dragging of the view inside limits (global coordinates).
  void DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

  // Data transfer: DataSize bytes of a record, in control order.
  virtual std::size_t DataSize();
  virtual void GetData(void* rec);
  virtual void SetData(const void* rec);

  // Neighbours in the owner's z-order: NextView is the one behind, PrevView
  // the one in front (nullptr at the ends).
  TView* NextView() const;
  TView* PrevView() const;

  TGroup* owner = nullptr;
  TPoint origin;
  TPoint size;
  TPoint cursor;
  std::uint8_t growMode = 0;
  std::uint8_t dragMode = dmLimitLoY;
  std::uint16_t helpCtx = hcNoContext;
  std::uint16_t state = sfVisible;
  std::uint16_t options = 0;
  std::uint16_t eventMask = evMouseDown | evKeyDown | evCommand;
  // Where the view goes when its owner changes size, in place of growMode
  // and the size limits: its bounds for the owner's new size, worked out
  // afresh each time, so nothing of the sizes it went through stays.
  std::function<TRect(TPoint ownerSize)> placement;

 protected:
  // Lowest level of output: one row segment in local coordinates.
  void writeRow(int x, int y, int w, const TScreenCell* cells);
  friend class TGroup;
  friend class TProgram;
  // Set on the program only: where output finally lands.
  Screen* screen_ = nullptr;

 private:
  // When CalcBounds had to cut the view to its size limits: the size it
  // would have had (fullSize_) and the size it got (cutSize_; x < 0: not cut).
  TPoint fullSize_{-1, -1};
  TPoint cutSize_{-1, -1};
};

// Sends an event straight to receiver. Returns the infoPtr of the event when
// a view cleared it (for a broadcast: the view that answered), else nullptr.
void* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* infoPtr);
// Removes the view from its owner, calls Done and deletes it.
void Destroy(TView* view);
// True when no event will ever come again (the end of a test script), so
// loops that wait for the mouse or keyboard must give up.
bool EventSourceExhausted();

}  // namespace kit
