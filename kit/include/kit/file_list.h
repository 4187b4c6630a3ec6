// The directory side of the file dialog: entries of a directory, masks with
// * and ? that ignore case, and TFileList, the list of files (matching the
// mask) and then directories (all of them, and ".." last) of one directory.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "kit/list_viewer.h"

namespace kit {

struct TSearchRec {
  std::string name;  // without a directory part; empty for "no file"
  bool directory = false;
  std::uint64_t size = 0;
  std::time_t time = 0;  // last modification
};

// True when name matches mask: * any run of characters, ? exactly one, other
// characters equal when upper-cased (ASCII). "*.*" matches every name, with
// or without a dot, as on DOS.
bool MatchMask(std::string_view name, std::string_view mask);
// True when text holds a * or ?.
bool IsWild(std::string_view text);

// Reads dir: files matching mask, then every subdirectory, each group sorted
// by name ignoring case, then ".." unless dir is the root. Dot-files are
// listed like the others. Returns false when the directory cannot be read;
// entries then holds just "..".
bool ReadDirectoryEntries(const std::string& dir, std::string_view mask,
                          std::vector<TSearchRec>& entries);

// Two columns by default, scrolled by a horizontal bar as the classic kit's.
// Focusing an entry tells the owner (cmFileFocused, infoPtr: the entry);
// Space or a double click chooses it (cmFileDoubleClicked). Typed characters
// search: the focus goes to the first entry starting with them (ignoring
// case), Backspace takes the last one back, any other move starts afresh.
class TFileList : public TListBox {
 public:
  TFileList(const TRect& bounds, TScrollBar* aScrollBar, int aNumCols = 2);

  // Reads dir (ending in '/') for mask and focuses the first entry.
  bool ReadDirectory(const std::string& dir, std::string_view mask);
  // Directories show with a trailing "/".
  std::string GetText(int item, int maxLen) override;
  void FocusItem(int item) override;
  void SelectItem(int item) override;
  void HandleEvent(TEvent& event) override;
  // The list is not part of the dialog's data.
  std::size_t DataSize() override { return 0; }
  void GetData(void*) override {}
  void SetData(const void*) override {}

  const std::vector<TSearchRec>& entries() const { return entries_; }
  const TSearchRec* focusedEntry() const;
  const std::string& searchText() const { return search_; }

 private:
  bool search(const std::string& prefix);
  void showSearch();
  std::vector<TSearchRec> entries_;
  std::string search_;
};

}  // namespace kit
