// The editor's Find and Replace dialogs and the question asked before each
// replacement. Each runs modally on the desktop and reads and writes an
// EditSearch; nothing else is kept between runs but the input lines' history.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/dialog.h"
#include "kit/geometry.h"
#include "kit/text_search.h"

namespace kit {

// History lists of the two input lines.
enum : std::uint8_t {
  hlFindText = 10,
  hlReplaceText = 11,
};

// "Find": "~T~ext to find" with its history, check boxes "~C~ase sensitive"
// and "~W~hole words only", OK and Cancel. Centred.
std::unique_ptr<TDialog> MakeFindDialog(const EditSearch& search);
// "Replace": the text to find, "~N~ew text", check boxes for case, whole
// words, "~P~rompt on replace" and "~R~eplace all", OK and Cancel. Centred.
std::unique_ptr<TDialog> MakeReplaceDialog(const EditSearch& search);

// Run the dialog filled from `search`; on OK the fields go back into it (with
// `replacing` set for Replace, cleared for Find) and the answer is true.
bool RunFindDialog(EditSearch& search);
bool RunReplaceDialog(EditSearch& search);

// "Replace this occurrence?" with Yes, No and Cancel, in the half of the
// desktop that does not hold `cursor` (a screen position), so the match
// stays in sight. Answers cmYes, cmNo or cmCancel.
std::uint16_t ReplacePrompt(TPoint cursor);

}  // namespace kit
