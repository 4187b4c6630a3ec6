// The About box and the command-line help.
#pragma once

#include <string>

namespace editor {

// The two static texts of the About box.
std::string AboutTitleText();
std::string AboutBodyText();
// The text of the "Param String Help" dialog.
std::string ParamHelpText();

// Runs the About box modally.
void AboutBox();
// Runs the "Param String Help" dialog modally, unless a view answers the
// broadcast cmParamHelpOpen.
void ParamHelp();

}  // namespace editor
