// The file dialog and its parts. TFileDialog with the classic layout is ready
// to use; a program that wants another layout derives from it, uses the
// protected constructor, inserts the parts where it likes (InsertButtons for
// the column of buttons) and calls Finish.
//
// Names are Linux paths. Typing a directory or a mask and pressing a button
// re-reads the list; a file name ends the dialog with the button's command
// (cmFileOpen, cmFileReplace, cmFileClear) and GetFileName gives its full path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/dialog.h"
#include "kit/file_list.h"
#include "kit/input_line.h"

namespace kit {

// TFileDialog options.
enum : std::uint16_t {
  fdOKButton = 0x0001,
  fdOpenButton = 0x0002,
  fdReplaceButton = 0x0004,
  fdClearButton = 0x0008,
  fdHelpButton = 0x0010,
  fdNoLoadDir = 0x0100,
};

// The name line: while it is not selected it shows the entry the list
// focuses (a directory as "dir/" followed by the dialog's mask).
class TFileInputLine : public TInputLine {
 public:
  TFileInputLine(const TRect& bounds, int maxLen);
  void HandleEvent(TEvent& event) override;
};

// Two rows: the directory and mask, then name, size, date and time of the
// focused entry.
class TFileInfoPane : public TView {
 public:
  explicit TFileInfoPane(const TRect& bounds);
  void Draw() override;
  const TPalette& GetPalette() const override;
  void HandleEvent(TEvent& event) override;

  TSearchRec file;
};

class TFileDialog : public TDialog {
 public:
  // Classic layout at (15,1)-(64,20), centred. aWildCard may hold a
  // directory part ("news/*.TXT"); the line shows it as given.
  TFileDialog(std::string_view aWildCard, std::string_view aTitle, std::string_view inputName,
              std::uint16_t aOptions, std::uint8_t histId);

  // The line's text made a full, normalised path: relative to the dialog's
  // directory, "~/" for the home directory, and the mask's extension added to
  // a name without one when the mask has a plain extension ("*.PKT").
  std::string GetFileName() const;
  // Reads the list for directory and wildCard.
  void ReadDirectory();

  void HandleEvent(TEvent& event) override;
  bool Valid(std::uint16_t command) override;
  // The data is the name as a string of up to 255 bytes with a length byte in
  // front (256 bytes): SetData puts it into the line (a mask re-reads the
  // list), GetData gives GetFileName.
  std::size_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;

  TFileInputLine* fileName = nullptr;
  TFileList* fileList = nullptr;
  std::string wildCard;   // the mask, no directory part
  std::string directory;  // absolute, ending in '/'
  std::uint16_t fdOptions;

 protected:
  // Only the frame and the state; the caller builds the parts.
  TFileDialog(const TRect& bounds, std::string_view aTitle, std::string_view aWildCard,
              std::uint16_t aOptions);
  // The buttons the options ask for, 11x2 each from at downwards, 3 rows
  // apart: Open, OK, Replace, Clear, Cancel, Help. The first of the first four
  // is the default.
  void InsertButtons(TPoint at);
  // Focuses the first control and reads the directory unless fdNoLoadDir.
  void Finish();

 private:
  void splitWildCard(std::string_view aWildCard);
  bool changeTo(const std::string& dir, std::uint16_t command);
};

}  // namespace kit
