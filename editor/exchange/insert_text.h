// Alt+R in the message editor and the new-message window: text inserted at
// the cursor from a file, framed by two marker lines so that the reader sees
// where the file begins and ends, or bare from the system clipboard.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class TEditor;
class SystemClipboard;
}  // namespace kit

namespace editor {

inline constexpr const char* kInsertReadErrorText = "Can't read file, coze something went wrong.";
inline constexpr const char* kInsertTooLargeText =
    "The file is too large to insert into this message.";
inline constexpr const char* kClipboardTooLargeText =
    "The clipboard text is too large to insert into this message.";
// Bytes of a file copied into the editor at a time.
inline constexpr std::size_t kInsertChunkSize = 8192;

// CR LF, the file's name without its directory, a blank and 18 "=", CR LF.
std::string OpeningMarker(std::string_view path);
// CR LF, 77 "=" and CR LF, then CR LF.
std::string ClosingMarker();

enum class InsertFileResult {
  Inserted,    // the markers and every byte of the file
  CannotRead,  // not opened (missing, not allowed, not a regular file): nothing inserted
  TooLarge,    // the file and its markers do not fit in the editor: nothing inserted
  ReadFailed,  // a read failed part-way: what was read so far and the closing marker inserted
};

// Inserts the file at `path` with its markers at the editor's cursor, in
// chunks of kInsertChunkSize bytes (their sizes are appended to *chunks when
// given), bytes unchanged. Shows no message.
InsertFileResult InsertFileInto(kit::TEditor& editor, const std::string& path,
                                std::vector<std::size_t>* chunks = nullptr);

enum class InsertClipboardResult {
  Inserted,
  NoText,    // the clipboard holds no text (or only a NUL at its start)
  TooLarge,  // more than the editor can take: nothing inserted
  NotInSet,  // a character the text's set cannot hold (told through onCharRefused)
};

// Inserts the clipboard's text (converted to the screen's code page, or for an editor
// with a TextSet to that set, up to a NUL) bare at the cursor. Shows no message.
InsertClipboardResult InsertClipboardInto(kit::TEditor& editor, kit::SystemClipboard& clipboard);

// Scrolls so that column 1 is at the left edge and the line 9 lines above
// the cursor's is at the top (the first line at the most).
void ScrollAfterInsert(kit::TEditor& editor);

// The whole of Alt+R: the source dialog ("~F~ile", "~S~ystem Clipboard",
// the latter grey while the clipboard holds no text; Esc and the close box
// do nothing), then the "Read File" dialog and the file, or the clipboard
// text. Errors in boxes.
void InsertIntoMessage(kit::TEditor& editor);
void InsertIntoMessage(kit::TEditor& editor, kit::SystemClipboard& clipboard);

}  // namespace editor
