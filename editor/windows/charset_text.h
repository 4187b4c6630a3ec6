// A message's character set as the kit's views take it (kit::TextSet), for the views that
// show and edit message data.
#pragma once

#include "kit/text_set.h"
#include "packet/charset.h"

namespace editor {

// The view of `set` for the kit; one for each set, alive for the whole run.
const kit::TextSet& TextSetOf(const packet::Charset& set);

}  // namespace editor
