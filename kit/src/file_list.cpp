/*
 * Reads a directory into a sorted entry list and shows it in a list box with type-ahead search.
 * ReadDirectoryEntries puts matching files first and then every subdirectory whatever the mask,
 * each group in case-blind name order, and ends with ".." unless the directory is the root.
 * TFileList keeps those entries, broadcasts cmFileFocused to its owner when focus moves (with an
 * empty record when the list is empty), and broadcasts cmFileDoubleClicked when an item is chosen.
 * Typed characters build a search prefix that moves focus to the first matching name, and any
 * other focus change drops the prefix.
 */
#include "kit/file_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "kit/group.h"
#include "kit/keys.h"

namespace kit {

namespace {

unsigned char up(char c) {
  return static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
}

// Case-blind order. A name that is a prefix of the other sorts first ("ab" before "ABC"); names
// that differ only in case fall back to byte order, so "ABC" comes before "abc".
bool lessNoCase(const std::string& a, const std::string& b) {
  const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return up(x) == up(y); });
  if (ia == a.end() || ib == b.end()) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // same but for case: a fixed order
  }
  return up(*ia) < up(*ib);
}

// Empty entry sent as the focus of an empty list.
const TSearchRec noFile{};

}  // namespace

bool IsWild(std::string_view text) {
  // True when the text holds any '*' or '?'.
  return text.find_first_of("*?") != std::string_view::npos;
}

bool MatchMask(std::string_view name, std::string_view mask) {
  // "*.*" matches every name, including names with no dot, which the general loop would refuse.
  if (mask == "*.*") return true;
  // Greedy match with one backtrack point, linear in practice.
  std::size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    // '?' takes any one character; other characters compare case-blind.
    if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && up(mask[m]) == up(name[n])))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool ReadDirectoryEntries(const std::string& dir, std::string_view mask,
                          std::vector<TSearchRec>& entries) {
  entries.clear();
  std::vector<TSearchRec> files, dirs;
  // An empty dir means the working directory.
  std::string base = dir.empty() ? std::string("./") : dir;
  if (base.back() != '/') base.push_back('/');
  bool ok = false;
  if (DIR* d = opendir(base.c_str())) {
    ok = true;
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      TSearchRec r;
      r.name = name;
      struct stat st {};
      // stat follows links, so a link to a directory is listed as a directory.
      if (stat((base + name).c_str(), &st) == 0) {
        r.directory = S_ISDIR(st.st_mode);
        r.size = static_cast<std::uint64_t>(st.st_size);
        r.time = st.st_mtime;
      }  // a dangling link stays a file of size 0
      // Directories are kept whatever the mask; files only when they match it.
      if (r.directory)
        dirs.push_back(std::move(r));
      else if (MatchMask(name, mask))
        files.push_back(std::move(r));
    }
    closedir(d);
  }
  auto byName = [](const TSearchRec& a, const TSearchRec& b) { return lessNoCase(a.name, b.name); };
  std::sort(files.begin(), files.end(), byName);
  std::sort(dirs.begin(), dirs.end(), byName);
  entries = std::move(files);
  entries.insert(entries.end(), dirs.begin(), dirs.end());
  // ".." is added everywhere but "/", even when opendir failed, so the user can still move up.
  if (base != "/") {
    TSearchRec up;
    up.name = "..";
    up.directory = true;
    struct stat st {};
    if (stat((base + "..").c_str(), &st) == 0) up.time = st.st_mtime;
    entries.push_back(up);
  }
  // False only when the directory could not be opened; entries may then still hold "..".
  return ok;
}

TFileList::TFileList(const TRect& bounds, TScrollBar* aScrollBar, int aNumCols)
    : TListBox(bounds, aNumCols, aScrollBar) {}

bool TFileList::ReadDirectory(const std::string& dir, std::string_view mask) {
  // The prefix refers to the old entries, so it is dropped.
  search_.clear();
  const bool ok = ReadDirectoryEntries(dir, mask, entries_);
  NewList(static_cast<int>(entries_.size()));
  // With no entries, no item can take focus, so the empty record is sent instead; the input line
  // then shows the mask and the pane clears its file row.
  if (entries_.empty())
    Message(owner, evBroadcast, cmFileFocused, const_cast<TSearchRec*>(&noFile));
  return ok;
}

std::string TFileList::GetText(int item, int maxLen) {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  const TSearchRec& r = entries_[static_cast<std::size_t>(item)];
  // Directories get a '/' suffix. Text is cut to maxLen, and a negative maxLen gives an empty
  // string.
  std::string s = r.directory ? r.name + "/" : r.name;
  if (static_cast<int>(s.size()) > maxLen) s.resize(static_cast<std::size_t>(std::max(maxLen, 0)));
  return s;
}

const TSearchRec* TFileList::focusedEntry() const {
  if (focused < 0 || focused >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<std::size_t>(focused)];
}

void TFileList::FocusItem(int item) {
  // The base call moves `focused` first; the broadcast then reports the new entry.
  TListBox::FocusItem(item);
  if (const TSearchRec* r = focusedEntry())
    Message(owner, evBroadcast, cmFileFocused, const_cast<TSearchRec*>(r));
}

void TFileList::SelectItem(int item) {
  if (item >= 0 && item < static_cast<int>(entries_.size()))
    Message(owner, evBroadcast, cmFileDoubleClicked, &entries_[static_cast<std::size_t>(item)]);
}

}  // namespace kit

namespace kit {

// The first entry in list order whose name starts with the prefix, case-blind, wins, so files come
// before directories.
bool TFileList::search(const std::string& prefix) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const std::string& n = entries_[i].name;
    if (n.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), n.begin(),
                                                [](char a, char b) { return up(a) == up(b); })) {
      FocusItem(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

void TFileList::showSearch() {
  // The cursor stands after the matched part of the focused name.
  const int rows = std::max(size.y, 1);
  // Column = (focused - topItem) / rows and row = the remainder. With 8 rows and focused 10 items
  // below topItem, the cursor goes in column 1, row 2, after the matched characters.
  SetCursor(colWidth() * ((focused - topItem) / rows) + 1 + static_cast<int>(search_.size()),
            (focused - topItem) % rows);
  if (search_.empty())
    HideCursor();
  else
    ShowCursor();
}

void TFileList::HandleEvent(TEvent& event) {
  // Keys held with Ctrl or Alt skip the search and go to the list box.
  if (event.what == evKeyDown && !(event.keyDown.controlKeyState & (kbCtrlShift | kbAltShift))) {
    const std::uint8_t ch = event.keyDown.charCode;
    // Backspace shortens the prefix and refocuses on the first match for the shorter one; a prefix
    // emptied this way leaves focus where it was.
    if (event.keyDown.keyCode == kbBack) {
      if (!search_.empty()) {
        search_.pop_back();
        if (!search_.empty()) search(search_);
      }
      DrawView();
      showSearch();
      ClearEvent(event);
      return;
    }
    if (ch > ' ' && ch != 0x7F) {
      // The character is kept only if some name matches the longer prefix, so a mistyped key
      // leaves both prefix and focus unchanged.
      if (search(search_ + static_cast<char>(ch))) search_.push_back(static_cast<char>(ch));
      DrawView();
      showSearch();
      ClearEvent(event);
      return;
    }
  }
  const int before = focused;
  TListBox::HandleEvent(event);
  // Focus moved by any other key or by the mouse ends the search.
  if (focused != before && !search_.empty()) {
    search_.clear();
    HideCursor();
  }
}

}  // namespace kit
