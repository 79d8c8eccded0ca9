#pragma once

#include <string>
#include <vector>

#include "settings/composer_outputs.h"
#include "toolkit/text_buffer.h"

namespace tarnwick::files {

// The two lines of an AT command file, without line ends: "AT" and the data
// text; "AT", the analog text and then the sub-address pieces in the
// composer's order (the transfer puts them first instead).
std::vector<std::string> AtCommandLines(const settings::ComposerOutputs& composed);

// The file's bytes: each line in the files' code page followed by CR LF.
// Raises EEncodingError for a character the code page cannot hold.
std::string AtCommandFileBytes(const settings::ComposerOutputs& composed);

// Writes the file through the buffer; the target is replaced only when
// written whole. Raises EEncodingError (before writing) or EFCreateError.
void WriteAtCommandFile(toolkit::TextBuffer& buffer, const std::string& path,
                        const settings::ComposerOutputs& composed);

}  // namespace tarnwick::files
